// Who owns a host file and what its permission bits are, the user and groups this
// process runs as, and giving a directory to a group, for files shared with a
// program that runs as another user (a mailer started by the system).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zpm {

struct FileOwner {
  std::string user;   // the owner's name, or its number when the system has no name
  std::string group;  // the same for the group
  unsigned mode = 0;  // the permission bits, 07777
  bool ours = false;  // owned by the user this process runs as
};

// Follows symbolic links; no value when the path cannot be looked at.
std::optional<FileOwner> OwnerOf(const std::string& host_path);

// The name of the user this process runs as (its number when it has no name).
std::string CurrentUserName();
// True for the user that the system lets change any file (root).
bool IsSuperUser();
// True when this process runs with the group among its groups.
bool InGroup(std::string_view group);
// The primary group of a user; empty when there is no such user.
std::string PrimaryGroupOf(std::string_view user);

// Why the file cannot be opened for reading, as the system says it ("Permission
// denied"); empty when it can be.
std::string ReadProblem(const std::string& host_path);
// The same for a file another program makes and writes (a log to follow): empty also
// while it is not there yet in a directory this process may read and search.
std::string ReadOnceMadeProblem(const std::string& host_path);

// Gives the directory to the group, lets the group write in it and makes new entries
// inherit the group (the set-group-ID bit). False, with the system's reason in
// *problem, when that is not allowed.
bool ShareWithGroup(const std::string& host_directory, std::string_view group,
                    std::string* problem);

// True when the group may write in the directory and entries made in it get the group,
// or when everyone may write in it (/tmp): such a directory is never given away.
bool SharedWithGroup(const FileOwner& owner, std::string_view group);

}  // namespace zpm
