/*
 * Packs a record file in memory: it is read whole, the unmarked records are copied in order, and
 * the result replaces the file in one step. Nothing is written before the read and the size checks
 * have succeeded.
 */
#include "setup/editors/record_file_pack.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/files/dos_file.h"

namespace zpm {

namespace {
constexpr uint8_t kDeleted = 1;

// The whole file, or no value when it cannot be opened or read.
std::optional<std::vector<uint8_t>> ReadWhole(std::string_view file_name) {
  DosFile file = DosFile::Open(file_name, Access::kRead, Share::kDenyWrite);
  if (!file.is_open()) return std::nullopt;
  int64_t size = file.Size();
  if (size < 0) return std::nullopt;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A short read is a failure, since packing a partial copy would lose the records behind it.
  if (file.ReadAt(0, bytes.data(), bytes.size()) != size) return std::nullopt;
  return bytes;
}

std::vector<uint8_t> KeptRecords(const std::vector<uint8_t>& bytes, size_t record_size) {
  std::vector<uint8_t> kept;
  // Stops before a short tail: with 100-byte records and 250 bytes, offsets 0 and 100 are visited
  // and the last 50 bytes are left out.
  for (size_t at = 0; at + record_size <= bytes.size(); at += record_size) {
    if (bytes[at] == kDeleted) continue;
    kept.insert(kept.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at + record_size));
  }
  return kept;
}
}  // namespace

bool PackRecordFile(std::string_view file_name, size_t record_size) {
  // A size of 0 would keep the loop in KeptRecords from ever advancing.
  if (record_size == 0 || record_size > kMaxPackedRecordSize) return false;
  std::optional<std::vector<uint8_t>> bytes = ReadWhole(file_name);
  if (!bytes || bytes->size() < record_size) return false;
  return ReplaceFileAtomically(file_name, KeptRecords(*bytes, record_size));
}

}  // namespace zpm
