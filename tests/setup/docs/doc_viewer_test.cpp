// The documentation viewer and its index over small documents made here.
#include "setup/docs/doc_viewer.h"

#include <gtest/gtest.h>

#include "platform/base/bytes.h"
#include "platform/files/dos_time.h"
#include "setup/docs/doc_index.h"
#include "setup/session/entry_points.h"
#include "tests/setup/services_fixture.h"

namespace zpm::test {
namespace {

// Writes small documents into the fixture's directory, opens the viewer on them with typed keys,
// and compares the screen rows or the bytes of ZPM_DOC.IDX. Lines end in CR LF, which the offsets
// and lengths in the tests count. View() takes the picture of the screen once the typed keys are
// used up and then closes the viewer. Calls within one test share the directory, so a later call
// meets the index an earlier one left.
std::string Document(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// "    Line n" for n in first..last, the page breaks given by line number.
std::vector<std::string> NumberedLines(int count, const std::vector<int>& breaks = {}) {
  std::vector<std::string> lines;
  for (int n = 1; n <= count; ++n) {
    bool page_break = std::find(breaks.begin(), breaks.end(), n) != breaks.end();
    lines.push_back(page_break ? "\f" : "    Line " + std::to_string(n));
  }
  return lines;
}

// The first 20 columns of a text row: where the lines begin.
std::string Start(const std::string& row) { return row.substr(1, 20); }

class ViewerTest : public ServicesFixture, public ::testing::Test {
 protected:
  // The viewer is run from this empty directory, so the document has to be found through the
  // session's home and not in the current directory.
  void SetUp() override { dir.MakeDir("elsewhere"); }

  void WriteDocument(const std::vector<std::string>& lines) {
    dir.Write("ZPMGR.DOC", Document(lines));
  }

  // Opens the viewer with keys and returns the 25 rows as they stand once every key
  // has been read; then Esc (or any key for a message) closes it.
  std::vector<std::string> View(const std::string& section, const std::string& keys = "") {
    ScopedCwd cwd(dir.Path("elsewhere"));
    keyboard.Type(keys);
    std::vector<std::string> rows;
    screen.hooks().idle = [&] {
      // Two guards: keys still waiting mean the screen is not final, and rows already filled keep
      // a later idle call from taking a second picture after the {Esc} is read.
      if (!rows.empty() || keyboard.pending_keys() != 0) return;
      for (int row = 1; row <= 25; ++row) rows.push_back(Row(row));
      keyboard.Type("{Esc}");
    };
    ShowDocumentation(session, section, "Caller's help");
    // The hook holds a reference to the local rows and must not outlive this call.
    screen.hooks().idle = nullptr;
    return rows;
  }

  std::vector<uint8_t> Index() { return dir.ReadBytes("ZPM_DOC.IDX"); }
};

ByteRecord Header(const std::string& name, uint32_t stamp, uint32_t size, int32_t lines,
                  uint16_t pages) {
  ByteRecord header(kDocHeaderSize);
  // The explicit length 5 keeps the closing NUL in the signature; a view made from the literal
  // alone would stop before it.
  header.SetChars(0, 5, std::string_view("VKS1\0", 5));
  header.SetChars(5, 5, "1.00.");
  header.SetChars(10, 128, name);
  header.SetU32(138, stamp);
  header.SetU32(142, size);
  header.SetI32(146, lines);
  header.SetU16(150, pages);
  return header;
}

// The length is one byte and includes the CR LF: "Contents" behind four spaces is 4 + 8 + 2 = 14.
// Records must be added in line order to match the file.
void AddRecord(std::vector<uint8_t>& index, DocSection section, uint32_t offset, uint8_t length,
               uint16_t number, uint16_t page) {
  ByteRecord record(kDocLineRecordSize);
  record.SetU8(0, section.first);
  record.SetU8(1, section.second);
  record.SetU8(2, section.third);
  record.SetU32(3, offset);
  record.SetU8(7, length);
  record.SetU16(8, number);
  record.SetU16(10, page);
  index.insert(index.end(), record.raw().begin(), record.raw().end());
}

TEST_F(ViewerTest, TheFirstF1BuildsTheIndexAndOpensAtTheSection) {
  WriteDocument({"    Contents",                          // 0, 14
                 "              4.4.1 Site information",  // 14, 38: the contents line
                 "\f",                                    // 52, 3
                 "    Text",                              // 55, 10
                 "              4.4.1 Site information",  // 65, 38: the section
                 "\f",                                    // 103, 3
                 "          4.10 Exit"});                 // 106, 21
  std::vector<std::string> rows = View("4.4.1");
  // The lines add up to 127 bytes. The first break leaves the page counter at 0 and the second
  // makes it 1; the header holds one less than the last counter, here 0.
  std::vector<uint8_t> want =
      Header(dir.Path("ZPMGR.DOC"), DosStampOfUnix(dir.Time("ZPMGR.DOC")), 127, 7, 0).raw();
  AddRecord(want, {}, 0, 14, 1, 0);
  AddRecord(want, {}, 14, 38, 2, 0);
  AddRecord(want, {}, 52, 3, 3, 0);
  AddRecord(want, {}, 55, 10, 4, 0);
  AddRecord(want, {4, 4, 1}, 65, 38, 5, 0);
  AddRecord(want, {}, 103, 3, 6, 1);
  AddRecord(want, {}, 106, 21, 7, 1);
  EXPECT_EQ(Index(), want);
  ASSERT_EQ(rows.size(), 25u);
  // The window leaves out the first four columns of a document line, so the 14 spaces before the
  // heading show as 10.
  EXPECT_EQ(Start(rows[1]), "Text                ");  // the line above the section
  EXPECT_EQ(Start(rows[2]), "          4.4.1 Site");
  EXPECT_NE(rows[0].find(" Help "), std::string::npos);
  EXPECT_EQ(rows[24].substr(0, 40), "Tab-Page F4-Find F5-Find next Esc-Exit  ");
  EXPECT_EQ(Row(25).substr(0, 13), "Caller's help");
  EXPECT_EQ(screen.windows().size(), 0);
}

// The help line the build shows, seen by a renderer that keeps every bottom row drawn.
struct HelpLineRecorder : HeadlessRenderer {
  std::vector<std::string> rows;
  void Present(const VideoBuffer& buffer) override {
    std::string row;
    for (int column = 1; column <= 41; ++column)
      row += static_cast<char>(buffer.At(column, 25).character);
    // Repeated draws of the same help line are kept once, so the list holds only the changes, in
    // order.
    if (rows.empty() || rows.back() != row) rows.push_back(row);
  }
};

TEST_F(ViewerTest, TheBuildSaysSoOnTheHelpLine) {
  WriteDocument(NumberedLines(3));
  HelpLineRecorder recorder;
  Screen observed(buffer, recorder, keyboard, clock, speaker);
  ScopedCwd cwd(dir.Path("elsewhere"));
  keyboard.Type("{Esc}");
  ViewDocumentation(observed, session.home, {}, "");
  ASSERT_FALSE(recorder.rows.empty());
  EXPECT_EQ(recorder.rows.front(), "Creating a new index file, please wait...");
  recorder.rows.clear();
  keyboard.Type("{Esc}");
  ViewDocumentation(observed, session.home, {}, "");  // the index is up to date now
  for (const std::string& row : recorder.rows) EXPECT_EQ(row.find("Creating"), std::string::npos);
}

TEST_F(ViewerTest, ATouchedDocumentRebuildsTheIndex) {
  WriteDocument(NumberedLines(3));
  // DOS file times step in two seconds; 100 seconds apart, the two stamps differ although the text
  // stays the same.
  dir.SetTime("ZPMGR.DOC", 1700000000);
  View("");
  ASSERT_EQ(ByteRecord(kDocHeaderSize, Index()).U32(138), DosStampOfUnix(1700000000));
  dir.SetTime("ZPMGR.DOC", 1700000100);
  View("");
  EXPECT_EQ(ByteRecord(kDocHeaderSize, Index()).U32(138), DosStampOfUnix(1700000100));
}

TEST_F(ViewerTest, AnIndexOfAVanishedDocumentIsErrorBAndIsRebuiltNextTime) {
  // Only a header, naming a document that does not exist. The viewer reports it and deletes the
  // index, so the next call can build a new one from the document written below.
  dir.WriteBytes("ZPM_DOC.IDX", Header(dir.Path("GONE.DOC"), 0, 0, 0, 0).raw());
  std::vector<std::string> rows = View("");
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[9].substr(11, 54), "Unable to read 'ZPM_DOC.IDX': Incompatible record size");
  EXPECT_EQ(rows[24].substr(0, 25), "Press any key to continue");
  EXPECT_FALSE(dir.Exists("ZPM_DOC.IDX"));
  EXPECT_EQ(Row(25).substr(0, 13), "Caller's help");
  WriteDocument(NumberedLines(3));
  rows = View("");
  EXPECT_EQ(Start(rows[1]), "Line 1              ");
  EXPECT_TRUE(dir.Exists("ZPM_DOC.IDX"));
}

TEST_F(ViewerTest, NoDocumentAnywhereIsErrorAAndLeavesNoIndex) {
  std::vector<std::string> rows = View("4.4");
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[9].substr(17, 42), "Unable to open 'ZPMGR.DOC': File not found");
  EXPECT_FALSE(dir.Exists("ZPM_DOC.IDX"));
}

TEST_F(ViewerTest, AnIndexShorterThanItsHeaderIsErrorB) {
  WriteDocument(NumberedLines(3));
  dir.WriteBytes("ZPM_DOC.IDX", std::vector<uint8_t>(159, 0));
  std::vector<std::string> rows = View("");
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_NE(rows[9].find("Incompatible record size"), std::string::npos);
  EXPECT_FALSE(dir.Exists("ZPM_DOC.IDX"));
}

TEST_F(ViewerTest, PageBreaksShowAsASeparatorOrAnEmptyRow) {
  WriteDocument(NumberedLines(40, {5, 22}));
  std::vector<std::string> rows = View("");
  const std::string blank(78, ' ');
  EXPECT_EQ(Start(rows[4]), "Line 4              ");
  EXPECT_EQ(rows[5].substr(1, 78), blank);
  EXPECT_EQ(rows[6].substr(1, 78), std::string(78, '\xCD'));
  EXPECT_EQ(Start(rows[7]), "Line 7              ");  // line 6 stands behind the separator
  EXPECT_EQ(Start(rows[21]), "Line 21             ");
  EXPECT_EQ(rows[22].substr(1, 78), blank);  // the break in the last row
}

TEST_F(ViewerTest, LongLinesAreCutAtTheWindowsEdge) {
  WriteDocument({"    " + std::string(100, 'x')});
  std::vector<std::string> rows = View("");
  EXPECT_EQ(rows[1].substr(1, 79), std::string(78, 'x') + "\xB3");
}

TEST_F(ViewerTest, FindIgnoresCaseAndFindNextGoesOn) {
  std::vector<std::string> lines = NumberedLines(60);
  lines[29] = "    Audio control";
  lines[44] = "    more AUDIO here";
  WriteDocument(lines);
  EXPECT_EQ(Start(View("", "{F4}audio{Enter}")[1]), "Audio control       ");
  EXPECT_EQ(Start(View("", "{F4}audio{Enter}{F5}")[1]), "more AUDIO here     ");
  std::vector<std::string> rows = View("", "{F4}audio{Enter}{F5}{F5}");
  EXPECT_EQ(Start(rows[1]), "more AUDIO here     ");
  EXPECT_EQ(rows[24].substr(39, 16), "(Text not found)");
}

TEST_F(ViewerTest, GoToPageStartsTwoLinesBelowItsBreak) {
  WriteDocument(NumberedLines(120, {10, 20, 30, 40, 50, 60}));
  std::vector<std::string> rows = View("", "{Tab}3{Enter}");
  EXPECT_EQ(Start(rows[1]), "Line 42             ");  // the fourth break is line 40
  // More of the drawn lines belong to page 4 than to page 3.
  EXPECT_EQ(rows[0].substr(1, 11), " Page 4/4 \xCD");
  rows = View("", "{Tab}{Enter}");
  EXPECT_EQ(Start(rows[1]), "Line 22             ");  // the last number is offered again
}

TEST_F(ViewerTest, APageWithoutRecordsIsNotFound) {
  WriteDocument(NumberedLines(30, {2, 4, 30}));  // the counter ends at 2: one page
  std::vector<std::string> rows = View("", "{Tab}1{Enter}{Down}{Tab}0{Enter}");
  EXPECT_EQ(rows[24].substr(26, 16), "(Page not found)");
}

TEST_F(ViewerTest, ScrollingKeysStayInsideTheDocument) {
  // 22 lines are in view and {PgDn} moves by 21: 1, 22, then 23 with {Down}. {End} puts the last
  // line at the bottom, 50 - 22 + 1 = 29.
  WriteDocument(NumberedLines(50));
  EXPECT_EQ(Start(View("", "{PgDn}{Down}")[1]), "Line 23             ");
  EXPECT_EQ(Start(View("", "{End}")[1]), "Line 29             ");
  EXPECT_EQ(Start(View("", "{End}{Down}{PgDn}")[1]), "Line 29             ");
  EXPECT_EQ(Start(View("", "{PgDn}{PgUp}{Up}")[1]), "Line 1              ");
  EXPECT_EQ(Start(View("", "{PgDn}{Home}")[1]), "Line 1              ");
}

TEST_F(ViewerTest, EndOnAShortDocumentDrawsFromTheFirstLine) {
  WriteDocument(NumberedLines(5));
  std::vector<std::string> rows = View("", "{End}");
  EXPECT_EQ(Start(rows[1]), "Line 1              ");
  EXPECT_EQ(rows[6].substr(1, 78), std::string(78, ' '));
}

TEST_F(ViewerTest, AHostileLineCountKeepsTheViewInsideTheDocument) {
  WriteDocument(NumberedLines(30));
  View("");  // builds the index
  // The counts lie at the ends of the int32_t range: -2147483640 less a window of 22 would pass
  // the lower end. In the last row the view goes 1, 22, 43, 44, beyond the 30 records, and the top
  // row is empty.
  const struct {
    int32_t lines;
    const char* keys;
    const char* first;
  } kCases[] = {
      {-2147483640, "{End}", "Line 1              "},  // End below the first line
      {-2147483640, "{PgDn}{Down}", "Line 1              "},
      {2147483647, "{End}{Home}", "Line 1              "},
      {2147483647, "{PgDn}{PgDn}{Down}", "                    "},  // past the records
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.lines) + " " + c.keys);
    // Only the line count changes; stamp and size still match the document, so the viewer opens
    // this index and does not rebuild it.
    std::vector<uint8_t> index = Index();
    ByteRecord header(kDocHeaderSize, index);
    header.SetI32(146, c.lines);
    std::copy(header.raw().begin(), header.raw().end(), index.begin());
    dir.WriteBytes("ZPM_DOC.IDX", index);
    std::vector<std::string> rows = View("", c.keys);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(Start(rows[1]), c.first);
  }
}

TEST_F(ViewerTest, TheViewerClosesAfterAMinuteWithoutAKey) {
  WriteDocument(NumberedLines(5));
  ScopedCwd cwd(dir.Path("elsewhere"));
  session.no_timer = true;  // the viewer's own timer does not follow -Notimer
  // No key is typed, so this call returns only through the viewer's own timer.
  ShowDocumentation(session, "", "");
  EXPECT_EQ(screen.windows().size(), 0);
  EXPECT_GE(clock.Now().minute, 1);
}

// Parts are numbers, not single digits (4.10 has 10 as its second part), and a missing part is 0.
TEST(ParseSection, Texts) {
  EXPECT_EQ(ParseSection("4.5.8"), (DocSection{4, 5, 8}));
  EXPECT_EQ(ParseSection("4.10"), (DocSection{4, 10, 0}));
  EXPECT_EQ(ParseSection(""), DocSection{});
}

}  // namespace
}  // namespace zpm::test
