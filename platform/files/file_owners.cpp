/*
 * Looks up owners, groups and permission bits through the system's user and group databases, and
 * tests or changes what a directory shares. The small helpers turn ids into names and back,
 * falling back to the number where an id has no name. OwnerOf produces the FileOwner that
 * SharedWithGroup judges without touching the file system again.
 */
#include "platform/files/file_owners.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zpm {
namespace {

std::string UserName(uid_t uid) {
  // The entry lives in storage that the next look-up may overwrite, so the name is copied out at
  // once.
  const passwd* entry = ::getpwuid(uid);
  return entry ? std::string(entry->pw_name) : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  const group* entry = ::getgrgid(gid);
  return entry ? std::string(entry->gr_name) : std::to_string(gid);
}

std::optional<gid_t> GroupId(std::string_view name) {
  const group* entry = ::getgrnam(std::string(name).c_str());
  if (entry == nullptr) return std::nullopt;
  return entry->gr_gid;
}

}  // namespace

std::optional<FileOwner> OwnerOf(const std::string& host_path) {
  struct stat st {};
  if (::stat(host_path.c_str(), &st) != 0) return std::nullopt;
  return FileOwner{UserName(st.st_uid), GroupName(st.st_gid),
                   static_cast<unsigned>(st.st_mode & 07777), st.st_uid == ::geteuid()};
}

std::string CurrentUserName() { return UserName(::geteuid()); }

bool IsSuperUser() { return ::geteuid() == 0; }

bool InGroup(std::string_view name) {
  std::optional<gid_t> gid = GroupId(name);
  if (!gid) return false;
  // Checked apart because getgroups need not include the effective group.
  if (*gid == ::getegid()) return true;
  // A size of 0 asks only for the number of groups, which sizes the buffer for the second call.
  int count = ::getgroups(0, nullptr);
  std::vector<gid_t> groups(count > 0 ? static_cast<size_t>(count) : 0);
  count = ::getgroups(static_cast<int>(groups.size()), groups.data());
  for (int i = 0; i < count; ++i) {
    if (groups[static_cast<size_t>(i)] == *gid) return true;
  }
  return false;
}

std::string PrimaryGroupOf(std::string_view user) {
  const passwd* entry = ::getpwnam(std::string(user).c_str());
  return entry ? GroupName(entry->pw_gid) : std::string();
}

std::string ReadProblem(const std::string& host_path) {
  // O_NONBLOCK keeps the open of a pipe without a writer from hanging.
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  struct stat st {};
  // A directory opens for reading without complaint, though reading it as a file would fail, so it
  // is reported here.
  bool directory = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  ::close(fd);
  return directory ? std::strerror(EISDIR) : std::string();
}

std::string ReadOnceMadeProblem(const std::string& host_path) {
  int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd >= 0) {
    ::close(fd);
    return std::string();
  }
  // Saved first, because the calls below may overwrite errno.
  int error = errno;
  // Without a slash rfind gives npos, and adding 1 wraps to 0, so the directory is empty and "."
  // is tested instead. A missing directory fails that test, and the ENOENT is reported.
  std::string directory = host_path.substr(0, host_path.rfind('/') + 1);
  if (error == ENOENT && ::access(directory.empty() ? "." : directory.c_str(), R_OK | X_OK) == 0) {
    return std::string();
  }
  return std::strerror(error);
}

bool ShareWithGroup(const std::string& host_directory, std::string_view group,
                    std::string* problem) {
  std::optional<gid_t> gid = GroupId(group);
  if (!gid) {
    *problem = "there is no group " + std::string(group);
    return false;
  }
  struct stat st {};
  // The group changes before the mode, because chown may clear the set-group-ID bit. An owner of
  // -1 leaves the owner alone. Existing bits are kept: 0755 becomes 02775.
  if (::stat(host_directory.c_str(), &st) != 0 || ::chown(host_directory.c_str(), -1, *gid) != 0 ||
      ::chmod(host_directory.c_str(), (st.st_mode & 07777) | S_IRWXG | S_ISGID) != 0) {
    *problem = std::strerror(errno);
    return false;
  }
  return true;
}

bool SharedWithGroup(const FileOwner& owner, std::string_view group) {
  constexpr unsigned kGroupWrites = S_IRWXG | S_ISGID;
  constexpr unsigned kEveryoneWrites = S_IWOTH | S_IXOTH;
  if ((owner.mode & kEveryoneWrites) == kEveryoneWrites) return true;
  // Both conditions are needed: 02775 passes, but 0775 fails because new entries would not inherit
  // the group.
  return owner.group == group && (owner.mode & kGroupWrites) == kGroupWrites;
}

}  // namespace zpm
