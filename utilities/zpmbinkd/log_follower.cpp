#include "utilities/zpmbinkd/log_follower.h"

#include <utility>
#include <vector>

namespace zpm {
namespace {

// binkd's lines are some hundred bytes; a "line" longer than this is no line of its,
// and is handed out in pieces rather than held for ever.
constexpr size_t kMaxLine = 64 * 1024;
constexpr size_t kChunk = 64 * 1024;

}  // namespace

void LogFollower::Open(int64_t tail_bytes) {
  OpenFromStart();
  if (!file_.is_open()) return;
  int64_t size = file_.Size();
  if (size <= tail_bytes) return;
  offset_ = size - tail_bytes;
  if (tail_bytes > 0) SkipToLineStart();
}

// Moves the offset past the end of the line it falls into, unless a line starts there.
void LogFollower::SkipToLineStart() {
  std::vector<char> buffer(kChunk);
  int64_t at = offset_ - 1;  // the byte before: a line end there starts a line here
  for (;;) {
    int64_t got = file_.ReadAt(at, buffer.data(), buffer.size());
    if (got <= 0) {
      offset_ = at;
      return;
    }
    std::string_view bytes(buffer.data(), static_cast<size_t>(got));
    size_t end = bytes.find('\n');
    if (end != std::string_view::npos) {
      offset_ = at + static_cast<int64_t>(end) + 1;
      return;
    }
    at += got;
  }
}

void LogFollower::OpenFromStart() {
  file_ = DosFile::Open(path_, Access::kRead, Share::kDenyNone);
  offset_ = 0;
  partial_.clear();
}

void LogFollower::Read(const std::function<void(std::string_view)>& line) {
  if (!file_.is_open()) {
    OpenFromStart();
    if (!file_.is_open()) return;
  }
  ReadToEnd(line);
  if (file_.IsNamedBy(path_)) return;
  // Rotated: the old file has been read to its end; the new one, once it is there.
  DosFile renewed = DosFile::Open(path_, Access::kRead, Share::kDenyNone);
  if (!renewed.is_open()) return;
  file_ = std::move(renewed);
  offset_ = 0;
  partial_.clear();
  ReadToEnd(line);
}

void LogFollower::ReadToEnd(const std::function<void(std::string_view)>& line) {
  if (file_.Size() < offset_) {  // truncated
    offset_ = 0;
    partial_.clear();
  }
  std::vector<char> buffer(kChunk);
  for (;;) {
    int64_t got = file_.ReadAt(offset_, buffer.data(), buffer.size());
    if (got <= 0) return;
    offset_ += got;
    Split(std::string_view(buffer.data(), static_cast<size_t>(got)), line);
  }
}

void LogFollower::Split(std::string_view bytes, const std::function<void(std::string_view)>& line) {
  while (!bytes.empty()) {
    size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      partial_.append(bytes);
      if (partial_.size() >= kMaxLine) line(std::exchange(partial_, {}));
      return;
    }
    partial_.append(bytes.substr(0, end));
    bytes.remove_prefix(end + 1);
    if (partial_.ends_with('\r')) partial_.pop_back();
    line(partial_);
    partial_.clear();
  }
}

}  // namespace zpm
