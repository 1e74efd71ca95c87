// Writes the status file: the whole document replaced through a rename (a reader sees
// the old or the new one whole), and only when its text differs from what was written
// last, so that an idle manager leaves the disk alone between its polls.
#pragma once

#include <string>

namespace zpm {

class StatusFileWriter {
 public:
  // file_name: the DOS or host name of ZPMSTAT.JSON in the manager directory.
  explicit StatusFileWriter(std::string file_name) : file_name_(std::move(file_name)) {}

  // Replaces the file with text unless text is what was written last. True when the
  // file holds text afterwards; a failed write is tried again with the next text.
  bool Write(const std::string& text);

  const std::string& file_name() const { return file_name_; }
  size_t writes() const { return writes_; }

 private:
  std::string file_name_;
  std::string written_;
  bool any_written_ = false;
  size_t writes_ = 0;
};

}  // namespace zpm
