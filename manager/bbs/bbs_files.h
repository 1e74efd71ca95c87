// Reading the BBS's own files. The BBS writes them while we read, so each is opened
// with shared access (an open that fails is retried at once, 20 attempts in all),
// read in whole records and closed again. A file that cannot be opened gives no
// value; a read error after the open is a run-time error.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/field_record.h"
#include "foundation/records/users_online_record.h"
#include "manager/state/bbs_file_copies.h"
#include "platform/files/dos_file.h"

namespace zpm {

// More than any BBS writes: a larger file is read only this far (a sparse 2 GiB file
// costs what 4 MB cost).
inline constexpr int64_t kMaxBbsFileBytes = int64_t{1} << 22;

// Opens an existing file without denying others anything, retrying at once.
DosFile OpenShared(std::string_view dos_name, Access access, int* error = nullptr);

// The file from its start, at most kMaxBbsFileBytes; a read error is a run-time error.
std::vector<uint8_t> WholeFile(DosFile& file);
// Every whole record of data, a trailing part ignored; record k at k * record_size.
std::vector<FieldRecord> WholeRecords(const std::vector<uint8_t>& data, size_t record_size);

// The whole file (at most 4 MB) from copies while its stamp proves the copy current,
// else read as every BBS file is and kept there; null when it cannot be opened.
const std::vector<uint8_t>* CurrentFileBytes(FileCopies& copies, std::string_view dos_name);

// The readers below take the copies of the files they read every pass; without
// them (null) they read the file.

// Every whole record of USERON.BBS in directory, in file order.
std::optional<std::vector<UsersOnlineRecord>> ReadUsersOnline(std::string_view directory,
                                                              FileCopies* copies = nullptr);

// The first record of the line, or the first one of the line with a user name.
std::optional<UsersOnlineRecord> FindUsersOnline(const std::vector<UsersOnlineRecord>& records,
                                                 int line, bool with_name = false);

// Every whole record of Concord's NODES.DAT in directory; record k - 1 is line k.
std::optional<std::vector<FieldRecord>> ReadConcordNodes(std::string_view directory);

// The line's whole NODES.DAT record.
std::optional<FieldRecord> ReadConcordNode(std::string_view directory, int line,
                                           FileCopies* copies = nullptr);

// PCBoard's USERNET: the line's record, when the file is of version 150 and holds it.
struct UsernetRead {
  bool opened = false;
  bool right_version = false;
  std::optional<FieldRecord> record;
};
UsernetRead ReadUsernetLine(std::string_view file_name, int line, FileCopies* copies = nullptr);

// The last record of a file of records of record_size bytes; no value when the file
// cannot be opened or is shorter than one record.
std::optional<FieldRecord> ReadLastRecord(std::string_view file_name, size_t record_size,
                                          FileCopies* copies = nullptr);

// Every whole record of a file of records of record_size bytes, a trailing part
// ignored; no value when the file cannot be opened.
std::optional<std::vector<FieldRecord>> ReadRecordFile(std::string_view file_name,
                                                       size_t record_size);

// The first whole record after header_size bytes for which match holds, reading one
// record at a time; no value when the file cannot be opened or no record matches.
std::optional<FieldRecord> FindRecord(std::string_view file_name, size_t header_size,
                                      size_t record_size,
                                      const std::function<bool(const FieldRecord&)>& match);

// Up to count bytes from the start of a file.
std::optional<std::string> ReadFirstBytes(std::string_view file_name, size_t count);

}  // namespace zpm
