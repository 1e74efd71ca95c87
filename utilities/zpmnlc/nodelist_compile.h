// Compiles a raw FidoNet nodelist, kept as distributed, and an optional pointlist into
// the index files of the nodelist directory: NODELIST.BLX and USERLIST.BLX point at
// the entry texts in NODELIST.<ext>, the points' lines go to BLPOINT.PVT.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "foundation/nodelist/nodelist_switch.h"
#include "platform/files/dos_file.h"
#include "utilities/zpmnlc/nodelist_crc.h"
#include "utilities/zpmnlc/nodelist_lines.h"
#include "utilities/zpmnlc/nodelist_writer.h"
#include "utilities/zpmnlc/text_line_reader.h"

namespace zpm {

// Why a raw nodelist of size bytes cannot be indexed (the data reference reaches only
// its first 16 MB); empty when it can.
std::string TooLargeToIndex(std::string_view shown, int64_t size);

class NodelistCompiler {
 public:
  explicit NodelistCompiler(std::ostream& out) : out_(out) {}

  // Indexes every entry of the raw nodelist in file (its offsets are kept, so the
  // file may still lie under a temporary name). False with *error when it cannot be
  // indexed: unreadable, above 16 MB, a CRC that does not match, no entries.
  // shown names the file in messages.
  bool ReadNodelist(std::string_view file, std::string_view shown, std::string* error);
  // Adds the points of a pointlist (Boss and Point lines); other lines are skipped.
  bool ReadPointlist(std::string_view file, std::string_view shown, std::string* error);
  // Writes BLPOINT.PVT (when its text changed), USERLIST.BLX and NODELIST.BLX into
  // the switch, which puts them in place after the files given to it before.
  bool Stage(NodelistSwitch& into, std::string_view extension, std::string* error);

  uint32_t entries() const { return entries_; }
  uint32_t points() const { return points_; }

 private:
  void Warn(uint32_t line, std::string_view file, const std::string& text);
  // True with *entry set for a line that can be indexed; false for other lines (with a
  // warning when they are not comments).
  bool IndexableEntry(const TextLineReader::Line& line, std::string_view shown,
                      NodelistStructure& structure, NodelistStructure::Result* entry);
  // Indexes the lines of an opened nodelist and parses its first line into *header
  // (none for an empty file); false on a read error.
  bool IndexNodelistLines(DosFile& text, std::string_view shown,
                          std::optional<NodelistHeader>* header);
  void ReportRepeats();

  std::ostream& out_;
  NodelistIndexBuilder builder_;
  std::string point_text_;
  std::string pointlist_name_;
  uint32_t entries_ = 0;
  uint32_t points_ = 0;
  uint32_t warnings_ = 0;
};

}  // namespace zpm
