// A demo installation in a fresh temporary directory, with the environment that makes
// zpmgr find it, and the path of the zpmgr built beside the benchmark.
#pragma once

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/temp_root.h"
#include "tools/zpmdemo/demo_install.h"

// The root of the installation, or an empty string (with the reason on stderr).
inline std::string InstallDemoRoot(const char* prefix) {
  std::string root = MakeTempRoot(prefix);
  if (root.empty()) return {};
  setenv("ZPM_DRIVE_D", root.c_str(), 1);
  setenv("ZP", (root + "/zp").c_str(), 1);
  setenv("ZPMGR", (root + "/mgr").c_str(), 1);
  setenv("RA", (root + "/bbs").c_str(), 1);
  if (!zpm::demo::InstallDemo(root).ok) {
    std::fprintf(stderr, "the demo installation could not be made in %s\n", root.c_str());
    return {};
  }
  return root;
}

inline std::string BesideThisProgram(const std::string& relative) {
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return relative;
  std::string path(self, static_cast<size_t>(length));
  return path.substr(0, path.rfind('/') + 1) + relative;
}
