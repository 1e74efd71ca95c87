// The sysop manual as shipped: in the viewer's format, with every section that F1
// opens, each starting with the name of its menu item.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/base/bytes.h"
#include "setup/docs/doc_index.h"

namespace zpm::test {
namespace {

// Opens in binary so that CR LF arrives unchanged, since the format checks below depend on seeing
// both bytes. A file that cannot be opened gives an empty string, not an error, so callers must
// rule that out themselves.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ShippedManual() { return ReadWhole(std::string(ZPM_SOURCE_DIR) + "/docs/ZPMGR.DOC"); }

// CR LF ends a line instead of separating two, so a closing CR LF adds no empty last line:
// "a\r\n\r\nb" gives "a", "" and "b". A last line without CR LF is kept.
std::vector<std::string> ManualLines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(ShippedManual, IsInTheViewersFormat) {
  std::string text = ShippedManual();
  ASSERT_FALSE(text.empty());
  EXPECT_TRUE(text.ends_with("\r\n"));
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
    ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a line without CR LF at byte " << at;
  }
  int page_breaks = 0;
  for (const std::string& line : ManualLines(text)) {
    EXPECT_LE(line.size(), 78u) << line;
    // A page break is a form feed alone on its line, which exempts it from the four-blank margin
    // that other non-empty lines need.
    if (line == "\f") {
      ++page_breaks;
    } else if (!line.empty()) {
      EXPECT_EQ(line.substr(0, 4), "    ") << line;
    }
  }
  EXPECT_GE(page_breaks, 3);
  for (const DocHeading& heading : DocHeadings()) {
    int count = 0;
    // Counts by prefix, so the heading's text has to include its indent to match a line at all.
    for (const std::string& line : ManualLines(text)) count += line.starts_with(heading.text);
    EXPECT_EQ(count, 2) << "'" << heading.text << "' in the contents and as the section";
  }
}

// Each menu item's section, found through the index as F1 finds it, begins with the
// item's name.
TEST(ShippedManual, EveryMenuItemHasItsSection) {
  std::string text = ShippedManual();
  std::vector<uint8_t> index = DocIndexBytes(FoundDocument{"ZPMGR.DOC", 0, 0}, text);
  const std::vector<std::pair<std::string, std::vector<std::string>>> kMenus = {
      {"4",
       {"System data", "Miscellaneous", "Event manager", "Nodelist manager", "Export data",
        "Information", "Exit to DOS"}},
      {"4.4",
       {"Site information", "System users", "Pathnames", "Filenames", "Semaphores",
        "External utilities", "Options"}},
      {"4.5",
       {"Global options", "Multitasker options", "User functions", "Function keys", "Audio control",
        "Colors", "Log options", "Protection"}}};
  for (const auto& [menu, items] : kMenus) {
    for (size_t i = 0; i < items.size(); ++i) {
      // The items of menu 4 are numbered from 4, so "System data" is 4.4 and "Exit to DOS" 4.10;
      // those of the submenus start at 1.
      std::string number = menu + "." + std::to_string(menu == "4" ? i + 4 : i + 1);
      DocSection section = ParseSection(number);
      std::string found;
      for (size_t at = kDocHeaderSize; at + kDocLineRecordSize <= index.size();
           at += kDocLineRecordSize) {
        ByteRecord record(kDocLineRecordSize,
                          std::span<const uint8_t>(index.data() + at, kDocLineRecordSize));
        if (DocSection{record.U8(0), record.U8(1), record.U8(2)} != section) continue;
        // Bytes 3 to 6 hold the line's offset in the manual and byte 7 its length with CR LF,
        // hence the 2 taken off. Without a matching record "found" stays empty and the comparison
        // fails.
        found = text.substr(record.U32(3), record.U8(7) - 2);
        break;
      }
      // Three-part numbers such as 4.4.1 stand four columns further in than 4.4.
      std::string indent(menu == "4" ? 10 : 14, ' ');
      EXPECT_EQ(found, indent + number + " " + items[i]);
    }
  }
}

// A copy that is missing reads as empty and so differs from the manual, which the first test
// requires to have text.
TEST(ShippedManual, TheBuildPutsItBesideThePrograms) {
  for (const char* folder : {"setup", "manager", "tools"}) {
    EXPECT_EQ(ReadWhole(std::string(ZPM_BINARY_DIR) + "/" + folder + "/ZPMGR.DOC"), ShippedManual())
        << folder;
  }
}

}  // namespace
}  // namespace zpm::test
