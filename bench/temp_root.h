// A fresh directory under the system's temporary directory for one benchmark run.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

// The new directory's path, or an empty string (with the reason on stderr).
inline std::string MakeTempRoot(const char* prefix) {
  std::string pattern = std::filesystem::temp_directory_path().string() + "/" + prefix + "-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("mkdtemp");
    return {};
  }
  return pattern;
}
