#include "utilities/zpmnlc/index_update.h"

#include <algorithm>
#include <optional>

#include "foundation/nodelist/nodelist_format.h"
#include "foundation/nodelist/nodelist_index.h"
#include "foundation/nodelist/nodelist_switch.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "utilities/zpmnlc/file_copy.h"
#include "utilities/zpmnlc/nodediff_apply.h"
#include "utilities/zpmnlc/nodelist_compile.h"
#include "utilities/zpmnlc/nodelist_lines.h"
#include "utilities/zpmnlc/nodelist_sources.h"

namespace zpm {
namespace {

constexpr std::string_view kLockName = "ZPMNLC.LCK";

// What a run has chosen so far.
struct Plan {
  std::optional<ListFile> nodelist;  // the nodelist to index (text may be a temporary)
  std::optional<ListFile> pointlist;
  // These pointers lead into the finder's own list, so no file may be added to the finder once
  // choosing has begun.
  std::vector<const ListFile*> used;        // delivered files consumed by this run
  std::vector<const ListFile*> superseded;  // delivered files older than what is used
  bool diffs_applied = false;
  bool refused = false;
};

class Run {
 public:
  Run(const UpdateRequest& request, std::ostream& out)
      : request_(request),
        out_(out),
        dir_(AsDirectory(request.nodelist_directory)),
        finder_(request.nodelist_directory, out) {}

  int Execute();

 private:
  void RemoveLeftovers();
  void ChooseNodelist();
  void ApplyDiffs();
  void RefuseDiff(const ListFile& diff, const NodediffResult& result);
  void ChoosePointlist();
  bool IndexIsCurrent() const;
  bool CopyToTemporary(ListFile& file);
  bool Compile();
  bool ReadLists(NodelistCompiler& compiler);
  bool PutInPlace(NodelistCompiler& compiler);
  void CleanUp();
  int Update();
  static bool Delivered(const ListFile& file) { return !file.given && !file.installed; }

  const UpdateRequest& request_;
  std::ostream& out_;
  std::string dir_;
  ListFinder finder_;
  Plan plan_;
  // A run stopped while it put an index in place: the files may not belong together,
  // so the index is compiled again even when nothing is new.
  bool interrupted_ = false;
  std::string installed_name_;    // NODELIST.nnn written by this run
  std::string installed_points_;  // POINTLST.nnn
};

// A stopped run leaves its temporary files behind; the lock says none runs now.
void Run::RemoveLeftovers() {
  std::vector<std::string> patterns = {dir_ + std::string(kTemporaryPattern)};
  for (const char* name : {"NODELIST.BLX", "USERLIST.BLX", "BLPOINT.PVT"}) {
    patterns.push_back(dir_ + name + ".tmp-*");
  }
  for (const std::string& pattern : patterns) {
    for (const FoundFile& file : FindFiles(pattern, attr::kNormal)) {
      interrupted_ = interrupted_ || pattern.ends_with(".tmp-*");
      RemoveFile(file.host_path);
    }
  }
  RemoveDirectoryTree(HostPath(dir_ + std::string(kWorkDirectory)));
}

// A day that is known is newer than one that is not (0).
bool NewerKnownDay(int a, int b) { return b == 0 ? a != 0 : a != 0 && NewerDay(a, b); }

// The newest of the candidates: a file named on the command line before any other;
// of the same day the nodelist directory's own copy.
const ListFile* Newest(const std::vector<ListFile>& files, ListKind kind) {
  const ListFile* best = nullptr;
  // Used only between files of the same day and the same given flag, so in effect it puts an
  // installed copy before a delivered one.
  auto rank = [](const ListFile& f) { return f.given ? 2 : f.installed ? 1 : 0; };
  for (const ListFile& file : files) {
    if (file.kind != kind) continue;
    // A given file of day 100 beats a delivered one of day 107. Where both or neither are given,
    // the newer day wins, and on a full tie the file found first stays.
    if (best == nullptr || (file.given && !best->given) ||
        (file.given == best->given && (NewerKnownDay(file.day, best->day) ||
                                       (file.day == best->day && rank(file) > rank(*best))))) {
      best = &file;
    }
  }
  return best;
}

void Run::ChooseNodelist() {
  const ListFile* best = Newest(finder_.files(), ListKind::kNodelist);
  if (best == nullptr) return;
  // A copy, because ApplyDiffs and Compile change its text, day and flags; the finder's entry
  // keeps the path of the delivered file for the clean-up.
  plan_.nodelist = *best;
  if (Delivered(*best)) plan_.used.push_back(best);
  for (const ListFile& file : finder_.files()) {
    // Only delivered files are listed for removal. Given files belong to the user, and old
    // installed ones are left to RemoveOlder.
    if (file.kind == ListKind::kNodelist && &file != best && Delivered(file)) {
      plan_.superseded.push_back(&file);
    }
  }
}

// A diff made for the current list that it cannot be applied to is set aside, so
// that no later run tries it again; one for another list waits for the diffs before
// it, and is only reported.
void Run::RefuseDiff(const ListFile& diff, const NodediffResult& result) {
  std::string problem = "Nodediff " + Quoted(diff.path) + " refused: " + result.problem;
  if (result.damaged) {
    finder_.SetAside(diff, problem);
  } else {
    out_ << problem << "\n";
  }
  plan_.refused = true;
}

void Run::ApplyDiffs() {
  std::vector<const ListFile*> diffs;
  for (const ListFile& file : finder_.files()) {
    if (file.kind == ListKind::kNodediff) diffs.push_back(&file);
  }
  ListFile& base = *plan_.nodelist;
  auto ahead = [&](const ListFile* d) { return ((d->day - base.day) % 366 + 366) % 366; };
  std::stable_sort(diffs.begin(), diffs.end(),
                   [&](const ListFile* a, const ListFile* b) { return ahead(a) < ahead(b); });
  for (const ListFile* diff : diffs) {
    if (plan_.refused) break;
    if (diff->day != 0 && base.day != 0 && !NewerDay(diff->day, base.day)) {
      out_ << "Nodediff " << Quoted(diff->path) << " is not newer than the nodelist of day "
           << base.day << ": not needed\n";
      if (Delivered(*diff)) plan_.superseded.push_back(diff);
      continue;
    }
    std::string output = finder_.NewTemporary();
    NodediffResult result = ApplyNodediff(base.text, diff->text, output);
    if (!result.ok) {
      RefuseDiff(*diff, result);
      break;
    }
    if (base.temporary) RemoveFile(HostPath(base.text));
    base.text = output;
    base.temporary = true;
    base.installed = false;
    base.first_line = result.first_line;
    base.day = result.day.value_or(diff->day);
    plan_.diffs_applied = true;
    if (Delivered(*diff)) plan_.used.push_back(diff);
    out_ << "Applied " << Quoted(diff->path) << ": the nodelist of day " << base.day << "\n";
  }
}

// Works like ChooseNodelist, but finding no pointlist is no error.
void Run::ChoosePointlist() {
  const ListFile* best = Newest(finder_.files(), ListKind::kPointlist);
  if (best == nullptr) return;
  plan_.pointlist = *best;
  if (Delivered(*best)) plan_.used.push_back(best);
  for (const ListFile& file : finder_.files()) {
    if (file.kind == ListKind::kPointlist && &file != best && Delivered(file)) {
      plan_.superseded.push_back(&file);
    }
  }
}

// A missing file gives -1, which is older than a real time stamp.
int64_t StampOf(const std::string& name) {
  std::optional<FoundFile> found = FindFirst(name, attr::kNormal);
  return found ? found->mtime_ns : -1;
}

bool Run::IndexIsCurrent() const {
  const ListFile& list = *plan_.nodelist;
  if (!list.installed || plan_.diffs_applied || interrupted_) return false;
  std::string ext = SplitPath(list.path).ext;
  if (ext.size() != 4 || !EqualsIgnoringCase(ext.substr(1), IndexedNodelistExtension(dir_)))
    return false;
  int64_t index = StampOf(dir_ + "NODELIST.BLX");
  if (StampOf(dir_ + "USERLIST.BLX") < 0 || index < StampOf(list.path)) return false;
  return !plan_.pointlist ||
         (plan_.pointlist->installed && index >= StampOf(plan_.pointlist->path));
}

// Copies a file named on the command line into a temporary file of ours, so that
// what is compiled is what stays; a nodelist too large to index is refused first.
bool Run::CopyToTemporary(ListFile& file) {
  DosFile in = DosFile::Open(file.text, Access::kRead, Share::kDenyWrite);
  std::string too_large = file.kind == ListKind::kNodelist && in.is_open()
                              ? TooLargeToIndex(file.path, in.Size())
                              : std::string();
  if (!too_large.empty()) {
    out_ << "Nodelist not compiled: " << too_large << "\n";
    return false;
  }
  std::string copy = finder_.NewTemporary();
  if (!CopyIntoNewFile(in, copy)) {
    out_ << "Unable to copy " << Quoted(file.path) << " into " << Quoted(dir_) << "\n";
    return false;
  }
  file.text = copy;
  file.temporary = true;
  return true;
}

// The final name in the nodelist directory of a list and its day.
std::string InstalledName(const std::string& dir, std::string_view base, const ListFile& file) {
  if (file.installed) return file.path;
  return dir + std::string(base) + "." + DayExtension(file.day);
}

std::string FileNameOf(const std::string& path) {
  PathParts parts = SplitPath(path);
  return parts.name + parts.ext;
}

// Indexes the nodelist and the pointlist; a delivered one that cannot be indexed is
// set aside (the list a diff made is nobody's delivery: its diffs fitted).
bool Run::ReadLists(NodelistCompiler& compiler) {
  ListFile& list = *plan_.nodelist;
  std::string error;
  out_ << "Compiling the nodelist of day " << list.day << " (" << Quoted(list.path) << ")\n";
  if (!compiler.ReadNodelist(list.text, list.path, &error)) {
    if (plan_.diffs_applied) {
      out_ << "Nodelist not compiled: " << error << "\n";
    } else {
      finder_.SetAside(list, "Nodelist not compiled: " + error);
    }
    return false;
  }
  if (plan_.pointlist &&
      !compiler.ReadPointlist(plan_.pointlist->text, plan_.pointlist->path, &error)) {
    finder_.SetAside(*plan_.pointlist, "Pointlist not compiled: " + error);
    return false;
  }
  return true;
}

// The new nodelist text, the pointlist and the index files, put in place in one switch.
bool Run::PutInPlace(NodelistCompiler& compiler) {
  ListFile& list = *plan_.nodelist;
  NodelistSwitch files(dir_);
  installed_name_ = InstalledName(dir_, "NODELIST", list);
  if (list.text != installed_name_) files.Add(HostPath(list.text), FileNameOf(installed_name_));
  if (plan_.pointlist) {
    installed_points_ = InstalledName(dir_, "POINTLST", *plan_.pointlist);
    if (plan_.pointlist->text != installed_points_) {
      files.Add(HostPath(plan_.pointlist->text), FileNameOf(installed_points_));
    }
  }
  std::string error;
  if (!compiler.Stage(files, SplitPath(installed_name_).ext.substr(1), &error) ||
      !files.Commit(&error)) {
    out_ << "Nodelist index not written: " << error << "\n";
    return false;
  }
  out_ << "Nodelist index written for " << Quoted(HostPath(installed_name_)) << ": "
       << compiler.entries() << " entries, " << compiler.points() << " points\n";
  return true;
}

bool Run::Compile() {
  ListFile& list = *plan_.nodelist;
  if (!list.installed && !list.temporary && !CopyToTemporary(list)) return false;
  if (plan_.pointlist && !plan_.pointlist->installed && !plan_.pointlist->temporary &&
      !CopyToTemporary(*plan_.pointlist)) {
    return false;
  }
  NodelistCompiler compiler(out_);
  return ReadLists(compiler) && PutInPlace(compiler);
}

void RemoveAll(const std::vector<const ListFile*>& files) {
  // Removes path, not text: for an unpacked list that is the delivered archive, not the temporary.
  for (const ListFile* file : files) RemoveFile(HostPath(file->path));
}

// The day of a NODELIST.nnn-style name; -1 when the extension is not three digits.
int DayOfExtension(std::string_view name) {
  // NODELIST.023 gives 23, while NODELIST.BLX gives -1, which keeps RemoveOlder from deleting the
  // index. Three digits also keep stoi within range.
  std::string ext = SplitPath(name).ext;
  if (ext.size() != 4 || ext.find_first_not_of("0123456789", 1) != std::string::npos) return -1;
  return std::stoi(ext.substr(1));
}

// Removes the nodelist directory's NODELIST.nnn or POINTLST.nnn files older than the
// one kept (a newer one the sysop left there stays).
void RemoveOlder(const std::string& dir, std::string_view base, const std::string& kept) {
  int kept_day = DayOfExtension(kept);
  for (const FoundFile& file : FindFiles(dir + std::string(base) + ".*", attr::kNormal)) {
    int day = DayOfExtension(file.name);
    // Host paths are compared because kept is a DOS-style path, while the search reports host
    // paths.
    if (day < 0 || file.host_path == HostPath(kept) || NewerKnownDay(day, kept_day)) continue;
    RemoveFile(file.host_path);
  }
}

// Runs only after the index is written, since it deletes the sources the index was made from.
// Without a new pointlist name the old pointlists stay.
void Run::CleanUp() {
  RemoveOlder(dir_, "NODELIST", installed_name_);
  if (!installed_points_.empty()) RemoveOlder(dir_, "POINTLST", installed_points_);
  RemoveAll(plan_.used);
  RemoveAll(plan_.superseded);
}

int Run::Execute() {
  std::optional<uint8_t> kind = HostAttributes(HostPath(request_.nodelist_directory), "");
  if (!kind || (*kind & attr::kDirectory) == 0) {
    out_ << "The nodelist directory " << Quoted(request_.nodelist_directory) << " does not exist\n";
    return 1;
  }
  int error = 0;
  DosFile lock = DosFile::Create(dir_ + std::string(kLockName), Share::kExclusive, &error);
  if (!lock.is_open()) {
    // Only a held lock means another run; a directory we may not write in says so.
    if (error == dos_error::kSharingViolation)
      out_ << "Another zpmnlc is updating the nodelist in " << Quoted(request_.nodelist_directory)
           << "\n";
    else
      out_ << "Unable to create " << Quoted(HostPath(dir_ + std::string(kLockName))) << ": "
           << DosErrorText(error) << "\n";
    return 1;
  }
  RemoveLeftovers();
  bool given_ok = true;
  for (const std::string& file : request_.files) given_ok = finder_.AddGiven(file) && given_ok;
  for (const std::string& inbound : request_.inbound_directories) finder_.SearchDirectory(inbound);
  finder_.SearchDirectory(request_.nodelist_directory);
  int result = Update();
  RemoveLeftovers();
  return given_ok && !finder_.any_refused() ? result : 1;
}

int Run::Update() {
  ChooseNodelist();
  if (!plan_.nodelist) {
    out_ << "No nodelist found: nothing to compile\n";
    return 1;
  }
  ApplyDiffs();
  ChoosePointlist();
  int result = plan_.refused ? 1 : 0;
  if (IndexIsCurrent()) {
    out_ << "Nodelist index is current (" << Quoted(plan_.nodelist->path) << ")\n";
    // An older list put into the nodelist directory by hand goes as after a compile;
    // left there, it would be offered to the next run again.
    RemoveOlder(dir_, "NODELIST", plan_.nodelist->path);
    RemoveAll(plan_.superseded);
    return result;
  }
  if (!Compile()) return 1;
  CleanUp();
  return result;
}

}  // namespace

int UpdateNodelistIndex(const UpdateRequest& request, std::ostream& out) {
  Run run(request, out);
  return run.Execute();
}

}  // namespace zpm
