#include "platform/base/bytes.h"

#include <gtest/gtest.h>

namespace zpm {
namespace {

TEST(ByteRecord, ReadsLittleEndianAndStrings) {
  const uint8_t raw[] = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 3, 'a', 'b', 'c', 'x'};
  ByteRecord r(sizeof raw, raw);
  EXPECT_EQ(r.U16(0), 0x1234);
  EXPECT_EQ(r.U32(2), 0x12345678u);
  EXPECT_EQ(r.Str(6, 4), "abc");
  EXPECT_EQ(r.Str(6, 2), "ab");  // a length byte above the field's maximum is cut
  EXPECT_EQ(r.Chars(7, 100), "abcx");
}

TEST(ByteRecord, NeverReadsOrWritesOutsideTheRecord) {
  ByteRecord r(4);
  r.SetU8(1, 200);  // a length byte claiming far more than the record holds
  EXPECT_EQ(r.Str(1, 255), std::string(2, '\0'));
  EXPECT_EQ(r.U32(2), 0u);
  EXPECT_EQ(r.U16(3), 0u);
  EXPECT_EQ(r.U8(4), 0u);
  r.SetU32(1, 0xFFFFFFFF);
  r.SetStr(3, 10, "long text");
  EXPECT_EQ(r.raw(), (std::vector<uint8_t>{0, 200, 0, 0}));
  EXPECT_EQ(r.Str(100, 5), "");
}

TEST(ByteRecord, SetStrKeepsTheBytesAfterTheText) {
  ByteRecord r(6);
  r.Fill(0, 6, 0xEE);
  r.SetStr(0, 5, "ab");
  EXPECT_EQ(r.raw(), (std::vector<uint8_t>{2, 'a', 'b', 0xEE, 0xEE, 0xEE}));
  r.SetStr(0, 3, "abcdef");
  EXPECT_EQ(r.Str(0, 5), "abc");
}

TEST(ByteRecord, SliceAndPutRoundTrip) {
  ByteRecord r(8);
  r.SetU32(4, 0xA1B2C3D4);
  ByteRecord part = r.Slice(4, 6);  // two bytes past the end come back zero
  EXPECT_EQ(part.U32(0), 0xA1B2C3D4u);
  EXPECT_EQ(part.U16(4), 0);
  ByteRecord copy(8);
  copy.Put(4, part);  // cut at the end
  EXPECT_EQ(copy, r);
}

}  // namespace
}  // namespace zpm
