// Reads a nodelist-style text file line by line in large blocks, with each line's
// byte offset, up to the end of the file or the first 1Ah. Memory stays at one block
// however long the file or its lines are.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/files/dos_file.h"

namespace zpm {

class TextLineReader {
 public:
  // Longer lines are handed out cut to this length and marked overlong.
  static constexpr size_t kMaxLineLength = 1024;

  struct Line {
    std::string_view text;  // without its CR LF (cut for an overlong line)
    int64_t offset = 0;     // of its first byte in the file
    uint32_t number = 0;    // 1-based
    bool overlong = false;
  };

  explicit TextLineReader(DosFile& file, size_t block_size = size_t{1} << 20);

  // The next line; false at the end of the file, at a 1Ah or after a read error.
  bool Next(Line& line);
  bool read_error() const { return read_error_; }
  bool saw_end_mark() const { return saw_end_mark_; }

 private:
  bool Fill();
  void Consume(size_t count);
  bool FindLineEnd(size_t from, size_t* end, bool* mark);

  DosFile& file_;
  std::vector<char> buffer_;
  size_t start_ = 0;        // first unread byte
  size_t end_ = 0;          // end of the bytes in the buffer
  size_t mark_ = SIZE_MAX;  // the first 1Ah in the buffer, if any
  int64_t offset_ = 0;      // file offset of buffer_[start_]
  uint32_t number_ = 0;
  bool at_end_ = false;
  bool read_error_ = false;
  bool saw_end_mark_ = false;
  std::vector<char> overlong_;  // the kept head of an overlong line
};

}  // namespace zpm
