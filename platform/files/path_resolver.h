// The path layer's resolver: turns a DOS-style name into a host path (dos_path.h
// says how), and owns what makes that cheap: the validated listings of the
// directories it looked in and the places where it found the directories of names.
//
// Every file operation of the programs resolves through the process's one resolver,
// ProcessPathResolver(): the free functions of dos_path.h, dos_find.h and
// directory_cache.h are its interface, and what platform changes on disk is told to
// it. Other instances (tests) keep state of their own and are told nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/directory_listings.h"
#include "platform/files/directory_places.h"

namespace zpm {

class PathResolver {
 public:
  // The host path of a DOS-style name; see HostPath in dos_path.h.
  std::string HostPath(std::string_view dos_name);
  // The host path of an existing entry (a dangling symbolic link counts); no value
  // when nothing of that name exists. When the place of its directory is known, the
  // directory's validated listing answers: one stat, however many names it holds.
  std::optional<std::string> ExistingHostPath(std::string_view dos_name);

  // The names in DOS directory dos_dir ("" is the current directory) that match a
  // DOS wildcard pattern, in byte order, and the host directory they are in ("" or
  // ending in "/"); no names when the directory cannot be read.
  struct Matches {
    std::string host_dir;
    std::vector<std::string> names;
  };
  Matches NamesMatching(std::string_view dos_dir, const std::string& pattern);

  // The trust of listings within a pass (directory_cache.h): begun and ended around
  // a pass, ended for every listing by Distrust.
  void BeginPass() { listings_.BeginPass(); }
  void EndPass() { listings_.EndPass(); }
  void Distrust() { listings_.Distrust(); }

  // Host directory host_dir changed (a notice that no stat needs to confirm): its
  // listing is dropped, trusted within a pass or not, and read again on its next use,
  // and the places found inside it are proven again. The one door through which a
  // change is told to the resolver; the look-ups' own stats find the rest.
  void DirectoryChanged(std::string host_dir);

  // Forgets every listing and every place.
  void Forget();

 private:
  // A host path and, where the look-up learnt it, whether it exists.
  struct Resolved {
    std::string path;
    bool exists = false;
  };
  Resolved Resolve(std::string_view dos_name, bool need_existence);
  std::optional<Resolved> QuickResolve(const std::string& start,
                                       const std::vector<std::string>& components);
  std::optional<Resolved> InDirectory(const std::string& dir, const std::string& name);
  std::optional<std::string> PlaceOf(const std::string& start,
                                     const std::vector<std::string>& components, size_t count);
  std::string Walk(std::string result, size_t floor, std::vector<std::string>& components);
  std::string HostDirectory(std::string_view dos_dir, bool* recalled);

  DirectoryListings listings_;
  DirectoryPlaces places_;
};

// The process's resolver, which every free function of the path layer uses: one per
// process, as the kernel's dentry cache is, so that every caller of HostPath shares
// what was listed and found.
PathResolver& ProcessPathResolver();

}  // namespace zpm
