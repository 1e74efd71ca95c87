// A fresh directory per test, removed afterwards, with small file helpers.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace zpm::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The absolute host path, without a trailing slash.
  const std::string& path() const { return path_; }
  // path() + "/" + relative
  std::string Path(std::string_view relative) const;

  // Writes a file (creating parent directories).
  void Write(std::string_view relative, std::string_view content) const;
  void WriteBytes(std::string_view relative, const std::vector<uint8_t>& content) const;
  std::string Read(std::string_view relative) const;
  std::vector<uint8_t> ReadBytes(std::string_view relative) const;
  bool Exists(std::string_view relative) const;
  void MakeDir(std::string_view relative) const;
  // Sets the modification time.
  void SetTime(std::string_view relative, std::time_t seconds) const;
  std::time_t Time(std::string_view relative) const;
  // Names in a directory, sorted.
  std::vector<std::string> List(std::string_view relative = "") const;

 private:
  std::string path_;
};

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::string_view value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  bool had_ = false;
  std::string old_;
};

// Changes the current directory for the life of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir);
  ~ScopedCwd();
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::string old_;
};

}  // namespace zpm::test
