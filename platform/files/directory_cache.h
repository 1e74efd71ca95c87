// A small, bounded memo of directory listings for the case-insensitive name look-up
// and the wildcard searches of the path layer, always validated against the
// directory itself.
//
// A listing is used again only while the directory's (device, inode, mtime in ns, size)
// are unchanged, and only when it was taken at least a coarse clock tick after the
// directory last changed: a file system that stamps times with a coarse clock can change
// a directory twice within one tick without its mtime moving, so a listing of a directory
// that changed within the last tick is taken again on the next look-up.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zpm {

// The name in host directory `dir` ("" is the current directory) that equals `name`
// ignoring the case of a..z: the name itself when it exists, else the first match in
// byte order. Nothing when no entry matches or the directory cannot be read.
std::optional<std::string> FindInDirectoryIgnoringCase(const std::string& dir,
                                                       const std::string& name);

// The same, telling a directory that cannot be read (no value) from one without a
// matching entry (an empty name).
std::optional<std::string> LookUpInDirectory(const std::string& dir, const std::string& name);

// The names in host directory `dir` that match one of the DOS wildcard patterns, in
// byte order, "." and ".." left out; no value when the directory cannot be read.
// The validated listing answers, and a literal start of a pattern's name part or a
// literal extension narrows the names compared, so a query costs one stat of the
// directory and little more than its matches.
std::optional<std::vector<std::string>> NamesMatchingInDirectory(
    const std::string& dir, std::span<const std::string> patterns);

// Within a pass (while a DirectoryPass lives) a listing validated once is trusted
// without another stat of its directory until the pass ends: a change by another
// program during the pass is seen at the next pass, as if it came just after this one.
// What this process changes through platform, and anything a child it started may
// have changed, ends that trust at once (DistrustDirectoryListings); a listing too
// young to prove itself (the coarse-tick rule above) is never trusted. Passes nest;
// outside one every look-up validates its listing as before.
class DirectoryPass {
 public:
  DirectoryPass();
  ~DirectoryPass();
  DirectoryPass(const DirectoryPass&) = delete;
  DirectoryPass& operator=(const DirectoryPass&) = delete;
};

// Every listing trusted for the current pass is validated again on its next use:
// called by each platform function that creates, removes, renames or touches a
// file or directory, and whenever a child process starts.
void DistrustDirectoryListings();

// Forgets every listing and every remembered directory place (for a caller that
// knows the directories changed wholesale).
void ForgetDirectoryListings();

}  // namespace zpm
