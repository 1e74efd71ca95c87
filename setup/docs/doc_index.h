// ZPM_DOC.IDX, the index of the sysop manual ZPMGR.DOC: a 160-byte header
// naming the document (with its time stamp and size) and one 12-byte record per
// document line with its offset, length, page and, for the 22 section headings,
// the section's numbers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui/screen.h"

namespace zpm {

inline constexpr std::string_view kDocumentName = "ZPMGR.DOC";
inline constexpr std::string_view kDocIndexName = "ZPM_DOC.IDX";
inline constexpr size_t kDocHeaderSize = 160;
inline constexpr size_t kDocLineRecordSize = 12;
inline constexpr size_t kDocNameSize = 128;

namespace doc_header {
inline constexpr size_t kSignature = 0;  // "VKS1" and a zero byte
inline constexpr size_t kVersion = 5;    // "1.00."
inline constexpr size_t kDocument = 10;  // the name as found, zero-padded
inline constexpr size_t kStamp = 138;    // DOS packed date and time
inline constexpr size_t kSize = 142;
inline constexpr size_t kLines = 146;  // signed
inline constexpr size_t kPages = 150;  // word
}  // namespace doc_header

namespace doc_line {
inline constexpr size_t kSection = 0;  // three bytes: first, second, third level
inline constexpr size_t kOffset = 3;
inline constexpr size_t kLength = 7;      // line length + 2 (CR LF)
inline constexpr size_t kLineNumber = 8;  // from 1, low 16 bits
inline constexpr size_t kPage = 10;
}  // namespace doc_line

// A section as the index knows it; 0, 0, 0 is the start of the document.
struct DocSection {
  uint8_t first = 0;
  uint8_t second = 0;
  uint8_t third = 0;
  bool operator==(const DocSection&) const = default;
};

struct DocHeading {
  std::string_view text;  // how a heading line starts
  DocSection section;
};
// The 22 headings in the order the build tests them.
const std::array<DocHeading, 22>& DocHeadings();

// "4.5.6" as numbers; parts that are missing or no number are 0.
DocSection ParseSection(std::string_view text);

// Where ZPMGR.DOC is looked for, in order: the current directory, home (a DOS
// directory name), the running program's directory, the installed share
// directory.
std::vector<std::string> DocumentDirectories(const std::string& home);

struct FoundDocument {
  std::string name;  // absolute host path
  uint32_t stamp = 0;
  uint32_t size = 0;
};
std::optional<FoundDocument> FindDocument(const std::string& home);

// The whole index for the document's bytes.
std::vector<uint8_t> DocIndexBytes(const FoundDocument& document, std::string_view text);

// Builds home + ZPM_DOC.IDX afresh, saying so on the help line. False when no
// document is found or the index cannot be written; no index is left then.
bool BuildDocIndex(Screen& screen, const std::string& home);

}  // namespace zpm
