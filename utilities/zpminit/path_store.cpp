/*
 * Turns host directories into text that a length-limited field can hold, and splits host file
 * names. Stored adds to the drive map as it goes, so the letters depend on the order of the calls
 * and the map is complete only after the last one.
 */
#include "utilities/zpminit/path_store.h"

namespace zpm::init {
namespace {

// C: is the drive DOS-era settings name most; the map starts after it.
constexpr char kFirstDrive = 'D';
constexpr char kLastDrive = 'Z';

}  // namespace

std::string WithoutSlash(std::string_view host_dir) {
  while (host_dir.size() > 1 && host_dir.back() == '/') host_dir.remove_suffix(1);
  return std::string(host_dir);
}

std::string WithSlash(std::string_view host_dir) {
  std::string dir = WithoutSlash(host_dir);
  return dir == "/" ? dir : dir + "/";
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0: the directory is then empty and
// NameOf returns the whole name.
std::string DirectoryOf(const std::string& host_file) {
  return host_file.substr(0, host_file.rfind('/') + 1);
}

std::string NameOf(const std::string& host_file) {
  return host_file.substr(host_file.rfind('/') + 1);
}

std::string PathStore::Stored(const std::string& host_dir, size_t max) {
  std::string dir = WithSlash(host_dir);
  // The trailing slash counts: /srv/mail/in/ has 13 characters, so it is stored as written for a
  // max of 13 and through a drive for 12.
  return dir.size() <= max ? dir : DriveFor(WithoutSlash(dir));
}

std::string PathStore::DriveFor(const std::string& host_dir) {
  for (const auto& [letter, dir] : drives_) {
    if (dir == host_dir) return std::string(1, letter) + ":\\";
  }
  // D to Z are 23 letters; once they are handed out, 'D' + 23 is '[', past the last drive, and the
  // map stays as it is.
  char letter = static_cast<char>(kFirstDrive + drives_.size());
  if (letter > kLastDrive) return host_dir;  // cut by the field: the caller reports it
  drives_.emplace_back(letter, host_dir);
  return std::string(1, letter) + ":\\";
}

}  // namespace zpm::init
