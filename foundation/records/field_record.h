// Named fields of fixed-size records.
//
// A field is a small descriptor (offset, and the maximum length of a string); a
// FieldRecord reads and writes a field by its descriptor through the bounds-checked
// accessors of ByteRecord. Record layouts are tables of such descriptors, named after
// the labels that the setup program shows for the fields.
//
// A value expanded in memory (a macro in a configured path) may be longer than its
// field: SetFullLength keeps it whole for every later Get, while the bytes, and so
// what is written to disk, hold only what fits.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"

namespace zpm {

struct StringField {  // length byte + up to max characters
  uint16_t offset;
  uint8_t max;
};
struct ByteField {
  uint16_t offset;
};
struct WordField {  // unsigned 16 bits
  uint16_t offset;
};
struct LongField {  // signed 32 bits
  uint16_t offset;
};
struct FlagField {  // one bit of a 16-bit word
  uint16_t offset;
  uint8_t bit;
};
struct ByteFlagField {  // one bit of a byte
  uint16_t offset;
  uint8_t bit;
};

class FieldRecord : public ByteRecord {
 public:
  using ByteRecord::ByteRecord;
  explicit FieldRecord(ByteRecord bytes) : ByteRecord(std::move(bytes)) {}

  std::string Get(StringField f) const {
    auto whole = full_length_.find(f.offset);
    return whole != full_length_.end() ? whole->second : Str(f.offset, f.max);
  }
  uint8_t Get(ByteField f) const { return U8(f.offset); }
  uint16_t Get(WordField f) const { return U16(f.offset); }
  int32_t Get(LongField f) const { return I32(f.offset); }
  bool Get(FlagField f) const { return (U16(f.offset) >> f.bit) & 1; }
  bool Get(ByteFlagField f) const { return (U8(f.offset) >> f.bit) & 1; }

  void Set(StringField f, std::string_view text) {
    SetStr(f.offset, f.max, text);
    full_length_.erase(f.offset);
  }
  // Stores what fits and keeps the whole text for reads in memory.
  void SetFullLength(StringField f, std::string_view text) {
    Set(f, text);
    if (text.size() > f.max) full_length_.emplace(f.offset, std::string(text));
  }
  void Set(ByteField f, uint8_t value) { SetU8(f.offset, value); }
  void Set(WordField f, uint16_t value) { SetU16(f.offset, value); }
  void Set(LongField f, int32_t value) { SetI32(f.offset, value); }
  void Set(FlagField f, bool on) {
    uint16_t word = U16(f.offset);
    uint16_t mask = static_cast<uint16_t>(1u << f.bit);
    SetU16(f.offset, on ? (word | mask) : (word & ~mask));
  }
  void Set(ByteFlagField f, bool on) {
    uint8_t byte = U8(f.offset);
    uint8_t mask = static_cast<uint8_t>(1u << f.bit);
    SetU8(f.offset, on ? (byte | mask) : (byte & ~mask));
  }

  // A part of the record as a record of its own, its full-length values with it.
  FieldRecord SliceFields(size_t offset, size_t count) const {
    FieldRecord part(Slice(offset, count));
    for (auto it = full_length_.lower_bound(static_cast<uint16_t>(offset));
         it != full_length_.end() && it->first < offset + count; ++it) {
      part.full_length_.emplace(static_cast<uint16_t>(it->first - offset), it->second);
    }
    return part;
  }
  // Copies part into the record at offset, replacing the full-length values there.
  void PutFields(size_t offset, const FieldRecord& part) {
    Put(offset, part);
    auto first = full_length_.lower_bound(static_cast<uint16_t>(offset));
    auto last = full_length_.lower_bound(static_cast<uint16_t>(offset + part.size()));
    full_length_.erase(first, last);
    for (const auto& [at, text] : part.full_length_) {
      full_length_.emplace(static_cast<uint16_t>(offset + at), text);
    }
  }

 private:
  std::map<uint16_t, std::string> full_length_;  // offset -> a value longer than its field
};

}  // namespace zpm
