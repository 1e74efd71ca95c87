/*
 * Finds, makes, touches and deletes signal files through directory searches, keeping no state
 * between calls. SemaphoreExists, DirectoryExists and ProgramExists prepare the name themselves.
 * CreateSemaphore, DeleteSemaphore and the stamp, size and match queries use it as given, so
 * macros must already be expanded, for example by SemaphoreName or SemaphoreFileName.
 */
#include "foundation/run/semaphores.h"

#include <optional>

#include "foundation/text/macros.h"
#include "foundation/text/text_trim.h"
#include "platform/base/environment.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"
#include "platform/files/file_operations.h"

namespace zpm {
namespace {

constexpr int64_t kNanosecondsPerMillisecond = 1000000;

// A name that starts with a blank becomes empty, which the existence tests report as not found.
std::string CutAtBlank(std::string name) {
  size_t blank = name.find(' ');
  if (blank != std::string::npos) name.resize(blank);
  return name;
}

// Macros expanded, upper-cased and cut at the first blank.
std::string ExpandedName(std::string_view name) {
  // Expansion comes first, so text brought in by a macro is upper-cased and cut at a blank as
  // well.
  return CutAtBlank(UpperAscii(ExpandEnvironment(name)));
}

// PATH holds host directories separated by ":", or DOS ones separated by ";".
std::vector<std::string> PathDirectories() {
  std::string path = GetEnv("PATH");
  // One ";" anywhere selects the DOS form, so the drive colons in "C:\BIN;D:\UTIL" do not split
  // it.
  char separator = path.find(';') != std::string::npos ? ';' : ':';
  std::vector<std::string> dirs;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(separator, start);
    if (end == std::string::npos) end = path.size();
    // Empty entries are skipped: "/bin::/usr/bin" gives two directories.
    if (end > start) dirs.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return dirs;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  // An empty directory gets no "/", which would turn a relative name into one at the root.
  if (dir.empty() || IsSeparator(dir.back())) return dir + name;
  return dir + "/" + name;
}

// The file part of name in the current directory, then along PATH.
std::optional<std::string> SearchAlongPath(const std::string& name) {
  // Any directory in name is dropped here: "TOOLS/PACK.EXE" is looked for as "PACK.EXE".
  PathParts parts = SplitPath(name);
  std::string file = parts.name + parts.ext;
  if (file.empty()) return std::nullopt;
  if (auto found = FindFirst(file, attr::kNormal)) return found->name;
  for (const std::string& dir : PathDirectories()) {
    if (auto found = FindFirst(JoinPath(dir, file), attr::kNormal)) {
      return JoinPath(dir, found->name);
    }
  }
  return std::nullopt;
}

}  // namespace

bool IsErrorlevelProgram(std::string_view name) {
  // The length limits allow one to three digits after the "?": "?7" and "?255" pass, "?" and
  // "?1000" do not.
  if (name.size() < 2 || name.size() > 4 || name[0] != '?') return false;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

std::string SemaphoreName(std::string_view name) {
  // The length 2 is given because a view made from the bare literal would end at the zero byte and
  // trim blanks only.
  return ExpandedName(TrimRightOf(name, std::string_view(" \0", 2)));
}

std::string SemaphoreFileName(std::string_view name) {
  return CutAtBlank(ExpandEnvironment(TrimRightOf(name, std::string_view(" \0", 2))));
}

bool SemaphoreExists(std::string_view name) {
  std::string prepared = SemaphoreName(name);
  return !prepared.empty() && FindFirst(prepared, attr::kNormal).has_value();
}

bool DirectoryExists(std::string_view name) {
  std::string prepared = SemaphoreName(name);
  return !prepared.empty() && FindFirst(prepared, attr::kDirectory).has_value();
}

bool ProgramExists(std::string_view name, std::string* found_path) {
  // Cleared before any return, so a caller's old path does not survive a failed search or the "?"
  // form.
  if (found_path) found_path->clear();
  // Tested before any search, where "?" is a wildcard and "?5" could match a file named "A5".
  if (IsErrorlevelProgram(name)) return true;
  std::string program = ExpandedName(name);
  if (program.empty()) return false;
  std::optional<std::string> found;
  if (FindFirst(program, attr::kNormal)) {
    // FirstMatch puts the directory part back in front, which the found name itself lacks.
    found = FirstMatch(program);
  } else {
    found = SearchAlongPath(program);
  }
  if (found && found_path) *found_path = *found;
  return found.has_value();
}

namespace {

// Sets the time stamp of the first ordinary file matching name to now plus one
// second; false when nothing matches.
bool TouchFirstMatch(Log& log, std::string_view name) {
  std::optional<FoundFile> first = FindFirst(name, attr::kNormal);
  if (!first) return false;
  LocalTime now = log.clock().Now();
  // A touch at 12:00:00.250 stores 12:00:01.250, the 250 ms passed on as 250000000 ns.
  SetHostFileTime(first->host_path.c_str(), ToUnixTime(now) + 1,
                  now.millisecond * kNanosecondsPerMillisecond);
  return true;
}

}  // namespace

void CreateSemaphore(Log& log, std::string_view name) {
  log.Debug("Creating semaphore '" + std::string(name) + "'");
  if (name.empty() || TouchFirstMatch(log, name)) return;
  // DOS refuses such names; on a POSIX disk the file would match its own mask.
  if (HasWildcards(name)) return;
  int error = 0;
  // Closed at once, since the name alone is the signal. The error stays 0 on success, which skips
  // the check below.
  DosFile::CreateNew(name, Share::kDenyNone, &error).Close();
  // Made by another program meanwhile, or held by what no search admits: a link
  // (dangling too) or a special file, which is left as it is.
  if (error == dos_error::kFileExists && !TouchFirstMatch(log, name)) {
    log.WriteLogOnce(log_char::kError, "Unable to create semaphore '" + HostPath(name) +
                                           "': the name is taken by a link or a special file");
  }
}

void DeleteSemaphore(Log& log, std::string_view name) {
  if (name.empty()) return;
  log.Debug("Deleting '" + std::string(name) + "'");
  for (const FoundFile& file : FindFiles(name, attr::kNormal)) RemoveFile(file.host_path);
}

int32_t FileStamp(std::string_view name) {
  // Packed dates from 2044 on set the top bit and come out negative here, so the result suits
  // tests for change, not for order. NewestFile compares the unsigned stamps instead.
  auto first = FindFirst(name, attr::kNormal);
  return first ? static_cast<int32_t>(first->stamp) : 0;
}

int64_t FileStampNs(std::string_view name) {
  auto first = FindFirst(name, attr::kNormal);
  return first ? first->mtime_ns : 0;
}

// Log::ReopenLog compares this with the size noted by CloseLog; a log file missing both times
// gives -1 twice and counts as unchanged.
int64_t FileSize(std::string_view name) {
  auto first = FindFirst(name, attr::kNormal);
  return first ? first->size : -1;
}

std::string FirstMatch(std::string_view name) {
  auto first = FindFirst(name, attr::kNormal);
  return first ? SplitPath(name).dir + first->name : std::string();
}

std::string NewestFile(std::string_view mask) {
  std::string newest;
  uint32_t newest_stamp = 0;
  for (const FoundFile& file : FindFiles(mask, attr::kNormal)) {
    // The empty test admits the first match even if its stamp is 0; after that only a strictly
    // newer stamp wins, so the earlier of two equals stays.
    if (newest.empty() || file.stamp > newest_stamp) {
      newest = file.name;
      newest_stamp = file.stamp;
    }
  }
  return newest;
}

}  // namespace zpm
