#include "utilities/linemark/users_online_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "platform/files/dos_file.h"

namespace zpm {
namespace {

constexpr int64_t kRecordSize = static_cast<int64_t>(kUsersOnlineRecordSize);

// Opens or creates the file with exclusive sharing. Another run holds the lock only
// for a moment, so a lock conflict is waited out in short blocking sleeps; any other
// failure ends at once.
DosFile OpenExclusively(std::string_view dos_name, Clock& clock) {
  for (int attempt = 1;; ++attempt) {
    int error = 0;
    DosFile file = DosFile::OpenOrCreate(dos_name, Share::kExclusive, &error);
    if (file.is_open() || error != dos_error::kSharingViolation ||
        attempt >= kUsersOnlineLockAttempts) {
      return file;
    }
    clock.Sleep(kUsersOnlineLockWaitMs);
  }
}

// Zeroes every whole record of `line` outside the slot at keep_offset; false on an
// I/O error.
bool ClearOtherEntries(DosFile& file, int64_t size, uint8_t line, int64_t keep_offset) {
  static const std::array<uint8_t, kUsersOnlineRecordSize> kZeros{};
  std::array<uint8_t, kUsersOnlineRecordSize> buffer{};
  for (int64_t offset = 0; offset + kRecordSize <= size; offset += kRecordSize) {
    if (offset == keep_offset) continue;
    if (file.ReadAt(offset, buffer.data(), buffer.size()) != kRecordSize) return false;
    if (UsersOnlineRecord(buffer).Get(useron_field::kLine) != line) continue;
    if (file.WriteAt(offset, kZeros.data(), kZeros.size()) != kRecordSize) return false;
  }
  return true;
}

// Writes the record at slot_offset, preceded by the zero bytes that bring a shorter
// file up to the slot. A failed write that grew the file is taken back.
bool WriteSlot(DosFile& file, int64_t size, int64_t slot_offset, const UsersOnlineRecord& record) {
  int64_t start = std::min(size, slot_offset);
  std::vector<uint8_t> data(static_cast<size_t>(slot_offset - start), 0);
  data.insert(data.end(), record.raw().begin(), record.raw().end());
  if (file.WriteAt(start, data.data(), data.size()) == static_cast<int64_t>(data.size())) {
    return true;
  }
  if (size < slot_offset + kRecordSize) file.Truncate(size);
  return false;
}

}  // namespace

UsersOnlineWrite WriteUsersOnlineEntry(std::string_view dos_name, const UsersOnlineRecord& record,
                                       Clock& clock) {
  DosFile file = OpenExclusively(dos_name, clock);
  if (!file.is_open()) return UsersOnlineWrite::kCannotCreate;
  uint8_t line = record.Get(useron_field::kLine);
  int64_t slot_offset = (static_cast<int64_t>(line) - 1) * kRecordSize;
  int64_t size = file.Size();
  // The own slot first: when that fails (the file cannot grow) nothing has changed;
  // only then are the line's entries elsewhere cleared.
  if (line == 0 || size < 0 || !WriteSlot(file, size, slot_offset, record) ||
      !ClearOtherEntries(file, size, line, slot_offset)) {
    file.Close();
    return UsersOnlineWrite::kCannotWrite;
  }
  return file.Close() ? UsersOnlineWrite::kWritten : UsersOnlineWrite::kCannotClose;
}

}  // namespace zpm
