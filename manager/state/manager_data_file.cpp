/*
 * Maps the manager's saved state to and from a fixed-size record: a four-byte stamp, then equal
 * slots of text. Reading starts from a default ManagerData and fills in what the file holds.
 */
#include "manager/state/manager_data_file.h"

#include "platform/base/bytes.h"
#include "platform/files/dos_file.h"

namespace zpm {
namespace {

// The stride is 26, one byte more than the text: slot 1 starts at 30, and slot 49 starts at 1278
// and ends at 1304, the record size.
size_t AddressOffset(size_t index) { return 4 + index * (kRecentAddressLength + 1); }

}  // namespace

ManagerData ReadManagerData(const std::string& file_name) {
  ManagerData data;
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(file_name, kManagerDataSize);
  if (!bytes) return data;
  ByteRecord record(bytes->size(), *bytes);
  if (record.size() >= 4) data.fax_stamp = record.I32(0);
  for (size_t i = 0; i < kRecentAddressCount; ++i) {
    size_t at = AddressOffset(i);
    if (at + 1 > record.size()) break;
    data.recent_addresses[i] = record.Str(at, kRecentAddressLength);
  }
  return data;
}

bool WriteManagerData(const std::string& file_name, const ManagerData& data) {
  ByteRecord record(kManagerDataSize);
  record.SetI32(0, data.fax_stamp);
  for (size_t i = 0; i < kRecentAddressCount; ++i) {
    record.SetStr(AddressOffset(i), kRecentAddressLength, data.recent_addresses[i]);
  }
  return ReplaceFileAtomically(file_name, record.raw());
}

}  // namespace zpm
