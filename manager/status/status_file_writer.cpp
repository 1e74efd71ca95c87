#include "manager/status/status_file_writer.h"

#include <cstdint>
#include <span>

#include "platform/files/dos_file.h"

namespace zpm {

bool StatusFileWriter::Write(const std::string& text) {
  if (any_written_ && text == written_) return true;
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  // Rewritten every poll while something changes: the disk is not waited for.
  if (!ReplaceFileUnsynced(file_name_, bytes)) return false;
  written_ = text;
  any_written_ = true;
  ++writes_;
  return true;
}

}  // namespace zpm
