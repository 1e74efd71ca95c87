/*
 * Compares the change stamps of two files in the home directory with those of the last look, and
 * reads the whole setup again only when one of them has moved. The constructor takes the starting
 * names and stamps; Changed replaces them as it goes, so a caller is given a difference once and
 * has to act on it then.
 */
#include "utilities/zpmbinkd/names_refresh.h"

#include "foundation/records/task_status_record.h"
#include "platform/files/dos_path.h"

namespace zpm {

NamesRefresh::NamesRefresh(const BridgeOptions& options, std::string home, const BridgeSetup& setup)
    : options_(options), home_(std::move(home)), names_(setup.lines) {
  options_.first_line = setup.first_line;
  options_.last_line = setup.last_line;
  setup_stamp_ = StampOf("SETUP.MGR");
  status_stamp_ = StampOf(kTaskStatusFileName);
}

std::optional<ChangeStamp> NamesRefresh::StampOf(std::string_view file) const {
  return ChangeStampOf(HostPath(AsDirectory(home_) + std::string(file)));
}

std::optional<std::vector<LineNames>> NamesRefresh::Changed(std::ostream& out) {
  std::optional<ChangeStamp> setup = StampOf("SETUP.MGR");
  std::optional<ChangeStamp> status = StampOf(kTaskStatusFileName);
  if (StillCurrent(setup_stamp_, setup) && StillCurrent(status_stamp_, status)) {
    return std::nullopt;
  }
  // The stamps move on even when the read below fails; the old names then stay in names_.
  setup_stamp_ = setup;
  status_stamp_ = status;
  BridgeSetupResult read = ReadBridgeSetup(options_, home_);
  if (!read.ok) {
    if (read.error != told_) out << "zpmbinkd: " << read.error << "; the names stay\n";
    told_ = read.error;
    return std::nullopt;
  }
  told_.clear();
  if (read.setup.lines == names_) return std::nullopt;
  names_ = read.setup.lines;
  return names_;
}

}  // namespace zpm
