// Files that other systems deliver (nodelists and their archives in an inbound),
// opened with care: never through a symbolic link, only when they are regular
// files, and only up to a size, which is checked before anything is read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/dos_file.h"

namespace zpm {

enum class DeliveryRefusal {
  kNone,
  kMissing,
  kLink,        // a symbolic link: it could point at any file of this system
  kNotRegular,  // a directory, a pipe, a device
  kTooLarge,
  kUnreadable,
};

struct DeliveryFile {
  DosFile file;  // open for reading, at its start; closed when refused
  int64_t size = 0;
  DeliveryRefusal refusal = DeliveryRefusal::kNone;
};

// Opens a delivered file for reading: without following a link in its last
// component (O_NOFOLLOW), without blocking on a pipe, and checked after the open
// (fstat), so that what is read is the regular file that was checked. A file above
// max_size is refused before a byte of it is read.
DeliveryFile OpenDeliveryFile(std::string_view dos_name, int64_t max_size);

// Why a delivery was refused, as a message continues "'NAME' is refused: ...".
std::string DeliveryRefusalText(DeliveryRefusal refusal, int64_t max_size);

}  // namespace zpm
