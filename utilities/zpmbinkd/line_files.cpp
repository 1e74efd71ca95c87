#include "utilities/zpmbinkd/line_files.h"

#include "foundation/records/session_work_file.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "platform/files/file_status.h"

namespace zpm {
namespace {

std::string WorkFile(const LineNames& line, const std::optional<FidoAddress>& remote) {
  return remote ? SessionWorkFileName(line.semaphore_directory, line.task, *remote) : "";
}

}  // namespace

LineFiles::LineFiles(std::vector<LineNames> names, std::ostream& out)
    : names_(std::move(names)), shown_(names_.size()), out_(out) {}

void LineFiles::Show(const std::vector<LineWant>& wants) {
  for (size_t i = 0; i < names_.size() && i < wants.size(); ++i) ShowLine(i, wants[i]);
}

void LineFiles::Clear() { Show(std::vector<LineWant>(names_.size())); }

void LineFiles::Rename(std::vector<LineNames> names) {
  Clear();
  names_ = std::move(names);
  shown_.assign(names_.size(), std::nullopt);
}

// The monitor reads a line in this order: alive first, then the work file. So alive
// comes before a work file and goes after it.
void LineFiles::ShowLine(size_t i, const LineWant& want) {
  const LineNames& line = names_[i];
  const std::optional<LineWant>& shown = shown_[i];
  if (shown == want) return;
  bool known = shown.has_value();
  LineWant was = shown.value_or(LineWant{});
  if (want.alive) Switch(line.alive, true, known && was.alive);
  std::string work_file = WorkFile(line, want.remote);
  if (!known) RemoveStrayWorkFiles(line, work_file);
  if (known && was.remote && was.remote != want.remote) {
    Switch(WorkFile(line, was.remote), false, false);
  }
  if (want.remote) Switch(work_file, true, known && was.remote == want.remote);
  Switch(line.in_session, want.in_session, known && was.in_session == want.in_session);
  if (!want.alive) Switch(line.alive, false, known && !was.alive);
  shown_[i] = want;
}

// Makes name (or removes it) unless the disk is known to stand so already. A name is
// made only where nothing holds it, as every semaphore is: a link or a special file
// there is left alone and named once. Each is one look-up of the name, no listing of
// its directory: zpmbinkd changes it for every session.
void LineFiles::Switch(const std::string& name, bool on, bool settled) {
  if (name.empty() || settled) return;
  if (!on) {
    std::string host_path = HostPath(name);
    if (KindOfFile(host_path) == FileKind::kRegular) RemoveFile(host_path);
    return;
  }
  int error = 0;
  DosFile::CreateNew(name, Share::kDenyNone, &error).Close();
  bool there = error == 0 || (error == dos_error::kFileExists &&
                              KindOfFile(HostPath(name)) == FileKind::kRegular);
  if (!there && told_.insert(name).second) {
    out_ << "zpmbinkd: cannot make '" << HostPath(name) << "'\n";
  }
}

void LineFiles::RemoveStrayWorkFiles(const LineNames& line, const std::string& keep) {
  std::string mask = SessionWorkFileMask(line.semaphore_directory, line.task);
  std::string kept = keep.empty() ? "" : HostPath(keep);
  for (const FoundFile& file : FindFiles(mask, attr::kNormal)) {
    if (!EqualsIgnoringCase(file.host_path, kept)) RemoveFile(file.host_path);
  }
}

}  // namespace zpm
