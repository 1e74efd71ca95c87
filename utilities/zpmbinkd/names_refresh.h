// SETUP.MGR and SEMAFORE.MGR as zpmbinkd last read them. When either changes (the sysop
// edits the node statuses or Semaphore 1 in zpmcfg), the lines' names are read again,
// as the task monitor reads the file again, so that the files move to the names the
// monitor now looks for. The range of lines stays the one of the start.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/files/change_stamp.h"
#include "utilities/zpmbinkd/bridge_setup.h"

namespace zpm {

class NamesRefresh {
 public:
  NamesRefresh(const BridgeOptions& options, std::string home, const BridgeSetup& setup);

  // The lines' new names when a file changed and they differ from the last ones; none
  // otherwise, also when the files cannot be used now (that is told on out once).
  std::optional<std::vector<LineNames>> Changed(std::ostream& out);

 private:
  std::optional<ChangeStamp> StampOf(std::string_view file) const;

  BridgeOptions options_;
  std::string home_;
  std::vector<LineNames> names_;
  std::optional<ChangeStamp> setup_stamp_;
  std::optional<ChangeStamp> status_stamp_;
  std::string told_;
};

}  // namespace zpm
