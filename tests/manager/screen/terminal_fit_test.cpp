// The real zpmgr on terminals that are not 80 x 25: one row short, or not drivable.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/config/config_edit_lock.h"
#include "tests/manager/zpmgr_session.h"

namespace zpm::test {
namespace {

// Runs the real zpmgr and zpmcfg in tmux panes that are too short, have an unusable TERM or give
// no keyboard input. In a 24-row pane both must still show their important lines; in the other
// cases they must refuse with one message and errorlevel 1. Tests read the pane's text for the
// screen and the printed errorlevel for the ending. The refusal tests also look at the disk, since
// a refused start may leave no semaphore.
TEST(ZpmgrTerminalFit, AnEightyByTwentyFourPaneShowsTheWholeScreenWithoutTheBottomFrame) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.WriteConfig();
  TmuxSession::Options options = ZpmgrOptions(installation);
  options.rows = 24;
  TmuxSession session(ZpmgrCommand(), options);
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  std::vector<std::string> rows = ScreenRows(session.CapturePane());
  ASSERT_EQ(rows.size(), 24u) << session.CapturePane();
  EXPECT_TRUE(rows[0].starts_with(" ZenoPost Task Manager")) << rows[0];
  EXPECT_NE(rows[22].find("Press Alt-H for help"), std::string::npos) << rows[22];
  // Buffer row 24, the bottom frame line, is left out; row 25 is on the last row.
  EXPECT_EQ(session.CapturePane().find("╚"), std::string::npos) << session.CapturePane();
  // The running program has to notice the new size by itself: the frame line left out at 24 rows
  // appears without a restart.
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText("╚")) << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

TEST(ZpmcfgTerminalFit, AnEightyByTwentyFourPaneShowsTheFrameAndTheHelpLine) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.WriteConfig();
  TmuxSession::Options options = ZpmgrOptions(installation);
  options.rows = 24;
  // The shell receives the program's path as $0. It prints the errorlevel for WaitForErrorlevel()
  // to find, and the final cat keeps the pane open so that it can still be captured.
  TmuxSession session(
      {"sh", "-c", "cd \"$ZPMGR\" && \"$0\"; echo \"errorlevel $?\"; exec cat", ZPM_ZPMCFG},
      options);
  ASSERT_TRUE(session.WaitForText("Miscellaneous system options")) << session.CapturePane();
  std::vector<std::string> rows = ScreenRows(session.CapturePane());
  ASSERT_EQ(rows.size(), 24u) << session.CapturePane();
  // Row 0 is not the title here: the title stands on the second row and the help line on the last,
  // index 23.
  EXPECT_NE(rows[1].find("ZenoPost Task Manager SETUP"), std::string::npos) << rows[1];
  EXPECT_NE(rows[23].find("Miscellaneous system options"), std::string::npos) << rows[23];
  session.SendKeys({"Escape"});
  EXPECT_EQ(WaitForErrorlevel(session), 0) << session.CapturePane();
}

class ZpmgrUndrivableTerminal : public testing::TestWithParam<const char*> {};

// The parameter is a shell statement that is put in front of the script, for instance "unset TERM;
// " followed by the usual command. The message must tell an unset TERM from one that names a
// terminal without full-screen control.
TEST_P(ZpmgrUndrivableTerminal, EndsWithOneLineAndErrorlevelOneBeforeAnySemaphore) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.WriteConfig();
  std::string set_term = GetParam();
  std::vector<std::string> command = ZpmgrCommand();
  // The pane's shell sets TERM; the command line changes it for zpmgr alone.
  command[2] = set_term + "; " + command[2];
  TmuxSession session(command, ZpmgrOptions(installation));
  EXPECT_EQ(WaitForErrorlevel(session), 1) << session.CapturePane();
  std::string expected = set_term == "unset TERM" ? "TERM=(unset)" : "TERM=dumb";
  EXPECT_NE(session.CapturePane().find("zpmgr needs a full-screen terminal; " + expected +
                                       " cannot show the status screen"),
            std::string::npos)
      << session.CapturePane();
  // The terminal check has to come before the first semaphore is made, otherwise a refused start
  // would look like a running manager to the other tasks.
  EXPECT_TRUE(std::filesystem::is_empty(installation.SemaphoreDir()));
}

INSTANTIATE_TEST_SUITE_P(Terms, ZpmgrUndrivableTerminal,
                         testing::Values("unset TERM", "export TERM=dumb"));

// The name serves twice: it begins the expected message and it becomes the last part of the test's
// name, where googletest accepts only letters, digits and underscores.
struct FullScreenProgram {
  const char* name;
  const char* path;
};

class KeyboardFromDevNull : public testing::TestWithParam<FullScreenProgram> {};

// Output on the terminal, input from /dev/null: no key could ever come. The program
// says so in one line and ends at once, before it takes the configuration's lock or
// makes a semaphore or a log.
TEST_P(KeyboardFromDevNull, IsRefusedWithinASecondAndLeavesNothing) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  const FullScreenProgram& program = GetParam();
  Installation installation;
  installation.WriteConfig();
  // Listed after WriteConfig(), so the configuration itself is in the list and a difference later
  // means that the program added or removed a file.
  const std::vector<std::string> before = installation.dir().List("mgr");
  // The redirection applies to the program alone; output still goes to the pane, and the final cat
  // reads from the terminal as usual.
  TmuxSession session(
      {"sh", "-c", "cd \"$ZPMGR\" && \"$0\" </dev/null; echo \"errorlevel $?\"; exec cat",
       program.path},
      ZpmgrOptions(installation));
  // The limit of one second is part of the check: a program that waited for a key would never
  // print its errorlevel.
  EXPECT_EQ(WaitForErrorlevel(session, std::chrono::seconds(1)), 1) << session.CapturePane();
  EXPECT_NE(session.CapturePane().find(std::string(program.name) +
                                       " needs a full-screen terminal; standard input is not one"),
            std::string::npos)
      << session.CapturePane();
  EXPECT_TRUE(std::filesystem::is_empty(installation.SemaphoreDir()));
  EXPECT_EQ(installation.dir().List("mgr"), before);  // no log, no edit lock
  EXPECT_FALSE(ConfigBeingEdited(installation.ManagerDir() + "SETUP.MGR"));
}

INSTANTIATE_TEST_SUITE_P(Programs, KeyboardFromDevNull,
                         testing::Values(FullScreenProgram{"zpmgr", ZPM_ZPMGR},
                                         FullScreenProgram{"zpmcfg", ZPM_ZPMCFG}),
                         [](const testing::TestParamInfo<FullScreenProgram>& info) {
                           // Without this the two cases would be numbered 0 and 1; with it a
                           // failure names zpmgr or zpmcfg.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace zpm::test
