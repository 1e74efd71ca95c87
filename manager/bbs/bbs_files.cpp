/*
 * Reads fixed-size records out of the BBS's data files along two paths: through a FileCopies cache
 * checked by change stamp, or straight from a file opened for the one call. Both paths deliver
 * blocks of bytes that come back short at the end of the data, so readers compare the length with
 * the record size to tell a missing record from a whole one. An open that fails turns into an
 * empty result, while a failed read throws. Where a reader takes the cache, CurrentFileBytes
 * decides whether the kept bytes still serve; the pointer it returns belongs to the cache entry,
 * so the bytes are used or copied before the next lookup.
 */
#include "manager/bbs/bbs_files.h"

#include <algorithm>

#include "manager/bbs/bbs_records.h"
#include "platform/files/dos_path.h"
#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

constexpr int kInputError = 100;
constexpr int64_t kMaxFileBytes = kMaxBbsFileBytes;

// Reads count bytes at offset; fewer at the end of the file.
std::vector<uint8_t> ReadBlock(DosFile& file, int64_t offset, size_t count) {
  std::vector<uint8_t> data(count);
  int64_t got = file.ReadAt(offset, data.data(), data.size());
  // A negative count means the read failed; it must be caught before the cast below, which would
  // turn it into a huge size.
  if (got < 0) throw RunTimeError(kInputError);
  data.resize(static_cast<size_t>(got));
  return data;
}

// Joins the two parts as they are, so directory must already end in its separator.
std::string Directory(std::string_view directory, std::string_view name) {
  return std::string(directory) + std::string(name);
}

FieldRecord RecordOf(const std::vector<uint8_t>& bytes, size_t size) {
  return FieldRecord(ByteRecord(size, bytes));
}

}  // namespace

std::vector<uint8_t> WholeFile(DosFile& file) {
  // Caps what is held in memory; a size of zero or less becomes an empty read instead of a huge
  // unsigned count.
  int64_t size = std::min(file.Size(), kMaxFileBytes);
  return ReadBlock(file, 0, size > 0 ? static_cast<size_t>(size) : 0);
}

std::vector<FieldRecord> WholeRecords(const std::vector<uint8_t>& data, size_t record_size) {
  std::vector<FieldRecord> records;
  // With 100-byte records, 250 bytes give records at 0 and 100; at 200 the test 300 <= 250 fails
  // and the last 50 bytes are left out. record_size must be above zero, since the loop advances by
  // it.
  for (size_t at = 0; at + record_size <= data.size(); at += record_size) {
    records.emplace_back(
        ByteRecord(record_size, std::span<const uint8_t>(data).subspan(at, record_size)));
  }
  return records;
}

namespace {

// count bytes at offset of bytes; fewer at the end.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t offset, size_t count) {
  // Without this test an offset past the end would put the start of the range behind its end.
  // Inside the data the count is clipped: offset 200, count 100 of 250 bytes gives 50.
  if (offset >= bytes.size()) return {};
  size_t end = std::min(bytes.size(), offset + count);
  return std::vector<uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                              bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

// The whole file: from the copies when given, else read now.
std::optional<std::vector<uint8_t>> FileBytes(std::string_view dos_name, FileCopies* copies) {
  if (copies) {
    const std::vector<uint8_t>* bytes = CurrentFileBytes(*copies, dos_name);
    if (!bytes) return std::nullopt;
    // Hands out a copy, so the result stays valid when the cache entry is later replaced.
    return *bytes;
  }
  DosFile file = OpenShared(dos_name, Access::kRead);
  if (!file.is_open()) return std::nullopt;
  return WholeFile(file);
}

}  // namespace

DosFile OpenShared(std::string_view dos_name, Access access, int* error) {
  // Deny-none sharing lets the BBS keep its own handle open and go on writing meanwhile.
  return OpenWithRetries(dos_name, access, Share::kDenyNone, WhenNotFound::kKeepTrying, error);
}

// Entries are keyed by the host path, so different DOS spellings that resolve to one host file
// share a copy. The pointer leads into the map entry; a later call for the same file may replace
// or erase it.
const std::vector<uint8_t>* CurrentFileBytes(FileCopies& copies, std::string_view dos_name) {
  std::optional<std::string> host = ExistingHostPath(dos_name);
  std::optional<ChangeStamp> stamp = host ? ChangeStampOf(*host) : std::nullopt;
  if (host) {
    auto it = copies.find(*host);
    if (it != copies.end() && StillCurrent(it->second.stamp, stamp)) return &it->second.bytes;
  }
  // The stamp was taken before the read: a change during it leaves one that differs.
  DosFile file = OpenShared(dos_name, Access::kRead);
  if (!file.is_open()) {
    // The stamp no longer matched and the file cannot be read, so the outdated bytes are dropped
    // rather than kept.
    if (host) copies.erase(*host);
    return nullptr;
  }
  // The file may have appeared between the path lookup and the open; HostPath then supplies the
  // key, and the entry carries no stamp.
  FileCopy& copy = copies[host.value_or(HostPath(dos_name))];
  // Stamp and bytes are replaced together. If WholeFile throws, the assignment does not happen and
  // an existing entry keeps its old stamp with its old bytes.
  copy = FileCopy{stamp, WholeFile(file)};
  return &copy.bytes;
}

std::optional<std::vector<UsersOnlineRecord>> ReadUsersOnline(std::string_view directory,
                                                              FileCopies* copies) {
  auto bytes = FileBytes(Directory(directory, kUsersOnlineFileName), copies);
  // No value means the file could not be opened; an empty file gives an empty vector instead.
  if (!bytes) return std::nullopt;
  std::vector<UsersOnlineRecord> records;
  for (FieldRecord& r : WholeRecords(*bytes, kUsersOnlineRecordSize)) {
    records.emplace_back(r.raw());
  }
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
  auto bytes = FileBytes(Directory(directory, kConcordNodesFileName), nullptr);
  if (!bytes) return std::nullopt;
  return WholeRecords(*bytes, kConcordNodeRecordSize);
}

std::optional<FieldRecord> ReadConcordNode(std::string_view directory, int line,
                                           FileCopies* copies) {
  // Lines count from 1; a line of 0 would wrap to a huge offset in the unsigned arithmetic below.
  if (line < 1) return std::nullopt;
  std::string name = Directory(directory, kConcordNodesFileName);
  size_t offset = static_cast<size_t>(line - 1) * kConcordNodeRecordSize;
  std::vector<uint8_t> bytes;
  if (copies) {
    const std::vector<uint8_t>* all = CurrentFileBytes(*copies, name);
    if (!all) return std::nullopt;
    bytes = Slice(*all, offset, kConcordNodeRecordSize);
  } else {
    DosFile file = OpenShared(name, Access::kRead);
    if (!file.is_open()) return std::nullopt;
    // Without copies just the one record is read, not the whole file.
    bytes = ReadBlock(file, static_cast<int64_t>(offset), kConcordNodeRecordSize);
  }
  // A short block means the file ends before this line's record does.
  if (bytes.size() < kConcordNodeRecordSize) return std::nullopt;
  return RecordOf(bytes, kConcordNodeRecordSize);
}

namespace {

// USERNET's header and the line's record, from a reader of (offset, count) blocks.
template <typename Read>
UsernetRead UsernetLineFrom(Read read, int line) {
  // The result fills in stages: opened at once, because callers get here only with data at hand,
  // then right_version, then record if a full one could be read.
  UsernetRead result;
  result.opened = true;
  FieldRecord header = RecordOf(read(0, kUsernetHeaderSize), kUsernetHeaderSize);
  if (header.Get(usernet_field::kVersion) != kUsernetVersion || line < 1) return result;
  result.right_version = true;
  // The header has to be read first: the position of a line's record depends on the slot count
  // stored there.
  size_t offset = UsernetRecordOffset(header.Get(usernet_field::kSlots), line);
  std::vector<uint8_t> bytes = read(offset, kUsernetRecordSize);
  if (bytes.size() == kUsernetRecordSize) result.record = RecordOf(bytes, kUsernetRecordSize);
  return result;
}

}  // namespace

UsernetRead ReadUsernetLine(std::string_view file_name, int line, FileCopies* copies) {
  if (copies) {
    const std::vector<uint8_t>* all = CurrentFileBytes(*copies, file_name);
    if (!all) return {};
    // Both sources are wrapped as the same block reader, so the header and version logic exists
    // once. The captures by reference hold because the reader is used only during this call.
    return UsernetLineFrom([&](size_t at, size_t count) { return Slice(*all, at, count); }, line);
  }
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return {};
  return UsernetLineFrom(
      [&](size_t at, size_t count) { return ReadBlock(file, static_cast<int64_t>(at), count); },
      line);
}

std::optional<FieldRecord> ReadLastRecord(std::string_view file_name, size_t record_size,
                                          FileCopies* copies) {
  if (copies) {
    const std::vector<uint8_t>* all = CurrentFileBytes(*copies, file_name);
    if (!all) return std::nullopt;
    // A file larger than a copy holds is read at its end below.
    if (static_cast<int64_t>(all->size()) < kMaxFileBytes) {
      if (all->size() < record_size) return std::nullopt;
      return RecordOf(Slice(*all, all->size() - record_size, record_size), record_size);
    }
  }
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return std::nullopt;
  int64_t size = file.Size();
  if (size < static_cast<int64_t>(record_size)) return std::nullopt;
  std::vector<uint8_t> bytes =
      ReadBlock(file, size - static_cast<int64_t>(record_size), record_size);
  // The file can shrink between taking its size and reading, which leaves a short block.
  if (bytes.size() < record_size) return std::nullopt;
  return RecordOf(bytes, record_size);
}

std::optional<std::vector<FieldRecord>> ReadRecordFile(std::string_view file_name,
                                                       size_t record_size) {
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return std::nullopt;
  return WholeRecords(WholeFile(file), record_size);
}

std::optional<FieldRecord> FindRecord(std::string_view file_name, size_t header_size,
                                      size_t record_size,
                                      const std::function<bool(const FieldRecord&)>& match) {
  DosFile file = OpenShared(file_name, Access::kRead);
  if (!file.is_open()) return std::nullopt;
  // Steps record by record after the header: with a 128-byte header and 64-byte records it reads
  // at 128, 192, 256. The loop ends at a match or at the first short block, and the size cap of
  // WholeFile does not apply here.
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
  // A file shorter than count gives a shorter string, so callers must not rely on the length.
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace zpm
