#include "utilities/zpmnlc/text_line_reader.h"

#include <algorithm>
#include <cstring>

namespace zpm {

TextLineReader::TextLineReader(DosFile& file, size_t block_size)
    : file_(file), buffer_(std::max(block_size, 2 * kMaxLineLength)) {}

// Moves the unread bytes to the front and reads more behind them; false when nothing
// more came.
bool TextLineReader::Fill() {
  if (at_end_) return false;
  if (start_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
    end_ -= start_;
    if (mark_ != SIZE_MAX) mark_ -= start_;
    start_ = 0;
  }
  int64_t got = file_.Read(buffer_.data() + end_, buffer_.size() - end_);
  if (got < 0) read_error_ = true;
  if (got <= 0) {
    at_end_ = true;
    return false;
  }
  // One look for the end mark per block, not one per line.
  if (mark_ == SIZE_MAX) {
    const void* mark = std::memchr(buffer_.data() + end_, 0x1A, static_cast<size_t>(got));
    if (mark != nullptr)
      mark_ = static_cast<size_t>(static_cast<const char*>(mark) - buffer_.data());
  }
  end_ += static_cast<size_t>(got);
  return true;
}

namespace {

// The length of a line of length bytes without its line end (LF, CR LF or a CR
// before the end of the file).
size_t TextLength(const char* line, size_t length) {
  if (length > 0 && line[length - 1] == '\n') --length;
  if (length > 0 && line[length - 1] == '\r') --length;
  return length;
}

}  // namespace

// Steps past count bytes from the front.
void TextLineReader::Consume(size_t count) {
  start_ += count;
  offset_ += static_cast<int64_t>(count);
}

// The end of the line starting at start_ (just past its LF, or at a 1Ah) within the
// buffer from `from` on; false when the buffer holds no end yet.
bool TextLineReader::FindLineEnd(size_t from, size_t* end, bool* mark) {
  const char* base = buffer_.data();
  const void* lf = std::memchr(base + from, '\n', end_ - from);
  size_t limit = lf != nullptr ? static_cast<size_t>(static_cast<const char*>(lf) - base) : end_;
  if (mark_ != SIZE_MAX && mark_ >= from && mark_ < limit) {
    *end = mark_;
    *mark = true;
    return true;
  }
  if (lf == nullptr) return false;
  *end = limit + 1;
  *mark = false;
  return true;
}

bool TextLineReader::Next(Line& line) {
  if (saw_end_mark_ || read_error_) return false;
  line = Line{};
  line.offset = offset_;
  overlong_.clear();
  size_t scanned = start_;
  size_t end = 0;
  bool mark = false;
  while (!FindLineEnd(scanned, &end, &mark)) {
    // Past the limit and a CR that may still end it, no line end can save the line.
    if (end_ - start_ > kMaxLineLength + 1) {
      // Keep the head of an overlong line and go on without holding the rest.
      if (overlong_.empty())
        overlong_.assign(buffer_.data() + start_, buffer_.data() + start_ + kMaxLineLength);
      Consume(end_ - start_);
      line.overlong = true;
    }
    scanned = end_ - start_;
    if (!Fill()) {
      if (end_ == start_ && !line.overlong) return false;
      end = end_;
      mark = false;
      break;
    }
    scanned = start_ + scanned;
  }
  size_t length = end - start_;
  if (line.overlong) {
    if (overlong_.size() < kMaxLineLength) {
      size_t more = std::min(length, kMaxLineLength - overlong_.size());
      overlong_.insert(overlong_.end(), buffer_.data() + start_, buffer_.data() + start_ + more);
    }
  } else if (TextLength(buffer_.data() + start_, length) > kMaxLineLength) {
    line.overlong = true;
    overlong_.assign(buffer_.data() + start_, buffer_.data() + start_ + kMaxLineLength);
  }
  std::string_view text = line.overlong ? std::string_view(overlong_.data(), overlong_.size())
                                        : std::string_view(buffer_.data() + start_, length);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  line.text = text;
  Consume(length);
  if (mark) saw_end_mark_ = true;
  line.number = ++number_;
  // A 1Ah right at the start of a line ends the file without a further line.
  return !(mark && length == 0 && !line.overlong);
}

}  // namespace zpm
