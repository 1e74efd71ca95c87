/*
 * Walks the users-online file record by record until the wanted line turns up, blanks its texts
 * and writes the record back at the same offset.
 */
#include "tools/zpmdemo/users_online_clear.h"

#include "foundation/records/users_online_record.h"
#include "platform/files/dos_file.h"

namespace zpm::demo {
bool ClearUsersOnlineLine(std::string_view dos_name, int line) {
  DosFile file =
      OpenWithRetries(dos_name, Access::kReadWrite, Share::kExclusive, WhenNotFound::kKeepTrying);
  if (!file.is_open()) return false;
  std::vector<uint8_t> raw(kUsersOnlineRecordSize);
  for (int64_t at = 0;; at += static_cast<int64_t>(kUsersOnlineRecordSize)) {
    // This is also the loop's way out: a short read, at the end of the file or on an error,
    // returns false.
    if (file.ReadAt(at, raw.data(), raw.size()) != static_cast<int64_t>(raw.size())) return false;
    UsersOnlineRecord record(raw);
    if (record.Get(useron_field::kLine) != line) continue;
    record.Set(useron_field::kUserName, "");
    record.Set(useron_field::kHandle, "");
    record.Set(useron_field::kLocation, "");
    return file.WriteAt(at, record.raw().data(), record.raw().size()) ==
           static_cast<int64_t>(record.raw().size());
  }
}

}  // namespace zpm::demo
