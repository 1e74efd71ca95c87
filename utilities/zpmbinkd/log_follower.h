// Reads binkd's log as it grows. Each complete line is handed out once; a line binkd
// is still writing waits for its end. A file that became shorter (truncated, or
// copied and truncated by logrotate) is read again from its start. When the name
// belongs to another file (the log was renamed away and binkd began a new one), the
// old file is read to its end first, then the new one from its start.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/dos_file.h"

namespace zpm {

class LogFollower {
 public:
  explicit LogFollower(std::string host_path) : path_(std::move(host_path)) {}

  // Opens the log and starts at most tail_bytes before its end, at the start of a
  // line: 0 starts at the end, a file shorter than tail_bytes is read whole. A log
  // that does not exist yet is read from its start once binkd makes it.
  void Open(int64_t tail_bytes);

  // Hands each complete line added since the last call to line, without its end
  // (LF or CR LF).
  void Read(const std::function<void(std::string_view line)>& line);

  const std::string& path() const { return path_; }

 private:
  void ReadToEnd(const std::function<void(std::string_view)>& line);
  void Split(std::string_view bytes, const std::function<void(std::string_view)>& line);
  void OpenFromStart();
  void SkipToLineStart();

  std::string path_;
  DosFile file_;
  int64_t offset_ = 0;
  std::string partial_;  // the start of a line whose end has not come yet
};

}  // namespace zpm
