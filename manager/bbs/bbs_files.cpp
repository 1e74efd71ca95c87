#include "manager/bbs/bbs_files.h"

#include <algorithm>

#include "manager/bbs/bbs_records.h"
#include "platform/run_time_error.h"

namespace zpm {
namespace {

constexpr int kInputError = 100;
// More than any BBS writes; a larger file is read only this far.
constexpr int64_t kMaxFileBytes = int64_t{1} << 22;

// Reads count bytes at offset; fewer at the end of the file.
std::vector<uint8_t> ReadBlock(DosFile& file, int64_t offset, size_t count) {
  std::vector<uint8_t> data(count);
  int64_t got = file.ReadAt(offset, data.data(), data.size());
  if (got < 0) throw RunTimeError(kInputError);
  data.resize(static_cast<size_t>(got));
  return data;
}

// Every whole record of the file, a trailing part ignored.
std::vector<FieldRecord> WholeRecords(DosFile& file, size_t record_size) {
  int64_t size = std::min(file.Size(), kMaxFileBytes);
  std::vector<uint8_t> data = ReadBlock(file, 0, size > 0 ? static_cast<size_t>(size) : 0);
  std::vector<FieldRecord> records;
  for (size_t at = 0; at + record_size <= data.size(); at += record_size) {
    records.emplace_back(
        ByteRecord(record_size, std::span<const uint8_t>(data).subspan(at, record_size)));
  }
  return records;
}

std::string Directory(std::string_view directory, std::string_view name) {
  return std::string(directory) + std::string(name);
}

FieldRecord RecordOf(const std::vector<uint8_t>& bytes, size_t size) {
  return FieldRecord(ByteRecord(size, bytes));
}

}  // namespace

DosFile OpenShared(std::string_view dos_name, Access access, int* error) {
  return OpenWithRetries(dos_name, access, Share::kDenyNone, WhenNotFound::kKeepTrying, error);
}

std::optional<std::vector<UsersOnlineRecord>> ReadUsersOnline(std::string_view directory) {
  DosFile file = OpenShared(Directory(directory, kUsersOnlineFileName), Access::kRead);
  if (!file.is_open()) return std::nullopt;
  std::vector<UsersOnlineRecord> records;
  for (FieldRecord& r : WholeRecords(file, kUsersOnlineRecordSize)) records.emplace_back(r.raw());
  return records;
}

std::optional<UsersOnlineRecord> FindUsersOnline(const std::vector<UsersOnlineRecord>& records,
                                                 int line, bool with_name) {
  for (const UsersOnlineRecord& r : records) {
    if (r.Get(useron_field::kLine) != line) continue;
    if (with_name && r.Get(useron_field::kUserName).empty()) continue;
    return r;
  }
  return std::nullopt;
}

std::optional<std::vector<FieldRecord>> ReadConcordNodes(std::string_view directory) {
  DosFile file = OpenShared(Directory(directory, kConcordNodesFileName), Access::kRead);
  if (!file.is_open()) return std::nullopt;
  return WholeRecords(file, kConcordNodeRecordSize);
}

std::optional<FieldRecord> ReadConcordNode(std::string_view directory, int line) {
  if (line < 1) return std::nullopt;
  DosFile file = OpenShared(Directory(directory, kConcordNodesFileName), Access::kRead);
  if (!file.is_open()) return std::nullopt;
  int64_t offset = static_cast<int64_t>(line - 1) * kConcordNodeRecordSize;
  std::vector<uint8_t> bytes = ReadBlock(file, offset, kConcordNodeRecordSize);
  if (bytes.size() < kConcordNodeRecordSize) return std::nullopt;
  return RecordOf(bytes, kConcordNodeRecordSize);
}

UsernetRead ReadUsernetLine(std::string_view file_name, int line) {
  UsernetRead result;
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return result;
  result.opened = true;
  FieldRecord header = RecordOf(ReadBlock(file, 0, kUsernetHeaderSize), kUsernetHeaderSize);
  if (header.Get(usernet_field::kVersion) != kUsernetVersion || line < 1) return result;
  result.right_version = true;
  size_t offset = UsernetRecordOffset(header.Get(usernet_field::kSlots), line);
  std::vector<uint8_t> bytes = ReadBlock(file, static_cast<int64_t>(offset), kUsernetRecordSize);
  if (bytes.size() == kUsernetRecordSize) result.record = RecordOf(bytes, kUsernetRecordSize);
  return result;
}

std::optional<FieldRecord> ReadLastRecord(std::string_view file_name, size_t record_size) {
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return std::nullopt;
  int64_t size = file.Size();
  if (size < static_cast<int64_t>(record_size)) return std::nullopt;
  std::vector<uint8_t> bytes =
      ReadBlock(file, size - static_cast<int64_t>(record_size), record_size);
  if (bytes.size() < record_size) return std::nullopt;
  return RecordOf(bytes, record_size);
}

std::optional<std::vector<FieldRecord>> ReadRecordFile(std::string_view file_name,
                                                       size_t record_size) {
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return std::nullopt;
  return WholeRecords(file, record_size);
}

std::optional<FieldRecord> FindRecord(std::string_view file_name, size_t header_size,
                                      size_t record_size,
                                      const std::function<bool(const FieldRecord&)>& match) {
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return std::nullopt;
  for (int64_t at = static_cast<int64_t>(header_size);; at += static_cast<int64_t>(record_size)) {
    std::vector<uint8_t> bytes = ReadBlock(file, at, record_size);
    if (bytes.size() < record_size) return std::nullopt;
    FieldRecord record = RecordOf(bytes, record_size);
    if (match(record)) return record;
  }
}

std::optional<std::string> ReadFirstBytes(std::string_view file_name, size_t count) {
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return std::nullopt;
  std::vector<uint8_t> bytes = ReadBlock(file, 0, count);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace zpm
