// The Function keys list, read with F11, F12 and the Shift-F keys, and the entry
// editor of one key.
#include <gtest/gtest.h>

#include "foundation/records/external_program.h"
#include "platform/terminal/scan_codes.h"
#include "setup/session/entry_points.h"
#include "tests/setup/editors/editor_fixture.h"

namespace zpm::test {
namespace {

namespace pf = program_field;

class FunctionKeysTest : public testing::Test, public EditorFixture {
 protected:
  // Indexes count from 0: F1 to F12 are 0 to 11 and Shift-F1 to Shift-F12 are 12 to 23.
  ExternalProgram Key(int index) const { return config.Get(cfg::FunctionKey(index)); }
  void SetTitle(int index, const std::string& title) {
    ExternalProgram program = Key(index);
    program.Set(pf::kProgramTitle, title);
    config.Set(cfg::FunctionKey(index), program);
  }
  // Queues a key behind whatever was typed before, so the order of Type and Press calls is the
  // order of reading.
  void Press(KeyEvent key) { keyboard().Add(key); }
};

TEST_F(FunctionKeysTest, EveryFunctionKeyOpensItsOwnEntry) {
  // Shift-F3 gives 12 + 3 - 1 = 14, and the title typed for it is "Key 15".
  struct Case {
    KeyEvent key;
    int index;
    const char* title;
  } cases[] = {
      {ScanKey(scan::kF1), 0, " F1 "},
      {ScanKey(scan::kF12), 11, " F12 "},
      {ScanKey(scan::FunctionKey(3, scan::Modifier::kShift)), 14, " Shift-F3 "},
      {ScanKey(scan::kShiftF12), 23, " Shift-F12 "},
  };
  for (const Case& c : cases) {
    keyboard().Type(kOpen);
    Press(c.key);
    keyboard().Type(kOpen).Type("{Enter}Key " + std::to_string(c.index + 1) + "{Enter}`{Esc}{Esc}");
    EditFunctionKeys(session);
    const std::string title = c.title;  // ends one column left of the corner at 76
    // For " F1 ", 4 long, the text starts at offset 71 and so fills columns 72 to 75.
    EXPECT_EQ(Shot(7).substr(75 - title.size(), title.size()), title);
    EXPECT_EQ(Key(c.index).Get(pf::kProgramTitle), "Key " + std::to_string(c.index + 1));
  }
  EXPECT_EQ(screen().windows().size(), 0);
}

TEST_F(FunctionKeysTest, ALongDescriptionIsCutInTheListAndWholeInTheEditor) {
  // The literal has 34 characters and the added "!" makes 35; the list has room for the first 29
  // and a blank.
  const std::string title = "A description of thirty-five chars";
  SetTitle(23, title + "!");
  keyboard().Type(kOpen).Type("`");
  Press(ScanKey(scan::kShiftF12));
  keyboard().Type(kOpen).Type("{End}");  // a key the editor ignores, for the snapshot
  EditFunctionKeys(session);
  std::vector<std::string> list = snapshot;
  EXPECT_EQ(list[18].substr(37, 10), "Shift-F12 ");
  EXPECT_EQ(list[18].substr(47, 30), title.substr(0, 29) + " ");
  // The right half begins 2 + 32 = 34 columns after F1, at offset 37, the same as in the Shift-F12
  // row eleven rows further down.
  EXPECT_EQ(list[7].substr(3, 43), "F1" + std::string(32, ' ') + "Shift-F1 ");
}

TEST_F(FunctionKeysTest, TheEntryEditorProposesASemaphoreAndADriveAndTogglesFlags) {
  keyboard().Type(kOpen);
  Press(ScanKey(scan::FunctionKey(2)));
  // The program file has to be entered first, because the proposals below are derived from it:
  // TOSS.SEM from its name and drive D from its path.
  keyboard().Type(kOpen).Type("{Down}{Enter}D:\\UTIL\\TOSS.EXE{Enter}");
  keyboard().Type("{Down}{Down}{Enter}640{Enter}{Down}{Enter}{Down}{Down}{Enter}");
  keyboard().Type("{Down}{Enter}{Enter}");               // Create semaphore: the proposal
  keyboard().Type("{Down}{Enter}500{Enter}");            // Minimum diskspace: drive D
  keyboard().Type("{Down}{Enter}{Down}{Down} {Enter}");  // Check drives: E as well
  keyboard().Type("{Down}{Enter}`{Esc}{Esc}");           // Pause execution
  EditFunctionKeys(session);
  ExternalProgram key = Key(1);
  EXPECT_EQ(key.Get(pf::kProgramFile), "D:\\UTIL\\TOSS.EXE");
  EXPECT_EQ(key.Get(pf::kMemory), 640);
  // Three flag items are toggled with one Enter each and the one skipped between them stays off,
  // giving 0x0D.
  EXPECT_EQ(key.Get(pf::kFlags), 0x01 | 0x04 | 0x08);
  EXPECT_EQ(key.Get(pf::kCreateSemaphore), "TOSS.SEM");
  EXPECT_EQ(key.Get(pf::kMinimumDiskspace), 500);
  // D is bit 1 (0x02) and E is bit 2 (0x04). D was already marked by the proposal, so the script's
  // space only adds E.
  EXPECT_EQ(key.Get(pf::kCheckDrivesFirst), 0x06);  // D and E
  EXPECT_EQ(Shot(12).substr(24, 6), "640 kB");
  EXPECT_EQ(Shot(18).substr(24, 2), "DE");
  EXPECT_EQ(Shot(19).substr(24, 3), "Yes");
}

}  // namespace
}  // namespace zpm::test
