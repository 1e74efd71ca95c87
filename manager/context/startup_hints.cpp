/*
 * Finds the cause of a failed open by opening the file again and looking at the error code, then
 * words the advice. MissingFileHint and HeldFileHint differ in the share mode they try and the
 * error they look for. A hint whose cause does not apply comes back empty.
 */
#include "manager/context/startup_hints.h"

#include "platform/base/environment.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

bool HasDriveLetter(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' &&
         ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
}

// The host directory of a name, as the sysop would type it in a shell.
std::string ShownDirectory(std::string_view dos_name) {
  std::string path = HostPath(dos_name);
  size_t slash = path.find_last_of('/');
  // The slash is kept: /bbs/mgr/X.LOG gives /bbs/mgr/.
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

int OpenError(std::string_view dos_name, Share share) {
  int error = 0;
  DosFile file = DosFile::Open(dos_name, Access::kRead, share, &error);
  return file.is_open() ? 0 : error;
}

}  // namespace

std::string UnmappedDriveHint(std::string_view dos_name) {
  if (!HasDriveLetter(dos_name)) return "";
  std::string letter(1, UpperAscii(dos_name[0]));
  // A variable set to an empty text counts as not set; d: and D: both look up ZPM_DRIVE_D.
  if (!GetEnv("ZPM_DRIVE_" + letter).empty()) return "";
  return "drive " + letter + ": is not mapped; set ZPM_DRIVE_" + letter + " to a directory";
}

std::string MissingFileHint(std::string_view dos_name, std::string_view what_to_do) {
  int error = OpenError(dos_name, Share::kDenyNone);
  // A successful open gives 0 and ends here too, as does a sharing violation.
  if (error != dos_error::kFileNotFound && error != dos_error::kPathNotFound) return "";
  std::string drive = UnmappedDriveHint(dos_name);
  return drive.empty() ? std::string(what_to_do) : drive;
}

std::string HeldFileHint(std::string_view dos_name) {
  // Exclusive access is asked for so that a file open elsewhere shows up as a sharing violation.
  if (OpenError(dos_name, Share::kExclusive) != dos_error::kSharingViolation) return "";
  return "another zpmgr uses " + ShownDirectory(dos_name);
}

std::string CreateConfigurationAdvice(std::string_view dos_dir) {
  return "run zpmcfg in " + HostPath(dos_dir) + " to create it";
}

std::string CreateBlSysAdvice() {
  return "make BL.SYS with zpminit (see zpminit --help), or set ZP to the mailer's directory";
}

}  // namespace zpm
