#include "tools/zpmdemo/history_append.h"

#include <algorithm>

#include "platform/files/dos_file.h"

namespace zpm::demo {

bool AppendHistoryRecord(const std::string& mailer_directory, HistoryKind kind, int task,
                         const HistoryRecord& record) {
  DosFile file =
      DosFile::OpenOrCreate(mailer_directory + HistoryFileName(kind, task), Share::kExclusive);
  if (!file.is_open()) return false;
  int64_t size = file.Size();
  if (size < 0) return false;
  const auto record_size = static_cast<int64_t>(kHistoryRecordSize);
  // The file's first record is not an entry: a new file starts with an empty one.
  int64_t end = std::max(size - size % record_size, record_size);
  bool written = true;
  if (size < record_size) {
    HistoryRecord first;
    written = file.WriteAt(0, first.raw().data(), first.size()) == record_size;
  }
  written = written && file.WriteAt(end, record.raw().data(), record.size()) == record_size;
  return file.Close() && written;
}

}  // namespace zpm::demo
