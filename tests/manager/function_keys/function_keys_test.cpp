// The user function keys: the node question and the macros, the keys that do
// nothing, the protection, and the Alt-K window, with a real child program as the
// key's program.
#include <gtest/gtest.h>

#include "foundation/config/config_record.h"
#include "foundation/text/crc32.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "manager/function_keys/function_keys.h"
#include "platform/files/dos_path.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/launch_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {
namespace {

// Keys count from 1 to 24, with F1 to F12 first and the shifted ones after them: 12 + 3 = 15.
constexpr int kShiftF3 = 15;

// Keys are defined in the configuration in memory, the answers to dialogs are queued on the fake
// keyboard before the key is run, and the files left by the child program tell whether and how it
// started.
class FunctionKeysTest : public testing::Test {
 protected:
  FunctionKeysTest() {
    ConnectFunctionKeys(m_.context);
    // The program (a script, started directly without a shell) records its
    // arguments and the directory it runs in.
    WriteScript(
        m_.dir(), "c/TASK3/STAT.EXE",
        "echo \"$@\" > '" + m_.dir().Path("args") + "'\npwd > '" + m_.dir().Path("cwd") + "'\n");
  }

  // Keys are numbered from 1 but the configuration slots from 0, hence key - 1. Callers must stay
  // within 1 to 24.
  void SetKey(int key, const std::string& title, const std::string& file,
              const std::string& switches = "") {
    ExternalProgram program;
    program.Set(program_field::kProgramTitle, title);
    program.Set(program_field::kProgramFile, file);
    program.Set(program_field::kSwitches, switches);
    m_.state.config.record.Set(cfg::FunctionKey(key - 1), program);
  }
  void Protect() {
    m_.state.config.record.Set(cfg::kProtectFunctionKeys, true);
    // The configuration holds a check value computed from the password and not its text.
    m_.state.config.record.Set(cfg::kPassword, static_cast<int32_t>(PasswordCheckValue("SECRET")));
  }
  // Nothing deletes the file, so this stays true after the first run. Checks that nothing ran must
  // come before a run in the same test.
  bool Ran() { return m_.dir().Exists("args"); }
  // The log file's line with the text; empty when there is none.
  std::string LogLine(const std::string& text) {
    for (const std::string& line : m_.installation.LogLines()) {
      if (line.find(text) != std::string::npos) return line;
    }
    return {};
  }
  // Whole cells are compared, not only their text, so a dialog that leaves a wrong colour behind
  // is noticed too.
  std::vector<Cell> Cells() const { return m_.screen_fixture.buffer.cells(); }
  std::string Text(int column, int row, int last_column) {
    return ReadRowText(m_.screen_fixture.screen, column, row, last_column);
  }

  ManagerFixture m_;
  // Maps drive C: to the temporary directory. It is declared after m_ because it takes the path
  // from it, and so it is also undone before the directory goes away.
  ScopedEnv drive_c_{"ZPM_DRIVE_C", m_.dir().Path("c")};
};

TEST_F(FunctionKeysTest, ChosenNodeReplacesTheFirstMacrosInCopiesOnly) {
  // With node 4 the task number is 3: the directory becomes TASK3, the first $NODE$ becomes 4 and
  // $[PADTASK] becomes 003. The second $NODE$ in the same text is left as it is.
  SetKey(kShiftF3, "Node statistics", "C:\\TASK$task$\\STAT.EXE", "/N$NODE$ /T$[PADTASK] /R$NODE$");
  ConfigRecord stored = m_.state.config.record;
  std::vector<std::string> box;
  // The box is gone by the time the key returns, so its text is taken while it waits for input,
  // and only the first time.
  m_.screen_fixture.screen.hooks().idle = [&] {
    if (box.empty()) box = {Text(28, 11, 49), Text(19, 13, 23), Text(19, 15, 58)};
  };
  // 0 and 300 are not node numbers: the box stays open.
  m_.keyboard().Type("0{Enter}300{Enter}4{Enter}");
  m_.hooks.function_key(kShiftF3);

  EXPECT_EQ(box, (std::vector<std::string>{" Node number required ",
                                           "Node:", "Function key requires a node/task number"}));
  // The two refused numbers and the accepted one have all been read, so the box reopened for input
  // after each refusal.
  EXPECT_EQ(m_.keyboard().pending_keys(), 0);
  ASSERT_TRUE(Ran());
  EXPECT_EQ(m_.dir().Read("args"), "/N4 /T003 /R$NODE$\n");
  EXPECT_EQ(m_.dir().Read("cwd"), m_.dir().Path("c/TASK3") + "\n");
  EXPECT_EQ(LogLine("User key: <Shift-F3> Node statistics").substr(0, 2), "- ");
  // The macros must be filled in on a copy. Written back to the configuration, node 4 would be
  // fixed there and the key would not ask again.
  EXPECT_TRUE(m_.state.config.record == stored);
}

TEST_F(FunctionKeysTest, EscOrSilenceInTheNodeBoxRunsNothing) {
  SetKey(kShiftF3, "Node statistics", "C:\\TASK3\\STAT.EXE", "/N$NODE$");
  // A number typed but not confirmed counts for nothing, and with no keys at all the box has to
  // give up by itself.
  for (const char* keys : {"{Esc}", "7{Esc}", ""}) {
    std::vector<Cell> before = Cells();
    m_.keyboard().Type(keys);
    RunFunctionKey(m_.context, kShiftF3);
    EXPECT_FALSE(Ran()) << keys;
    EXPECT_FALSE(m_.ShowsLine("User key:")) << keys;
    EXPECT_TRUE(Cells() == before) << keys;
  }
}

TEST_F(FunctionKeysTest, KeysThatDoNothing) {
  struct Case {
    int key;
    const char* title;
    const char* file;
  } cases[] = {{3, "", "C:\\TASK3\\STAT.EXE"},
               {3, "   ", "C:\\TASK3\\STAT.EXE"},
               {0, "Statistics", "C:\\TASK3\\STAT.EXE"},
               {25, "Statistics", "C:\\TASK3\\STAT.EXE"}};
  for (const Case& c : cases) {
    // Each key gets the same definition, so for the numbers 0 and 25 a slip to a neighbouring slot
    // would find a program and run it.
    for (int key = 1; key <= kLastFunctionKey; ++key) SetKey(key, c.title, c.file);
    RunFunctionKey(m_.context, c.key);
    EXPECT_FALSE(Ran()) << c.key << " " << c.title;
  }
  EXPECT_EQ(m_.keyboard().waits(), 0);  // no dialog was opened
  EXPECT_FALSE(m_.ShowsLine("User key:"));
  EXPECT_EQ(LogLine("User key:"), "");
  EXPECT_FALSE(m_.ShowsLine("Program not defined"));
}

// A key with a title asks for a program: without one the sysop is told so.
TEST_F(FunctionKeysTest, AKeyWithATitleButNoProgramSaysSo) {
  // A program name of blanks counts as none, just as a title of blanks does in the test above.
  SetKey(15, "Statistics", "   ");
  RunFunctionKey(m_.context, 15);
  EXPECT_FALSE(Ran());
  EXPECT_TRUE(m_.ShowsLine("Unable to execute the Shift-F3 key (Statistics): Program not defined"));
}

TEST_F(FunctionKeysTest, KeyWithoutNodeMacrosRunsAtOnce) {
  SetKey(12, "Statistics", "C:\\TASK3\\STAT.EXE", "-all");
  RunFunctionKey(m_.context, 12);
  // No wait for a key means that no box was opened: without a node macro there is nothing to ask.
  EXPECT_EQ(m_.keyboard().waits(), 0);
  EXPECT_EQ(m_.dir().Read("args"), "-all\n");
  EXPECT_TRUE(m_.ShowsLine("User key: <F12> Statistics"));
}

// $NODE$ and $TASK$ count in the file name as well as in the switches, in any case of letters. The
// padded forms count in the switches only, and a name without its closing dollar is no macro.
TEST_F(FunctionKeysTest, WhatAsksForTheNodeNumber) {
  struct Case {
    const char* file;
    const char* switches;
    bool asks;
  } cases[] = {{"C:\\N$NODE$\\RUN.EXE", "", true},     {"C:\\T$Task$\\RUN.EXE", "", true},
               {"C:\\RUN.EXE", "-n $node$", true},     {"C:\\RUN.EXE", "-t $TASK$", true},
               {"C:\\RUN.EXE", "$[padnode]", true},    {"C:\\RUN.EXE", "$[PADTASK]", true},
               {"C:\\$[PADNODE]\\RUN.EXE", "", false}, {"C:\\RUN.EXE", "$NODE -$TASK", false}};
  for (const Case& c : cases) {
    ExternalProgram program;
    program.Set(program_field::kProgramFile, c.file);
    program.Set(program_field::kSwitches, c.switches);
    EXPECT_EQ(NeedsNodeNumber(program), c.asks) << c.file << " " << c.switches;
  }
}

TEST_F(FunctionKeysTest, ProtectedKeysAskForTheManagerPassword) {
  Protect();
  SetKey(1, "Statistics", "C:\\TASK3\\STAT.EXE", "-p");
  // After a wrong password the prompt stays open and needs the Esc. That no key is left over
  // proves that both were read by the prompt.
  for (const char* keys : {"wrong{Enter}{Esc}", "{Esc}"}) {
    m_.keyboard().Type(keys);
    RunFunctionKey(m_.context, 1);
    EXPECT_FALSE(Ran()) << keys;
    EXPECT_EQ(m_.keyboard().pending_keys(), 0) << keys;
  }
  EXPECT_EQ(LogLine("User key:"), "");
  // Also an undefined key is behind the password.
  SetKey(2, "Nothing", "");
  // Without the password prompt this Esc would stay in the queue, as a key without a program opens
  // no dialog of its own.
  m_.keyboard().Type("{Esc}");
  RunFunctionKey(m_.context, 2);
  EXPECT_EQ(m_.keyboard().pending_keys(), 0);

  // Accepted although the check value was made from capitals, so the case of the typed letters
  // does not matter.
  m_.keyboard().Type("secret{Enter}");
  RunFunctionKey(m_.context, 1);
  EXPECT_EQ(m_.dir().Read("args"), "-p\n");
}

TEST_F(FunctionKeysTest, KeyNames) {
  std::pair<int, const char*> cases[] = {{1, "F1"},         {12, "F12"}, {13, "Shift-F1"},
                                         {24, "Shift-F12"}, {0, ""},     {25, ""}};
  // A number outside 1 to 24 gives an empty name.
  for (const auto& [key, name] : cases) EXPECT_EQ(FunctionKeyName(key), name) << key;
}

class FunctionKeysWindowTest : public FunctionKeysTest {
 protected:
  // The window's rows 6..20 from column 3 to 78, as they stood while it waited.
  std::vector<std::string> Show(const std::string& keys) {
    std::vector<std::string> rows;
    m_.screen_fixture.screen.hooks().idle = [&] {
      // Keeps the first picture only; later idle calls would add the same rows again.
      if (!rows.empty()) return;
      for (int row = 6; row <= 20; ++row) rows.push_back(Text(3, row, 78));
    };
    m_.keyboard().Type(keys);
    m_.hooks.user_keys_help();
    return rows;
  }
};

TEST_F(FunctionKeysWindowTest, ListsTheTitlesOfBothRows) {
  SetKey(1, "Mail reader", "C:\\GOLDED.EXE");
  SetKey(12, "Twelve", "");
  SetKey(13, "Shifted one", "C:\\ONE.EXE");
  SetKey(24, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", "C:\\LONG.EXE");
  // The key comes a second after the window opens, which leaves idle time to take the picture in.
  // Any key closes the window.
  std::vector<std::string> rows = Show("{wait:1000}x");
  // Rows 6 to 20 inclusive make 15.
  ASSERT_EQ(rows.size(), 15u);
  // Turns screen positions into indexes of the picture, which begins at column 3 of row 6: at(40,
  // 7, 1) reads rows[1] from index 37.
  auto at = [&](int column, int row, size_t width) {
    return rows[static_cast<size_t>(row - 6)].substr(static_cast<size_t>(column - 3), width);
  };
  EXPECT_EQ(at(5, 6, 11), " Unshifted ");
  EXPECT_EQ(at(68, 6, 9), " Shifted ");
  // The divider in column 40 is drawn with the double-line characters of code page 437 and joins
  // the frame at the top and the bottom.
  EXPECT_EQ(at(40, 6, 1), "\xCB");
  for (int row = 7; row <= 19; ++row) EXPECT_EQ(at(40, row, 1), "\xBA") << row;
  EXPECT_EQ(at(40, 20, 1), "\xCA");
  // A key stands on row 7 plus its number within its half, so F1 is on row 8 and F12 on row 19.
  // The name takes four columns and the title fills the rest.
  EXPECT_EQ(at(6, 8, 34), "F1  Mail reader                   ");
  EXPECT_EQ(at(43, 8, 35), "F1  Shifted one                    ");
  EXPECT_EQ(at(6, 19, 34), "F12 Twelve                        ");
  // Of the 36 characters of this title 29 are shown, so a long one cannot run into the frame.
  EXPECT_EQ(at(43, 19, 35), "F12 ABCDEFGHIJKLMNOPQRSTUVWXYZ012  ");
  EXPECT_EQ(at(6, 13, 34), "F6                                ");
}

TEST_F(FunctionKeysWindowTest, ClosesOnAKeyThatStaysWaitingOrAfterThirtySeconds) {
  SetCursorPosition(m_.screen_fixture.screen, 7, 9);
  CursorState cursor = GetCursor(m_.screen_fixture.screen);
  std::vector<Cell> before = Cells();
  // A key typed before the window opened is dropped; the one that closes it stays.
  m_.keyboard().Type("a");
  Show("{wait:1000}{F3}");
  EXPECT_TRUE(Cells() == before);
  EXPECT_EQ(GetCursor(m_.screen_fixture.screen), cursor);
  // The window only looks at the closing key. It stays in the queue for the caller, so F3 both
  // closes the help and can act as a function key.
  ASSERT_EQ(m_.keyboard().pending_keys(), 1);
  EXPECT_EQ(m_.keyboard().ReadKey().scan, NamedKey("F3").scan);

  int64_t opened = ClockMilliseconds(m_.clock());
  Show("");
  // The upper limit lets the idle wait overshoot by less than a second, without accepting a much
  // longer time-out.
  EXPECT_GE(ClockMilliseconds(m_.clock()) - opened, 30000);
  EXPECT_LT(ClockMilliseconds(m_.clock()) - opened, 31000);
  EXPECT_TRUE(Cells() == before);
  EXPECT_EQ(m_.keyboard().pending_keys(), 0);
}

}  // namespace
}  // namespace zpm::test
