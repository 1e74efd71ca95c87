// Fixed-size records held as their raw bytes, with typed, bounds-checked accessors.
//
// Every file format of the system is a sequence of little-endian integers and
// length-prefixed strings at fixed offsets. Records are never cast to structs: they
// stay byte arrays so that bytes a program does not edit survive a rewrite, and every
// access is checked against the record's size. A read outside the record gives 0 or
// the empty string; a write outside it is dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zpm {

// Accessors over bytes owned by somebody else (a record, or part of one).
class ByteView {
 public:
  ByteView() = default;
  explicit ByteView(std::span<uint8_t> bytes) : bytes_(bytes) {}

  size_t size() const { return bytes_.size(); }
  std::span<uint8_t> bytes() const { return bytes_; }

  uint8_t U8(size_t offset) const;
  uint16_t U16(size_t offset) const;
  uint32_t U32(size_t offset) const;
  int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
  // A length-prefixed string of at most max_length characters at offset (the field
  // takes max_length + 1 bytes). A length byte above max_length is cut to it.
  std::string Str(size_t offset, size_t max_length) const;
  // count raw characters without a length byte.
  std::string Chars(size_t offset, size_t count) const;

  void SetU8(size_t offset, uint8_t value);
  void SetU16(size_t offset, uint16_t value);
  void SetU32(size_t offset, uint32_t value);
  void SetI32(size_t offset, int32_t value) { SetU32(offset, static_cast<uint32_t>(value)); }
  // Writes the length byte and the characters (cut to max_length); the bytes after
  // the text keep what they held.
  void SetStr(size_t offset, size_t max_length, std::string_view text);
  // Writes the characters of text into count bytes, padding with zero bytes.
  void SetChars(size_t offset, size_t count, std::string_view text);
  void Fill(size_t offset, size_t count, uint8_t value);

  // The part [offset, offset + count) of this view, cut to the view's end.
  ByteView Sub(size_t offset, size_t count) const;

 private:
  bool Fits(size_t offset, size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::span<uint8_t> bytes_;
};

// A record that owns its bytes. Copies are deep.
class ByteRecord {
 public:
  explicit ByteRecord(size_t size = 0) : data_(size, 0) {}
  // The record of `size` bytes filled from raw; missing bytes stay zero, extra bytes
  // are ignored.
  ByteRecord(size_t size, std::span<const uint8_t> raw);

  size_t size() const { return data_.size(); }
  const std::vector<uint8_t>& raw() const { return data_; }
  std::vector<uint8_t>& raw() { return data_; }

  ByteView view() { return ByteView(std::span<uint8_t>(data_)); }
  ByteView view() const {
    // Reads through a const record never write; the view is shared for brevity.
    return ByteView(std::span<uint8_t>(const_cast<uint8_t*>(data_.data()), data_.size()));
  }

  uint8_t U8(size_t offset) const { return view().U8(offset); }
  uint16_t U16(size_t offset) const { return view().U16(offset); }
  uint32_t U32(size_t offset) const { return view().U32(offset); }
  int32_t I32(size_t offset) const { return view().I32(offset); }
  std::string Str(size_t offset, size_t max_length) const { return view().Str(offset, max_length); }
  std::string Chars(size_t offset, size_t count) const { return view().Chars(offset, count); }

  void SetU8(size_t offset, uint8_t value) { view().SetU8(offset, value); }
  void SetU16(size_t offset, uint16_t value) { view().SetU16(offset, value); }
  void SetU32(size_t offset, uint32_t value) { view().SetU32(offset, value); }
  void SetI32(size_t offset, int32_t value) { view().SetI32(offset, value); }
  void SetStr(size_t offset, size_t max_length, std::string_view text) {
    view().SetStr(offset, max_length, text);
  }
  void SetChars(size_t offset, size_t count, std::string_view text) {
    view().SetChars(offset, count, text);
  }
  void Fill(size_t offset, size_t count, uint8_t value) { view().Fill(offset, count, value); }

  // A copy of [offset, offset + count) as a record of its own (zero-filled past the end).
  ByteRecord Slice(size_t offset, size_t count) const;
  // Copies other into this record at offset (cut at this record's end).
  void Put(size_t offset, const ByteRecord& other);

  bool operator==(const ByteRecord&) const = default;

 private:
  std::vector<uint8_t> data_;
};

}  // namespace zpm
