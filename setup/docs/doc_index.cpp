/*
 * Finds the sysop manual, cuts its text into lines and writes the binary index through which the
 * viewer reaches them. BuildDocIndex drives the work: FindDocument picks the file, DocIndexBytes
 * lays out the header and the records, and the result replaces the old index in one step. The page
 * counter and the marks for headings already seen run from line to line, so records must be built
 * in document order. Offsets are byte positions that hold only while the document is unchanged,
 * which its stamp and size in the header let a reader check.
 */
#include "setup/docs/doc_index.h"

#include "foundation/launch/program_search.h"
#include "foundation/text/number_texts.h"
#include "foundation/ui/help_line.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "platform/files/working_directory.h"
#include "platform/process/own_program.h"

#ifndef ZPM_SHARE_DIR
#define ZPM_SHARE_DIR "/usr/share/zpm"
#endif

namespace zpm {
namespace {

constexpr char kFormFeed = '\x0C';
constexpr char kEndOfText = '\x1A';
constexpr uint8_t kLongestLength = 255;

// The text split at its line ends (LF, with a CR before it dropped); a last
// line without an end counts too. Each entry is the line's offset and length.
struct TextLine {
  size_t offset;
  std::string_view text;
};

// Text from the first 1A byte on is left out; without one, find gives npos and substr keeps
// everything. For "ab\r\ncd" the entries are offset 0 with "ab" and offset 4 with "cd". The views
// point into the caller's text, which must outlive them.
std::vector<TextLine> SplitLines(std::string_view text) {
  text = text.substr(0, text.find(kEndOfText));
  std::vector<TextLine> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(start, next - start);
    if (line.ends_with('\n')) line.remove_suffix(1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back({start, line});
    start = next;
  }
  return lines;
}

// The later heading of a pair is the section itself; the first is its line in
// the table of contents.
std::optional<DocSection> HeadingOf(std::string_view line, std::array<bool, 22>& seen) {
  const std::array<DocHeading, 22>& headings = DocHeadings();
  for (size_t i = 0; i < headings.size(); ++i) {
    // Each heading text ends in a space, so the one for 4.4 cannot match a line that starts with
    // 4.4.1; the leading spaces must match too.
    if (!line.starts_with(headings[i].text)) continue;
    if (seen[i]) return headings[i].section;
    seen[i] = true;
    return std::nullopt;
  }
  return std::nullopt;
}

void PutRecord(ByteView record, const TextLine& line, size_t number, int page,
               std::optional<DocSection> section) {
  if (section) {
    record.SetU8(doc_line::kSection, section->first);
    record.SetU8(doc_line::kSection + 1, section->second);
    record.SetU8(doc_line::kSection + 2, section->third);
  }
  record.SetU32(doc_line::kOffset, static_cast<uint32_t>(line.offset));
  // A 70-character line is stored as 72, with room for its CR LF; one of 300 is stored as 255, the
  // most a byte holds, so the viewer gets only its first 255 bytes.
  size_t length = std::min<size_t>(line.text.size() + 2, kLongestLength);
  record.SetU8(doc_line::kLength, static_cast<uint8_t>(length));
  record.SetU16(doc_line::kLineNumber, static_cast<uint16_t>(number));
  // Before the first page break the counter is still -1, which is stored as 0.
  record.SetU16(doc_line::kPage, static_cast<uint16_t>(page > 0 ? page : 0));
}

std::string AbsoluteDirectory(std::string_view dos_directory) {
  std::string host = AbsoluteHostPath(dos_directory);
  if (!host.ends_with('/')) host += '/';
  return host;
}

}  // namespace

// A heading's place in this array is also its place in HeadingOf's seen marks, so both sizes must
// change together.
const std::array<DocHeading, 22>& DocHeadings() {
  static const std::array<DocHeading, 22> headings = {{
      {"          4.4 ", {4, 4, 0}},       {"              4.4.1 ", {4, 4, 1}},
      {"              4.4.2 ", {4, 4, 2}}, {"              4.4.3 ", {4, 4, 3}},
      {"              4.4.4 ", {4, 4, 4}}, {"              4.4.5 ", {4, 4, 5}},
      {"              4.4.6 ", {4, 4, 6}}, {"              4.4.7 ", {4, 4, 7}},
      {"          4.5 ", {4, 5, 0}},       {"              4.5.1 ", {4, 5, 1}},
      {"              4.5.2 ", {4, 5, 2}}, {"              4.5.3 ", {4, 5, 3}},
      {"              4.5.4 ", {4, 5, 4}}, {"              4.5.5 ", {4, 5, 5}},
      {"              4.5.6 ", {4, 5, 6}}, {"              4.5.7 ", {4, 5, 7}},
      {"              4.5.8 ", {4, 5, 8}}, {"          4.6 ", {4, 6, 0}},
      {"          4.7 ", {4, 7, 0}},       {"          4.8 ", {4, 8, 0}},
      {"          4.9 ", {4, 9, 0}},       {"          4.10 ", {4, 10, 0}},
  }};
  return headings;
}

// Takes the text up to each dot in turn: "4.10" gives 4, 10, 0. A part above 255 counts as 0, and
// anything after the third part is ignored.
DocSection ParseSection(std::string_view text) {
  std::array<uint8_t, 3> numbers{};
  for (size_t i = 0; i < numbers.size() && !text.empty(); ++i) {
    size_t dot = text.find('.');
    std::optional<int64_t> value = ReadNumber(text.substr(0, dot));
    if (value && *value >= 0 && *value <= 255) numbers[i] = static_cast<uint8_t>(*value);
    text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  }
  return {numbers[0], numbers[1], numbers[2]};
}

std::vector<std::string> DocumentDirectories(const std::string& home) {
  std::vector<std::string> directories = {AbsoluteDirectory(CurrentDirectory())};
  if (!home.empty()) directories.push_back(AbsoluteDirectory(home));
  std::string program = OwnProgramDirectory();
  if (!program.empty()) directories.push_back(program);
  directories.push_back(AbsoluteDirectory(ZPM_SHARE_DIR));
  return directories;
}

std::optional<FoundDocument> FindDocument(const std::string& home) {
  for (const std::string& directory : DocumentDirectories(home)) {
    std::optional<FoundFile> found =
        FindFirst(directory + std::string(kDocumentName), attr::kNormal);
    // A path of more than 128 bytes would not fit the header's name field, so the search goes on
    // in the next directory.
    if (!found || found->host_path.size() > kDocNameSize) continue;
    return FoundDocument{found->host_path, found->stamp, static_cast<uint32_t>(found->size)};
  }
  return std::nullopt;
}

std::vector<uint8_t> DocIndexBytes(const FoundDocument& document, std::string_view text) {
  std::vector<TextLine> lines = SplitLines(text);
  ByteRecord index(kDocHeaderSize + kDocLineRecordSize * lines.size());
  ByteView bytes = index.view();
  // The explicit length keeps the zero byte, at which a plain literal would end.
  bytes.SetChars(doc_header::kSignature, 5, std::string_view("VKS1\0", 5));
  bytes.SetChars(doc_header::kVersion, 5, "1.00.");
  bytes.SetChars(doc_header::kDocument, kDocNameSize, document.name);
  bytes.SetU32(doc_header::kStamp, document.stamp);
  bytes.SetU32(doc_header::kSize, document.size);
  int page = -1;
  std::array<bool, 22> seen{};
  for (size_t n = 0; n < lines.size(); ++n) {
    // Raised before the record is written, so the page break line itself carries the new page's
    // number; the viewer's GoToPage looks for that line. The first break gives 0 and the second 1.
    if (lines[n].text.size() == 1 && lines[n].text[0] == kFormFeed) ++page;
    ByteView record = bytes.Sub(kDocHeaderSize + kDocLineRecordSize * n, kDocLineRecordSize);
    PutRecord(record, lines[n], n + 1, page, HeadingOf(lines[n].text, seen));
  }
  bytes.SetI32(doc_header::kLines, static_cast<int32_t>(lines.size()));
  // Fewer than two page breaks leave the counter below 1: no pages to go to.
  bytes.SetU16(doc_header::kPages, static_cast<uint16_t>(page > 1 ? page - 1 : 0));
  return index.raw();
}

bool BuildDocIndex(Screen& screen, const std::string& home) {
  HelpLine(screen, "Creating a new index file, please wait...");
  // Sent now, so that the note is on the screen while the document is read and indexed.
  screen.renderer().Present(screen.buffer());
  // The names are simply joined, so home must already end with its separator.
  std::string index_name = home + std::string(kDocIndexName);
  std::optional<FoundDocument> document = FindDocument(home);
  std::optional<std::vector<uint8_t>> text;
  if (document) text = ReadFileBytes(document->name, document->size);
  if (!text) {
    // An index left from an earlier build would describe a document that can no longer be read.
    RemoveFile(HostPath(index_name));
    return false;
  }
  std::string_view chars(reinterpret_cast<const char*>(text->data()), text->size());
  return ReplaceFileAtomically(index_name, DocIndexBytes(*document, chars));
}

}  // namespace zpm
