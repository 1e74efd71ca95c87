// A fresh installation tree for one fuzz input: every name a hostile file can give
// (drive letters, absolute paths, ".." and macros) lands inside it, through the drive
// map (ZPM_DRIVE_A..Z) and the root (ZPM_ROOT) of the path layer; the input itself is
// never rewritten. No program can be found in it, so no child is started.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/config_record.h"

namespace zpm::fuzz {

// Ends the run with a report when a harness bound is passed: libFuzzer records the
// abort as a failure together with the input.
[[noreturn]] void Trap(std::string_view what);

// The tree lies at the same place for every input of a process (emptied and made
// again each time), so that the environment that points into it does not change:
// the C library keeps every string that setenv replaces, which leak checks would see.
// Sets an environment variable, only when its value changes (see FuzzTree).
void SetEnvironment(const std::string& name, const std::string& value);

class FuzzTree {
 public:
  FuzzTree();
  ~FuzzTree();
  FuzzTree(const FuzzTree&) = delete;
  FuzzTree& operator=(const FuzzTree&) = delete;

  // The host path of a name relative to the tree ("c/mgr/SETUP.MGR").
  std::string Path(std::string_view relative) const;
  // Files on drive C: ("mgr/SETUP.MGR"); parent directories are made.
  void Write(std::string_view relative, std::string_view bytes) const;
  std::string Read(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  std::vector<std::string> List(std::string_view relative) const;

  // A complete configuration in DOS form on drive C: (C:\ZP\, C:\MGR\, C:\SEM\ ...).
  static ConfigRecord Configuration();
  // SETUP.MGR, EVENT.MGR and BL.SYS, written by the project's own writers.
  void WriteInstallation(const ConfigRecord& config) const;

 private:
  std::string root_;
  std::string saved_cwd_;
};

// The input cut into parts: each a little-endian 32-bit length and that many bytes
// (cut short at the end of the input), so one input can carry several files.
std::vector<std::string> SplitParts(std::string_view input, size_t max_parts);
std::string JoinParts(const std::vector<std::string>& parts);

}  // namespace zpm::fuzz
