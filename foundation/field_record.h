// Named fields of fixed-size records.
//
// A field is a small descriptor (offset, and the maximum length of a string); a
// FieldRecord reads and writes a field by its descriptor through the bounds-checked
// accessors of ByteRecord. Record layouts are tables of such descriptors, named after
// the labels that the setup program shows for the fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bytes.h"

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

  std::string Get(StringField f) const { return Str(f.offset, f.max); }
  uint8_t Get(ByteField f) const { return U8(f.offset); }
  uint16_t Get(WordField f) const { return U16(f.offset); }
  int32_t Get(LongField f) const { return I32(f.offset); }
  bool Get(FlagField f) const { return (U16(f.offset) >> f.bit) & 1; }
  bool Get(ByteFlagField f) const { return (U8(f.offset) >> f.bit) & 1; }

  void Set(StringField f, std::string_view text) { SetStr(f.offset, f.max, text); }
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
};

}  // namespace zpm
