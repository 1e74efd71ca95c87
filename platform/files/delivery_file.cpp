/*
 * Opens the file once and judges the open descriptor rather than the name, so the file that was
 * checked is the one later read. A refusal comes back with the file closed and a reason, which
 * DeliveryRefusalText puts into words.
 */
#include "platform/files/delivery_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files/dos_path.h"

namespace zpm {

DeliveryFile OpenDeliveryFile(std::string_view dos_name, int64_t max_size) {
  DeliveryFile delivery;
  int error = 0;
  // Without O_NONBLOCK, opening a pipe that has no writer would hang before its type could be
  // checked.
  delivery.file =
      DosFile::OpenHost(AT_FDCWD, HostPath(dos_name), {}, O_RDONLY | O_NOFOLLOW | O_NONBLOCK,
                        Share::kDenyNone, &error, DosFile::Takes::kStream);
  struct stat st {};
  if (!delivery.file.is_open()) {
    struct stat link {};
    // The open has already failed; this look at the name only picks the reason to report.
    bool named = lstat(HostPath(dos_name).c_str(), &link) == 0;
    delivery.refusal = named && S_ISLNK(link.st_mode)    ? DeliveryRefusal::kLink
                       : named && !S_ISREG(link.st_mode) ? DeliveryRefusal::kNotRegular
                       : error == dos_error::kFileNotFound || error == dos_error::kPathNotFound
                           ? DeliveryRefusal::kMissing
                           : DeliveryRefusal::kUnreadable;
  } else if (fstat(delivery.file.fd(), &st) != 0) {
    delivery.refusal = DeliveryRefusal::kUnreadable;
  } else if (!S_ISREG(st.st_mode)) {
    delivery.refusal = DeliveryRefusal::kNotRegular;
  } else if (st.st_size > max_size) {
    // A file of exactly max_size bytes is accepted.
    delivery.refusal = DeliveryRefusal::kTooLarge;
  } else {
    // Reads block as usual from here on.
    int flags = fcntl(delivery.file.fd(), F_GETFL);
    if (flags >= 0) fcntl(delivery.file.fd(), F_SETFL, flags & ~O_NONBLOCK);
    delivery.size = static_cast<int64_t>(st.st_size);
    return delivery;
  }
  // A file that is too large still reports its real size; after a failed open st is zeroed, so the
  // size is 0.
  delivery.size = static_cast<int64_t>(st.st_size);
  delivery.file.Close();
  return delivery;
}

std::string DeliveryRefusalText(DeliveryRefusal refusal, int64_t max_size) {
  switch (refusal) {
    case DeliveryRefusal::kNone: return {};
    case DeliveryRefusal::kMissing: return "it does not exist";
    case DeliveryRefusal::kLink: return "it is a symbolic link, not a delivered file";
    case DeliveryRefusal::kNotRegular: return "it is not a regular file";
    case DeliveryRefusal::kTooLarge:
      return "it is larger than " + std::to_string(max_size) + " bytes";
    // Shares the final return, which also covers a value outside the enum.
    case DeliveryRefusal::kUnreadable: break;
  }
  return "it cannot be read";
}

}  // namespace zpm
