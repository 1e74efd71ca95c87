/*
 * Turns offsets in a byte array into numbers and strings and back, assembling integers byte by
 * byte so that the host's byte order and alignment play no part. ByteView tests the range before
 * it touches memory: an integer that does not fit whole is refused, while text and block
 * operations are cut at the end. ByteRecord clamps its own copies in the same way.
 */
#include "platform/base/bytes.h"

#include <algorithm>
#include <cstring>

namespace zpm {
namespace {

// memcpy with a zero count may still not be given a null pointer.
void CopyBytes(void* to, const void* from, size_t count) {
  if (count > 0) std::memcpy(to, from, count);
}

}  // namespace

uint8_t ByteView::U8(size_t offset) const { return Fits(offset, 1) ? bytes_[offset] : 0; }

uint16_t ByteView::U16(size_t offset) const {
  if (!Fits(offset, 2)) return 0;
  // Low byte first: the bytes 34h 12h read as 1234h.
  return static_cast<uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8));
}

uint32_t ByteView::U32(size_t offset) const {
  if (!Fits(offset, 4)) return 0;
  // Each byte is widened before the shift: a byte promoted to int and shifted by 24 could reach
  // the sign bit.
  return static_cast<uint32_t>(bytes_[offset]) | (static_cast<uint32_t>(bytes_[offset + 1]) << 8) |
         (static_cast<uint32_t>(bytes_[offset + 2]) << 16) |
         (static_cast<uint32_t>(bytes_[offset + 3]) << 24);
}

std::string ByteView::Str(size_t offset, size_t max_length) const {
  if (!Fits(offset, 1)) return {};
  size_t length = std::min<size_t>(bytes_[offset], max_length);
  // Fits has proved that the length byte exists, so the subtraction cannot wrap. With a length
  // byte of 12, max_length 8 and 5 bytes left after it, 5 characters come back.
  length = std::min(length, bytes_.size() - offset - 1);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + offset + 1), length);
}

std::string ByteView::Chars(size_t offset, size_t count) const {
  if (offset >= bytes_.size()) return {};
  count = std::min(count, bytes_.size() - offset);
  return std::string(reinterpret_cast<const char*>(bytes_.data() + offset), count);
}

void ByteView::SetU8(size_t offset, uint8_t value) {
  if (Fits(offset, 1)) bytes_[offset] = value;
}

void ByteView::SetU16(size_t offset, uint16_t value) {
  if (!Fits(offset, 2)) return;
  bytes_[offset] = static_cast<uint8_t>(value);
  bytes_[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void ByteView::SetU32(size_t offset, uint32_t value) {
  if (!Fits(offset, 4)) return;
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

void ByteView::SetStr(size_t offset, size_t max_length, std::string_view text) {
  if (!Fits(offset, 1)) return;
  // 255 is the most the length byte can hold; a larger max_length must not let it wrap.
  size_t length = std::min({text.size(), max_length, size_t{255}, bytes_.size() - offset - 1});
  bytes_[offset] = static_cast<uint8_t>(length);
  CopyBytes(bytes_.data() + offset + 1, text.data(), length);
}

void ByteView::SetChars(size_t offset, size_t count, std::string_view text) {
  if (offset >= bytes_.size()) return;
  count = std::min(count, bytes_.size() - offset);
  size_t n = std::min(count, text.size());
  CopyBytes(bytes_.data() + offset, text.data(), n);
  std::memset(bytes_.data() + offset + n, 0, count - n);
}

void ByteView::Fill(size_t offset, size_t count, uint8_t value) {
  if (offset >= bytes_.size()) return;
  count = std::min(count, bytes_.size() - offset);
  std::memset(bytes_.data() + offset, value, count);
}

ByteView ByteView::Sub(size_t offset, size_t count) const {
  if (offset >= bytes_.size()) return ByteView();
  count = std::min(count, bytes_.size() - offset);
  // The part shares the bytes, so a write through it changes this view's bytes too.
  return ByteView(bytes_.subspan(offset, count));
}

ByteRecord::ByteRecord(size_t size, std::span<const uint8_t> raw) : data_(size, 0) {
  CopyBytes(data_.data(), raw.data(), std::min(size, raw.size()));
}

ByteRecord ByteRecord::Slice(size_t offset, size_t count) const {
  // The result keeps count bytes even when offset lies past the end; it is then all zeros.
  ByteRecord out(count);
  if (offset < data_.size()) {
    CopyBytes(out.data_.data(), data_.data() + offset, std::min(count, data_.size() - offset));
  }
  return out;
}

void ByteRecord::Put(size_t offset, const ByteRecord& other) {
  if (offset >= data_.size()) return;
  CopyBytes(data_.data() + offset, other.data_.data(),
            std::min(other.size(), data_.size() - offset));
}

}  // namespace zpm
