// The on-disk layout of the mailer's compiled nodelist: the balanced-tree index
// pages, the address keys, the data references and the BLNODE.BLA records. The
// lookup and the index writer both work through these definitions only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/text/fido_address.h"
#include "platform/base/bytes.h"

namespace zpm {

inline constexpr size_t kMaxIndexItems = 32;
inline constexpr size_t kMaxIndexKeyLength = 24;
inline constexpr size_t kAddressKeyLength = 14;   // NODELIST.BLX
inline constexpr size_t kNameKeyLength = 24;      // USERLIST.BLX
inline constexpr size_t kAddressKeyCompared = 8;  // zone, net, node, point

// Page 0 of an index file.
inline constexpr size_t kHeaderRootOffset = 8;
inline constexpr size_t kHeaderPageSizeOffset = 12;
inline constexpr size_t kHeaderExtensionOffset = 256;  // NODELIST.BLX only: string[3]
inline constexpr size_t kExtensionLength = 3;

constexpr size_t IndexPageSize(size_t key_length) { return 5 + kMaxIndexItems * (key_length + 9); }

// Data references: the top 8 bits select the file, the low 24 bits give the place.
inline constexpr uint8_t kSelectorNodelist = 0;     // byte offset in NODELIST.<ext>
inline constexpr uint8_t kSelectorPrivateNode = 1;  // record number in BLNODE.BLA
inline constexpr uint8_t kSelectorPrivateNet = 16;  // byte offset in BLNET.PVT
inline constexpr uint8_t kSelectorPointList = 32;   // byte offset in BLPOINT.PVT
inline constexpr uint32_t kMaxDataPlace = 0xFFFFFF;

constexpr uint32_t DataReference(uint8_t selector, uint32_t place) {
  return (static_cast<uint32_t>(selector) << 24) | (place & kMaxDataPlace);
}
constexpr uint8_t DataSelector(uint32_t reference) { return static_cast<uint8_t>(reference >> 24); }
constexpr uint32_t DataPlace(uint32_t reference) { return reference & kMaxDataPlace; }

// BLNODE.BLA: fixed records of private nodes. Bytes 0..7 hold the address (four
// little-endian words) when this system writes the file; the lookup never reads them.
inline constexpr size_t kPrivateNodeRecordSize = 178;
inline constexpr size_t kPrivateNodeSpeedOffset = 23;
inline constexpr size_t kPrivateNodeNameOffset = 24;
inline constexpr size_t kPrivateNodeNameLength = 30;
inline constexpr size_t kPrivateNodePhoneOffset = 55;
inline constexpr size_t kPrivateNodeLocationOffset = 96;
inline constexpr size_t kPrivateNodeSysopOffset = 137;
inline constexpr size_t kPrivateNodeTextLength = 40;  // phone, location, sysop

// The line speed of a BLNODE.BLA speed code; -1 for a code without one.
int SpeedOfCode(uint8_t code);
// The speed code of a line speed; 0 (no speed) when the table has none.
uint8_t CodeOfSpeed(uint32_t speed);

// The NODELIST.BLX search key of an address: the four words high byte first, so
// that keys sort by zone, net, node and point, then six zero bytes.
std::string AddressKey(const FidoAddress& address);
// The address in the first eight characters of a key (missing bytes count as 0).
FidoAddress AddressOfKey(std::string_view key);

// The USERLIST.BLX key of a sysop name: "_" read as a blank, upper case, cut to 24
// characters; and one character of it.
std::string SysopNameKey(std::string_view sysop);
char SysopNameKeyChar(char c);

// Keys compare as byte strings; a shorter key sorts before a longer one.
int CompareIndexKeys(std::string_view a, std::string_view b);

// True for an extension that can only name a file in the nodelist directory:
// at most three characters, none of them a separator, dot, wildcard or control.
bool IsPlainExtension(std::string_view extension);

// True for the extension (without its dot) of a list as it is distributed: the day
// of the year ("123"), or an archive's letter and the day's last two digits ("Z23").
bool IsDistributedListExtension(std::string_view extension);

// directory + name, with a separator between them when the directory has none.
std::string NodelistFilePath(std::string_view directory, std::string_view name);

// Typed access to one index page (items are numbered 1..32).
class IndexPageView {
 public:
  IndexPageView(ByteView bytes, size_t key_length) : bytes_(bytes), key_length_(key_length) {}

  uint8_t Count() const { return bytes_.U8(0); }
  uint32_t LeftChild() const { return bytes_.U32(1); }
  uint32_t Reference(size_t item) const { return bytes_.U32(ItemOffset(item)); }
  uint32_t RightChild(size_t item) const { return bytes_.U32(ItemOffset(item) + 4); }
  std::string Key(size_t item) const { return bytes_.Str(ItemOffset(item) + 8, key_length_); }
  // The child left of the keys after item (item 0: the leftmost child).
  uint32_t ChildAfter(size_t item) const { return item == 0 ? LeftChild() : RightChild(item); }

  void SetCount(uint8_t count) { bytes_.SetU8(0, count); }
  void SetLeftChild(uint32_t page) { bytes_.SetU32(1, page); }
  void SetItem(size_t item, uint32_t reference, uint32_t right_child, std::string_view key);

 private:
  // Item 0 has no slot: its offset lies past any page, so every access reads 0.
  size_t ItemOffset(size_t item) const {
    return item == 0 ? SIZE_MAX / 2 : 5 + (item - 1) * (key_length_ + 9);
  }
  ByteView bytes_;
  size_t key_length_;
};

}  // namespace zpm
