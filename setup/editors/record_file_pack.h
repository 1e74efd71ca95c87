// Packing of the record files the setup program edits (EVENT.MGR, NODELIST.MGR):
// the records whose first byte is 1, the deletion mark, are removed.
#pragma once

#include <cstddef>
#include <string_view>

namespace zpm {

inline constexpr size_t kMaxPackedRecordSize = 10240;

// Rewrites the file without its marked records, keeping the others in their order.
// A short last record goes too: no reader of these files sees it as a record, and
// padding it would make one of it. The packed
// file replaces the old one through a temporary file and a rename, so an interrupted
// pack leaves the old file whole. False, with the file untouched, when it cannot be
// read, holds less than one record, or the packed file cannot be written.
bool PackRecordFile(std::string_view file_name, size_t record_size);

}  // namespace zpm
