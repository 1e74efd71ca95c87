/*
 * Converts between the values the nodelist code works with and their bytes on disk: speed codes,
 * search keys and index page items. AddressKey and SysopNameKey build the strings that
 * CompareIndexKeys puts in order, so changing one of them breaks searches in an index already
 * written. AddressOfKey undoes AddressKey; the remaining helpers check extensions and join a
 * directory with a file name.
 */
#include "foundation/nodelist/nodelist_format.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr std::array<std::pair<uint8_t, int>, 15> kSpeedCodes{{
    {2, 300},
    {4, 1200},
    {5, 2400},
    {6, 4800},
    {7, 9600},
    {10, 7200},
    {11, 12000},
    {12, 14400},
    {13, 16800},
    {14, 19200},
    {15, 38400},
    {16, 57600},
    {17, 64000},
    {18, 76800},
    {19, 115200},
}};

void AppendWord(std::string& key, uint16_t value) {
  key.push_back(static_cast<char>(value >> 8));
  key.push_back(static_cast<char>(value & 0xFF));
}

uint16_t WordAt(std::string_view key, size_t offset) {
  auto byte = [&](size_t i) { return i < key.size() ? static_cast<uint8_t>(key[i]) : 0; };
  return static_cast<uint16_t>((byte(offset) << 8) | byte(offset + 1));
}

}  // namespace

int SpeedOfCode(uint8_t code) {
  for (const auto& [c, speed] : kSpeedCodes) {
    if (c == code) return speed;
  }
  return -1;
}

uint8_t CodeOfSpeed(uint32_t speed) {
  for (const auto& [code, s] : kSpeedCodes) {
    if (static_cast<uint32_t>(s) == speed) return code;
  }
  return 0;
}

// Zone 2, net 5020, node 1, point 0 gives the bytes 00 02 13 9C 00 01 00 00 and then the zero
// padding; 5020 is 0x139C.
std::string AddressKey(const FidoAddress& address) {
  std::string key;
  AppendWord(key, address.zone);
  AppendWord(key, address.net);
  AppendWord(key, address.node);
  AppendWord(key, address.point);
  key.append(kAddressKeyLength - kAddressKeyCompared, '\0');
  return key;
}

FidoAddress AddressOfKey(std::string_view key) {
  return FidoAddress{WordAt(key, 0), WordAt(key, 2), WordAt(key, 4), WordAt(key, 6)};
}

char SysopNameKeyChar(char c) { return c == '_' ? ' ' : UpperAscii(c); }

std::string SysopNameKey(std::string_view sysop) {
  std::string key(sysop.substr(0, kNameKeyLength));
  for (char& c : key) c = SysopNameKeyChar(c);
  return key;
}

int CompareIndexKeys(std::string_view a, std::string_view b) {
  size_t common = std::min(a.size(), b.size());
  // memcmp compares bytes as unsigned, so characters from 0x80 up sort after ASCII; an empty
  // string skips the call and is decided by length alone.
  int c = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
  if (c != 0) return c < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool IsPlainExtension(std::string_view extension) {
  if (extension.size() > kExtensionLength) return false;
  return std::none_of(extension.begin(), extension.end(), [](char c) {
    // Without the cast, characters from 0x80 up would be negative where char is signed, and would
    // be rejected as control characters.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || IsSeparator(c) || c == ':' || c == '.' || c == '*' ||
           c == '?';
  });
}

bool IsDistributedListExtension(std::string_view extension) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return extension.size() == kExtensionLength && (digit(extension[0]) || letter(extension[0])) &&
         digit(extension[1]) && digit(extension[2]);
}

std::string NodelistFilePath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  // After a bare "C:" no separator is added, because that would change the drive's current
  // directory into its root.
  if (!path.empty() && !IsSeparator(path.back()) && path.back() != ':') path += '\\';
  path += name;
  return path;
}

void IndexPageView::SetItem(size_t item, uint32_t reference, uint32_t right_child,
                            std::string_view key) {
  // With 14-byte keys an item takes 23 bytes, so item 2 starts at 28: reference at 28, right child
  // at 32, key field from 36.
  size_t offset = ItemOffset(item);
  bytes_.SetU32(offset, reference);
  bytes_.SetU32(offset + 4, right_child);
  bytes_.SetStr(offset + 8, key_length_, key);
}

}  // namespace zpm
