// The passes of the path layer's listings, and what ends their trust: the process's
// resolver (path_resolver.h) keeps the validated listing of every directory it looked
// in (directory_listings.h) and where it found directories (directory_places.h).
#pragma once

namespace zpm {

// Within a pass (while a DirectoryPass lives) a listing validated once is trusted
// without another stat of its directory until the pass ends: a change by another
// program during the pass is seen at the next pass, as if it came just after this one.
// What this process changes through platform, and anything a child it started may
// have changed, ends that trust at once (DistrustDirectoryListings); a listing too
// young to prove itself (the coarse-tick rule) is never trusted. Passes nest;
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
