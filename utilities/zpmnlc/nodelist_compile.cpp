/*
 * Turns a raw nodelist and a pointlist into index entries that refer to places in the text.
 * ReadNodelist and ReadPointlist pass their lines through IndexableEntry, then add an address and
 * a name with the same reference to builder_. Nodelist references lead into the nodelist file
 * itself, point references into point_text_, which is built up in memory. Stage comes last: it
 * reports repeated addresses, corrects the counts and hands the results to the switch. One warning
 * count runs through all these steps.
 */
#include "utilities/zpmnlc/nodelist_compile.h"

#include <optional>

#include "foundation/nodelist/nodelist_format.h"
#include "foundation/text/visible_text.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "utilities/zpmnlc/nodelist_crc.h"
#include "utilities/zpmnlc/nodelist_lines.h"
#include "utilities/zpmnlc/side_by_side.h"
#include "utilities/zpmnlc/text_line_reader.h"

namespace zpm {
namespace {

constexpr uint32_t kShownWarnings = 25;
constexpr uint32_t kPointLineFlag = 0x80000000;  // numbers of pointlist lines

bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

DosFile OpenText(std::string_view file, std::string* error) {
  int code = 0;
  DosFile opened = DosFile::Open(file, Access::kRead, Share::kDenyWrite, &code);
  if (!opened.is_open()) {
    Fail(error, "Unable to open " + Quoted(file) + " (error " + std::to_string(code) + ")");
  }
  return opened;
}

}  // namespace

std::string TooLargeToIndex(std::string_view shown, int64_t size) {
  if (size <= static_cast<int64_t>(kMaxDataPlace)) return {};
  return Quoted(shown) + " holds " + std::to_string(size) +
         " bytes: the index reaches only the first 16 MB (16777215 bytes) of a nodelist, so it "
         "cannot be compiled";
}

bool NodelistCompiler::IndexableEntry(const TextLineReader::Line& line, std::string_view shown,
                                      NodelistStructure& structure,
                                      NodelistStructure::Result* entry) {
  if (line.overlong) {
    Warn(line.number, shown, "longer than 1024 characters, not indexed");
    return false;
  }
  // One structure serves all lines of a file, because a nodelist line gives only its own number
  // and takes its zone and net from lines before it.
  structure.Read(line.text, entry);
  if (!entry->entry) return false;
  if (!entry->address) {
    Warn(line.number, shown, entry->problem + ", not indexed");
    return false;
  }
  return true;
}

void NodelistCompiler::Warn(uint32_t line, std::string_view file, const std::string& text) {
  // Warnings past the limit are still counted: with 30 in all, 25 are printed and Stage reports 5
  // more.
  if (++warnings_ <= kShownWarnings) {
    out_ << "  " << VisibleText(file) << ", line " << line << ": " << text << "\n";
  }
}

bool NodelistCompiler::ReadNodelist(std::string_view file, std::string_view shown,
                                    std::string* error) {
  DosFile text = OpenText(file, error);
  if (!text.is_open()) return false;
  int64_t size = text.Size();
  if (std::string problem = TooLargeToIndex(shown, size); !problem.empty()) {
    return Fail(error, problem);
  }
  // A rough guess at the number of entries: 4800000 bytes reserve room for 100000.
  builder_.Reserve(static_cast<size_t>(size / 48));
  // The CRC takes every byte once more: a thread of its own reads them beside the
  // parse, from the page cache.
  std::optional<uint16_t> text_crc;
  std::optional<NodelistHeader> header;
  bool read = false;
  // The two tasks write separate variables: the first sets only text_crc, the second everything
  // else. The entries are in builder_ before the CRC is compared, so a compiler whose ReadNodelist
  // failed must not go on to Stage.
  RunSideBySide([&] { text_crc = NodelistFileCrc(file); },
                [&] { read = IndexNodelistLines(text, shown, &header); });
  if (!header) return Fail(error, Quoted(shown) + " is empty");
  // A missing text CRC matters only when the first line gives one to compare.
  if (!read || (header->crc && !text_crc)) return Fail(error, "Unable to read " + Quoted(shown));
  if (!header->crc) {
    out_ << "  " << VisibleText(shown) << ": no CRC in its first line, not checked\n";
  } else if (*header->crc != *text_crc) {
    return Fail(error, Quoted(shown) + " fails its CRC check (its first line says " +
                           std::to_string(*header->crc) + ", the text gives " +
                           std::to_string(*text_crc) + "): not compiled");
  }
  if (entries_ == 0) return Fail(error, Quoted(shown) + " holds no nodelist entries");
  return true;
}

bool NodelistCompiler::IndexNodelistLines(DosFile& text, std::string_view shown,
                                          std::optional<NodelistHeader>* header) {
  TextLineReader reader(text);
  TextLineReader::Line line;
  if (!reader.Next(line)) return !reader.read_error();
  *header = ParseNodelistHeader(line.text);
  NodelistStructure structure;
  // The first line is a comment in a distributed nodelist, but a private list may
  // start with its first entry.
  bool first = true;
  NodelistStructure::Result entry;
  while (first || reader.Next(line)) {
    first = false;
    if (!IndexableEntry(line, shown, structure, &entry)) continue;
    // The reference is the file offset of the entry's text, not of its line: a line at offset 1000
    // whose text starts 4 bytes in gives place 1004. The size check in ReadNodelist keeps it in
    // reach.
    uint32_t reference = DataReference(kSelectorNodelist,
                                       static_cast<uint32_t>(line.offset + entry.line.text_offset));
    builder_.AddAddress(*entry.address, reference, line.number);
    builder_.AddName(entry.line.sysop, reference);
    ++entries_;
  }
  return !reader.read_error();
}

bool NodelistCompiler::ReadPointlist(std::string_view file, std::string_view shown,
                                     std::string* error) {
  DosFile text = OpenText(file, error);
  if (!text.is_open()) return false;
  pointlist_name_ = shown;
  TextLineReader reader(text);
  TextLineReader::Line line;
  NodelistStructure structure;
  NodelistStructure::Result entry;
  while (reader.Next(line)) {
    if (!IndexableEntry(line, shown, structure, &entry)) continue;
    // Skipped only after IndexableEntry, so that structure has seen the boss line to which the
    // points after it belong.
    if (entry.address->point == 0) continue;  // the bosses are in the nodelist
    // Each point is rewritten as "Point,N," and the rest of its line. The reference is taken after
    // that prefix, so a first point numbered 7 gets place 8; the size check covers where the text
    // starts, not where it ends.
    point_text_ += "Point," + std::to_string(entry.line.number) + ",";
    if (point_text_.size() > kMaxDataPlace) {
      return Fail(error, Quoted(shown) + " gives more than 16 MB of points");
    }
    uint32_t reference =
        DataReference(kSelectorPointList, static_cast<uint32_t>(point_text_.size()));
    point_text_ += line.text.substr(entry.line.text_offset);
    point_text_ += "\r\n";
    builder_.AddAddress(*entry.address, reference, kPointLineFlag | line.number);
    builder_.AddName(entry.line.sysop, reference);
    ++points_;
  }
  if (reader.read_error()) return Fail(error, "Unable to read " + Quoted(shown));
  return true;
}

void NodelistCompiler::ReportRepeats() {
  auto where = [&](uint32_t number) {
    return (number & kPointLineFlag) != 0
               ? VisibleText(pointlist_name_) + " line " + std::to_string(number & ~kPointLineFlag)
               : "line " + std::to_string(number);
  };
  // Repeated addresses were counted when they were added, so the dropped ones are taken off here
  // and the counts are final only after Stage. Past the warning limit the loop goes on, because
  // the counts still need correcting.
  for (const NodelistIndexBuilder::Repeat& repeat : builder_.Finish()) {
    (repeat.dropped & kPointLineFlag) != 0 ? --points_ : --entries_;
    if (++warnings_ > kShownWarnings) continue;
    out_ << "  " << AddressText(repeat.address) << " is listed twice: " << where(repeat.kept)
         << " is indexed, " << where(repeat.dropped) << " is not\n";
  }
}

bool NodelistCompiler::Stage(NodelistSwitch& into, std::string_view extension, std::string* error) {
  ReportRepeats();
  if (warnings_ > kShownWarnings) {
    out_ << "  ... and " << (warnings_ - kShownWarnings) << " more lines not indexed\n";
  }
  if (!point_text_.empty()) {
    std::string path = NodelistFilePath(into.directory(), "BLPOINT.PVT");
    // One byte more than the new text is enough to tell a longer old file from an equal one.
    // Without any points this block is skipped and an existing BLPOINT.PVT stays as it is.
    std::optional<std::vector<uint8_t>> old = ReadFileBytes(path, point_text_.size() + 1);
    bool same = old && old->size() == point_text_.size() &&
                std::equal(old->begin(), old->end(), point_text_.begin());
    const auto* bytes = reinterpret_cast<const uint8_t*>(point_text_.data());
    if (!same && !into.Stage("BLPOINT.PVT", {bytes, point_text_.size()}, error)) return false;
  }
  return builder_.Stage(into, extension, kMaxIndexItems, error);
}

}  // namespace zpm
