// The validated listings of host directories that the path layer's case-blind
// look-up and wildcard searches read: a small, bounded memo, always checked against
// the directory itself.
//
// A listing is used again only while the directory's (device, inode, mtime in ns, size)
// are unchanged, and only when it was taken at least a coarse clock tick after the
// directory last changed: a file system that stamps times with a coarse clock can change
// a directory twice within one tick without its mtime moving, so a listing of a directory
// that changed within the last tick is taken again on the next look-up.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zpm {

class DirectoryListings {
 public:
  DirectoryListings();
  ~DirectoryListings();
  DirectoryListings(const DirectoryListings&) = delete;
  DirectoryListings& operator=(const DirectoryListings&) = delete;

  // The name in host directory `dir` ("" is the current directory) that equals `name`
  // ignoring the case of a..z: the name itself when it exists, else the first match in
  // byte order; an empty name when no entry matches, no value when the directory
  // cannot be read.
  std::optional<std::string> LookUp(const std::string& dir, const std::string& name);

  // The names in host directory `dir` that match one of the DOS wildcard patterns, in
  // byte order, "." and ".." left out; no value when the directory cannot be read.
  // A literal start of a pattern's name part or a literal extension narrows the names
  // compared, so a query costs one stat of the directory and little more than its
  // matches.
  std::optional<std::vector<std::string>> NamesMatching(const std::string& dir,
                                                        std::span<const std::string> patterns);

  // Within a pass (between BeginPass and EndPass; passes nest) a listing validated
  // once is trusted without another stat of its directory until the pass ends; a
  // listing too young to prove itself (the coarse-tick rule above) never is. Distrust
  // ends that trust for every listing: each is validated again on its next use.
  void BeginPass();
  void EndPass();
  void Distrust();

  // Host directory `dir` changed (named as the look-ups name it; "/a/b/" is "/a/b"):
  // its listing is dropped, trusted or not, and read again on its next use, even if
  // the directory's stamp still reads as before. The one door for a notice of a
  // change that a stat cannot show.
  void Changed(const std::string& dir);

  // Forgets every listing.
  void Clear();

 private:
  class Memo;
  std::unique_ptr<Memo> memo_;
};

}  // namespace zpm
