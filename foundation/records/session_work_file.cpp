/*
 * Builds and parses work file names that carry a remote's address checksum and a task number, so a
 * session can be matched to an address by comparing keys.
 */
#include "foundation/records/session_work_file.h"

#include <algorithm>

#include "foundation/text/crc32.h"
#include "foundation/text/number_texts.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_path.h"

namespace zpm {

std::string SessionKey(const FidoAddress& address) {
  ByteRecord bytes(8);
  // The order of the four words is part of the key; changing it would break the match with names
  // made elsewhere.
  bytes.SetU16(0, address.zone);
  bytes.SetU16(2, address.net);
  bytes.SetU16(4, address.node);
  bytes.SetU16(6, address.point);
  return Crc32Hex(std::string_view(reinterpret_cast<const char*>(bytes.raw().data()), 8));
}

std::string WorkFileKey(std::string_view file_name) {
  std::string key(file_name.substr(std::min<size_t>(1, file_name.size()), 7));
  // The min keeps substr from throwing on an empty name. Index 8 is the dot, so index 9 is the
  // key's last digit.
  if (file_name.size() > 9) key += file_name[9];
  return UpperAscii(key);
}

std::string SessionWorkFileMask(std::string_view semaphore_directory, int task) {
  return std::string(semaphore_directory) + "X???????.?" + Hex2(static_cast<uint8_t>(task));
}

std::string SessionWorkFileName(std::string_view semaphore_directory, int task,
                                const FidoAddress& address) {
  std::string key = SessionKey(address);
  return std::string(semaphore_directory) + "X" + key.substr(0, 7) + "." + key.substr(7, 1) +
         Hex2(static_cast<uint8_t>(task));
}

}  // namespace zpm
