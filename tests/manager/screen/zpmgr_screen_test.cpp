// The status screen of the real zpmgr, row by row, on an 80 x 25 terminal.
#include <gtest/gtest.h>

#include <regex>

#include "foundation/config/config_record.h"
#include "foundation/records/external_program.h"
#include "platform/files/dos_path.h"
#include "tests/manager/zpmgr_session.h"

namespace zpm::test {
namespace {

// Joins whole strings since a frame glyph is several bytes in UTF-8, which std::string(count,
// char) can't repeat.
std::string Repeat(const std::string& glyph, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += glyph;
  return text;
}

// A frame row: left end, 57 lines, the junction at column 59, 20 lines, right end.
std::string FrameRow(const char* left, const char* junction, const char* right) {
  return left + Repeat("═", 57) + junction + Repeat("═", 20) + right;
}

TEST(ZpmgrScreen, StatusScreenFollowsTheLayoutRowByRow) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.dir().MakeDir("fax");
  // This file matches the *.FAX specification set below, and with the semaphore it prepares the
  // "Fax NM" expected in the bottom box. Both must exist before the session starts, because the
  // screen is captured once.
  installation.dir().Write("fax/0001.FAX", "fax");
  installation.dir().Write("sem/ZPNOMAIL.MGR", "");
  installation.config().Set(cfg::kFaxInbound, UpperAscii(installation.dir().Path("fax/")));
  installation.config().Set(cfg::FaxFileSpec(0), "*.FAX");
  installation.WriteConfig();
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  std::vector<std::string> rows = ScreenRows(session.CapturePane());
  // Stops here when the capture is short, since the checks below index up to rows[23].
  ASSERT_GE(rows.size(), 24u) << session.CapturePane();

  // The clock varies, so a pattern stands in for it. Title 30, blanks 28, date with its blanks 16
  // and time 5 make 79 columns, and the final " *" accepts the 80th whether or not the capture
  // keeps it.
  EXPECT_TRUE(std::regex_match(
      rows[0], std::regex(" ZenoPost Task Manager 1\\.00\\.SW {28}"
                          " (Sun|Mon|Tue|Wed|Thu|Fri|Sat) \\d\\d [A-Z][a-z]{2} \\d\\d  "
                          "\\d\\d:\\d\\d *")))
      << rows[0];
  EXPECT_EQ(rows[1], "╔" + Repeat("═", 78) + "╗");
  // Rows are counted from 1 here, so screen row 3 is rows[2]. Just the frame and the blank beside
  // it are compared, as the log text differs from run to run.
  for (int row = 3; row <= 12; ++row) {
    EXPECT_TRUE(rows[row - 1].starts_with("║ ") && rows[row - 1].ends_with(" ║")) << row;
  }
  EXPECT_NE(rows[11].find("Waiting for new mail or files"), std::string::npos) << rows[11];
  EXPECT_EQ(rows[12], "╟" + Repeat("─", 78) + "╢");
  for (int node = 1; node <= 3; ++node) {
    const std::string& row = rows[12 + node];
    EXPECT_TRUE(row.starts_with("║ Node " + std::to_string(node) + "  ")) << row;
    // The bar takes 3 bytes and " Node 1  " takes 9, so the status starts at byte 12. The
    // remaining 78 - 9 = 69 columns hold it, and a find result of 0 means it begins exactly there.
    EXPECT_EQ(row.substr(std::string("║").size() + 9, 69).find("Task is inactive"), 0u) << row;
    EXPECT_TRUE(row.ends_with("║")) << row;
  }
  EXPECT_EQ(rows[16], FrameRow("╠", "╦", "╣"));
  EXPECT_EQ(rows[17], "║" + std::string(57, ' ') + "║ Event   0 @        ║");
  for (int row = 19; row <= 21; ++row) {
    EXPECT_EQ(rows[row - 1], "║" + std::string(57, ' ') + "║" + std::string(20, ' ') + "║") << row;
  }
  EXPECT_EQ(rows[21], FrameRow("╠", "╬", "╣"));
  // 18 + 20 + 19 fills the 57 columns of the left box, so the help text is centred to within one
  // column.
  EXPECT_EQ(rows[22], "║" + std::string(18, ' ') + "Press Alt-H for help" + std::string(19, ' ') +
                          "║" + "      Fax NM        ║");
  EXPECT_EQ(rows[23], FrameRow("╚", "╩", "╝"));
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

// Ctrl-T asks for a search: the tosser and the file processor without a program are
// skipped without a word. Alt-N asks for the node manager itself and is told.
TEST(ZpmgrScreen, EmptyEntriesAreSkippedUnlessTheKeyAskedForTheProgram) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  for (ProgramSlot slot :
       {cfg::kTossMailProgram, cfg::kTossFiles, cfg::kScanMail, cfg::kNodeManager}) {
    installation.config().Set(slot, ExternalProgram());
  }
  installation.WriteConfig();
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  // Collects the texts of the "? " lines, read afresh from the log file at each call. The 12
  // characters cut off are the prefix "c HH:MM.SS  ".
  auto errors = [&] {
    std::vector<std::string> found;
    for (const std::string& line : installation.LogLines()) {
      if (line.starts_with("? ")) found.push_back(line.substr(12));
    }
    return found;
  };
  // Polls the log file and ignores the screen passed in, so a line counts even if the window has
  // cut or scrolled it.
  auto logged = [&](const std::string& text) {
    return session.WaitFor([&](const std::string&) {
      for (const std::string& line : installation.LogLines()) {
        if (line.find(text) != std::string::npos) return true;
      }
      return false;
    });
  };
  session.SendKeys({"C-t"});
  ASSERT_TRUE(logged("Searching for incoming file packets")) << session.CapturePane();
  session.SendKeys({"M-n"});
  ASSERT_TRUE(session.WaitForText("Unable to execute the Node manager: Program not defined"))
      << session.CapturePane();
  // Comparing the whole list shows that Ctrl-T stayed silent: a complaint about an empty tosser
  // entry would be an extra element.
  EXPECT_EQ(errors(),
            std::vector<std::string>{"Unable to execute the Node manager: Program not defined"});
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

}  // namespace
}  // namespace zpm::test
