/*
 * Checks windows, saved screens, writes beneath them, the help line, string helpers and key
 * translation on an 80 x 25 cell buffer. Window tests mostly fill the screen with a pattern, copy
 * the cells, act, and compare with the copy, so a cell that is not put back shows up. Windows and
 * saved screens nest, so they are taken away in the reverse order of their arrival. Text written
 * beneath them has to land in the copies they hold and come to light as they go. The key tests
 * queue events and measure waiting on the fixture's clock.
 */
#include "foundation/ui/windows.h"

#include <gtest/gtest.h>

#include "foundation/ui/help_line.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "tests/support/screen_fixture.h"

namespace zpm {
namespace {

using test::ScreenFixture;

class WindowsTest : public ::testing::Test, public ScreenFixture {};

// Columns and rows count from 1 and all four edges belong to the rectangle. The shadow lies
// outside it.
bool Inside(const Rect& r, int c, int row) {
  return c >= r.left && c <= r.right && row >= r.top && row <= r.bottom;
}

TEST_F(WindowsTest, CloseRestoresEveryCellAtEdgesWithAndWithoutShadow) {
  // The first frame has room on all sides. The others touch the right edge, the bottom edge and
  // both, where a part of the shadow would fall off the screen.
  const Rect frames[] = {{10, 5, 40, 12}, {60, 3, 80, 9}, {5, 20, 30, 25}, {70, 22, 80, 25}};
  for (bool no_shadow : {false, true}) {
    for (const Rect& frame : frames) {
      SCOPED_TRACE(testing::Message()
                   << frame.left << "," << frame.top << " no_shadow " << no_shadow);
      FillPattern();
      // Position and shape are set to unusual values here and changed once the window is open, so
      // that the close has something to restore.
      SetCursorPosition(screen, 3, 4);
      SetCursorShape(screen, 14, 0);
      screen.set_no_shadow(no_shadow);
      const std::vector<Cell> before = buffer.cells();
      const CursorState cursor = buffer.cursor();
      ASSERT_TRUE(OpenWindow(screen, frame, 0x1F));
      SetCursorPosition(screen, 1, 1);
      NormalCursor(screen);
      for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
          // Cells are stored row by row from 0 while columns and rows count from 1: column 1 of
          // row 2 is index 80.
          Cell was = before[(r - 1) * 80 + c - 1];
          Cell now = buffer.At(c, r);
          if (Inside(frame, c, r)) continue;
          // The shadow is one column to the right and one row below, each starting one cell in
          // from the corner. For the frame 10,5 to 40,12 that is column 41 in rows 6 to 13 and row
          // 13 in columns 11 to 41. It changes only the attribute, and the character under it
          // stays readable.
          bool shadow =
              !no_shadow && ((c == frame.right + 1 && r > frame.top && r <= frame.bottom + 1) ||
                             (r == frame.bottom + 1 && c > frame.left && c <= frame.right + 1));
          EXPECT_EQ(now.character, was.character) << c << "," << r;
          EXPECT_EQ(now.attribute, shadow ? 0x08 : was.attribute) << c << "," << r;
        }
      }
      CloseWindow(screen);
      EXPECT_EQ(buffer.cells(), before);
      EXPECT_EQ(buffer.cursor(), cursor);
    }
  }
}

TEST_F(WindowsTest, DoubleFrameFilledAndStandardColourInterior) {
  OpenWindow(screen, Rect{2, 2, 6, 5}, 0x0B);  // slot 3: interior in 07h
  EXPECT_EQ(ReadRowText(screen, 2, 2, 6), "\xC9\xCD\xCD\xCD\xBB");
  EXPECT_EQ(ReadRowText(screen, 2, 3, 6), "\xBA   \xBA");
  EXPECT_EQ(ReadRowText(screen, 2, 5, 6), "\xC8\xCD\xCD\xCD\xBC");
  EXPECT_EQ(buffer.At(2, 3).attribute, 0x0B);
  EXPECT_EQ(buffer.At(3, 3).attribute, 0x07);
  OpenWindow(screen, Rect{10, 2, 14, 5}, 0x1E);
  // Outside the standard colours the interior keeps the attribute of the frame, unlike 0x0B above.
  EXPECT_EQ(buffer.At(11, 3).attribute, 0x1E);
}

TEST_F(WindowsTest, SingleLineWindowShadowRowStartsTwoColumnsIn) {
  FillPattern();
  OpenWindow(screen, Rect{10, 5, 20, 8}, 0x0B, FrameStyle::kSingle);
  // In the single style only the sides are thin: the top edge still uses the double line CDh, and
  // the corner joins the two.
  EXPECT_EQ(ReadRowText(screen, 10, 5, 11), "\xD5\xCD");
  EXPECT_EQ(buffer.At(10, 6).character, 0xB3);
  // The frame starts in column 10, and its shadow row leaves column 11 alone, where the double
  // frame would already have darkened it.
  EXPECT_NE(buffer.At(11, 9).attribute, 0x08);
  EXPECT_EQ(buffer.At(12, 9).attribute, 0x08);
}

TEST_F(WindowsTest, SixWindowsNestAndTheSeventhIsRefusedWithItsClose) {
  FillPattern();
  const std::vector<Cell> original = buffer.cells();
  for (int i = 0; i < 6; ++i) {
    // Each window lies five columns right and one row down from the last, so they overlap. A close
    // in the wrong order would leave cells of another window behind.
    ASSERT_TRUE(OpenWindow(screen, Rect{2 + 5 * i, 2 + i, 30 + 5 * i, 10 + i}, 0x10 + i));
  }
  const std::vector<Cell> six_open = buffer.cells();
  // A refused open changes no cell but still counts for the next close. Callers can therefore
  // close without looking at the result; otherwise their close would take away the sixth window,
  // which belongs to someone else.
  EXPECT_FALSE(OpenWindow(screen, Rect{1, 1, 80, 24}, 0x70));
  EXPECT_EQ(buffer.cells(), six_open);
  CloseWindow(screen);  // pairs with the refused open
  EXPECT_EQ(buffer.cells(), six_open);
  for (int i = 0; i < 6; ++i) CloseWindow(screen);
  EXPECT_EQ(buffer.cells(), original);
  CloseWindow(screen);  // empty stack: nothing happens
  EXPECT_EQ(buffer.cells(), original);
}

TEST_F(WindowsTest, TitlesEndOneColumnLeftOfTheCorner) {
  OpenTitledWindow(screen, Rect{3, 6, 78, 21}, 0x0B, "Pathnames");
  // The title with its two blanks is 11 characters long and fills columns 67 to 77, next to the
  // corner in column 78.
  EXPECT_EQ(ReadRowText(screen, 67, 6, 78), " Pathnames \xB8");
  EXPECT_EQ(buffer.At(68, 6).attribute, screen.palette()[slot::kTitles]);
  CloseWindow(screen);

  FillPattern();
  const std::vector<Cell> before = buffer.cells();
  OpenFullScreenWindow(screen, 0x0B, "Setup");
  EXPECT_EQ(ReadRowText(screen, 73, 1, 80), " Setup \xB8");
  // The bottom corner is in row 24, so even a full-screen window leaves row 25 alone.
  EXPECT_EQ(buffer.At(1, 24).character, 0xD4);
  EXPECT_EQ(buffer.At(5, 25), before[24 * 80 + 4]);  // the help line stays
  CloseWindow(screen);
  EXPECT_EQ(buffer.cells(), before);
}

TEST_F(WindowsTest, WritesRunOnIntoTheNextRowAndStopAtTheEnd) {
  // Two of the four characters fit into row 1, and the rest goes on in row 2.
  WriteAt(screen, 79, 1, 0x1E, "abcd");
  EXPECT_EQ(ReadRowText(screen, 79, 1, 80), "ab");
  EXPECT_EQ(ReadRowText(screen, 1, 2, 2), "cd");
  WriteAt(screen, 79, 25, 0x1E, "xyz");  // past the last cell: dropped
  EXPECT_EQ(ReadRowText(screen, 79, 25, 80), "xy");
  WriteCharacters(screen, 1, 2, "Q");
  // WriteCharacters takes no attribute, so the Q keeps the 0x1E that the earlier write put there.
  EXPECT_EQ(buffer.At(1, 2), (Cell{'Q', 0x1E}));
  ScrollUp(screen, Rect{1, 1, 80, 2});
  // Row 2 has moved up to row 1, and the row that came free is blank.
  EXPECT_EQ(ReadRowText(screen, 1, 1, 2), "Qd");
  EXPECT_EQ(ReadRowText(screen, 1, 2, 2), "  ");
}

TEST_F(WindowsTest, SavedScreenSlotsRestoreCellsAndCursor) {
  FillPattern();
  SetCursorPosition(screen, 7, 8);
  const std::vector<Cell> before = buffer.cells();
  SaveScreen(screen, 2);
  buffer.Clear();
  SetCursorPosition(screen, 1, 1);
  RestoreScreen(screen, 1);  // empty slot: no change
  EXPECT_EQ(buffer.At(5, 5), (Cell{' ', 0x07}));
  RestoreScreen(screen, 2);
  EXPECT_EQ(buffer.cells(), before);
  EXPECT_EQ(buffer.cursor().column, 7);
  FreeScreen(screen, 2);
  // Slots count from 1 but the vector from 0, so index 1 is slot 2.
  EXPECT_TRUE(screen.saved_screens()[1].empty());
}

// What stays on the screen under windows (the manager's status screen): a line written
// beneath two overlapping windows shows where nothing covers it at once, and the rest
// of it as each window closes; the cursor comes back where it was last put beneath.
TEST_F(WindowsTest, WritesBeneathWindowsShowAsTheyClose) {
  FillPattern();
  const Rect lower{10, 5, 30, 10};
  const Rect upper{20, 8, 40, 12};
  ASSERT_TRUE(OpenWindow(screen, lower, 0x1F));
  ASSERT_TRUE(OpenWindow(screen, upper, 0x2F));
  SetCursorPosition(screen, 22, 9);
  const std::vector<Cell> with_windows = buffer.cells();
  const std::string line(50, 'X');
  WriteBeneath(screen, 1, 9, 0x4E, line);
  SetCursorBeneath(screen, 51, 9);
  auto written = [&](int c) { return buffer.At(c, 9) == (Cell{'X', 0x4E}); };
  auto as_before = [&](int c) { return buffer.At(c, 9) == with_windows[8 * 80 + c - 1]; };
  for (int c = 1; c <= 50; ++c) {
    // A shadow covers as well: column 31 belongs to the lower window and column 41 to the upper
    // one. Columns 1 to 9 and 42 to 50 are therefore the only ones that show the X at once.
    bool covered = Inside(lower, c, 9) || Inside(upper, c, 9) || c == 31 || c == 41;
    EXPECT_TRUE(covered ? as_before(c) : written(c)) << c;
  }
  // The cursor on the screen stays with the open window. The position put beneath counts only when
  // the last window has closed.
  EXPECT_EQ(buffer.cursor().column, 22);

  CloseWindow(screen);  // the upper one: what only it covered is written now
  // The check starts at 32 because column 31 still lies in the shadow of the lower window.
  for (int c = 32; c <= 50; ++c) EXPECT_TRUE(written(c)) << c;
  EXPECT_EQ(ReadRowText(screen, 10, 9, 10), "\xBA");  // the lower window still stands
  for (int c = 20; c <= 29; ++c) EXPECT_EQ(buffer.At(c, 9), (Cell{' ', 0x1F})) << c;
  CloseWindow(screen);
  EXPECT_EQ(ReadRowText(screen, 1, 9, 50), line);
  // The line is 50 long, so the cell after it must not have changed.
  EXPECT_TRUE(as_before(51));
  EXPECT_EQ(buffer.cursor().column, 51);
  EXPECT_EQ(buffer.cursor().row, 9);
}

// A program run under a dialog: the screen saved after the window opened, the program's
// screen cleared. A line written beneath meanwhile goes into the window's copy where
// the window covers it and into the saved screen elsewhere.
TEST_F(WindowsTest, AScreenSavedOverAWindowKeepsWhatIsWrittenBeneath) {
  FillPattern();
  const Rect dialog{5, 5, 20, 8};
  ASSERT_TRUE(OpenWindow(screen, dialog, 0x1F));
  const std::vector<Cell> with_dialog = buffer.cells();
  SaveScreen(screen, 1);
  buffer.Clear(0x07);
  WriteBeneath(screen, 1, 6, 0x0E, std::string(30, 'Y'));
  // The running program's screen must not show the line, which goes only into the copies.
  EXPECT_EQ(ReadRowText(screen, 1, 6, 30), std::string(30, ' '));
  RestoreScreen(screen, 1);
  for (int c = 1; c <= 30; ++c) {
    // The dialog covers columns 5 to 20 and its shadow column 21. These come back as they were,
    // and the Y appears on both sides of them.
    bool in_window = c >= dialog.left && c <= dialog.right + 1;
    Cell expected = in_window ? with_dialog[5 * 80 + c - 1] : Cell{'Y', 0x0E};
    EXPECT_EQ(buffer.At(c, 6), expected) << c;
  }
  CloseWindow(screen);
  EXPECT_EQ(ReadRowText(screen, 1, 6, 30), std::string(30, 'Y'));
}

// A save into a slot that holds one keeps both, and each restore puts the newest back;
// a line written beneath goes into the older copy, which covers the newer.
TEST_F(WindowsTest, SavesIntoOneSlotNest) {
  FillPattern();
  const std::vector<Cell> status = buffer.cells();
  SaveScreen(screen, 1);
  buffer.Clear(0x1F);  // a full-screen view
  const std::vector<Cell> view = buffer.cells();
  SaveScreen(screen, 1);
  buffer.Clear(0x07);
  WriteBeneath(screen, 1, 3, 0x0E, "Z");
  RestoreScreen(screen, 1);
  // The Z went into the older copy, so the view saved after it comes back without it.
  EXPECT_EQ(buffer.cells(), view);
  RestoreScreen(screen, 1);
  EXPECT_EQ(buffer.At(1, 3), (Cell{'Z', 0x0E}));
  EXPECT_EQ(buffer.At(2, 3), status[2 * 80 + 1]);
  buffer.Clear(0x07);
  RestoreScreen(screen, 1);  // the slot is empty now
  EXPECT_EQ(buffer.At(1, 3), (Cell{' ', 0x07}));
}

TEST_F(WindowsTest, HelpLineHighlightsKeyNamesAndBlanksTheRest) {
  FillPattern();
  HelpLine(screen, "~Space~-Select ~Enter~-Save ~Esc~-Exit");
  const std::string row = ReadRowText(screen, 1, 25, 80);
  EXPECT_EQ(row, PadRight("Space-Select Enter-Save Esc-Exit", 80));
  // One letter for each visible column, H for a key name and N for the rest. The tildes only
  // switch the colour and take no column, so the text is 32 long and what follows is normal.
  const std::string highlighted = "HHHHHNNNNNNNNHHHHHNNNNNNHHHNNNNN";
  for (size_t i = 0; i < 80; ++i) {
    bool high = i < highlighted.size() && highlighted[i] == 'H';
    EXPECT_EQ(buffer.At(static_cast<int>(i) + 1, 25).attribute, high ? 0x0E : 0x07) << i;
  }
  HelpLine(screen, "");
  EXPECT_EQ(ReadRowText(screen, 1, 25, 80), std::string(80, ' '));
}

TEST_F(WindowsTest, ACountOnTheHelpLineNeverRunsIntoItsWord) {
  // The word starts in column 73, and the count ends in column 71 with a blank between. A 3 is
  // padded to five places, and 123456 grows to the left into column 66 instead of pushing into the
  // word.
  for (int64_t count : {int64_t{3}, int64_t{99999}, int64_t{123456}}) {
    HelpLine(screen, "List" + std::string(68, ' ') + "entries");
    HelpLineCount(screen, count, 73);
    std::string shown = PadLeft(std::to_string(count), 5) + " entries";
    EXPECT_EQ(ReadRowText(screen, 1, 25, 80), PadRight("List", 79 - shown.size()) + shown + " ");
  }
}

TEST_F(WindowsTest, AMessageBoxPutsTheCallersHelpLineBack) {
  HelpLine(screen, "~Esc~-Exit");
  keyboard.Type("x");
  ShowMessageBox(screen, Rect{30, 10, 50, 14}, 32, "Failed", "Press any key to continue",
                 std::nullopt);
  EXPECT_EQ(ReadRowText(screen, 1, 25, 80), PadRight("Esc-Exit", 80));
  // The attribute is checked too, since a row put back without its highlighted key names would
  // pass the text comparison.
  EXPECT_EQ(buffer.At(1, 25).attribute, 0x0E);
}

TEST(UiStringsTest, PositionsAndPadding) {
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("abcdef", 4), "abcdef");
  EXPECT_EQ(PadLeft("7", 3), "  7");
  EXPECT_EQ(Replicate('-', 3), "---");
  // Positions count from 1, which leaves 0 free to mean not found.
  EXPECT_EQ(NthPosition("a\\b\\c", '\\', 2), 4);
  EXPECT_EQ(NthPosition("a\\b", '\\', 2), 0);
  EXPECT_EQ(LastPosition("a\\b\\c", '\\'), 4);
  EXPECT_EQ(LastPosition("abc", '\\'), 0);
  // A pattern of one character is counted, so "." gives 2. A longer one gives the position of its
  // match, so "D.*" gives 8, the place of the D.
  EXPECT_EQ(CountOrPosition("a.b.c", "."), 2);
  EXPECT_EQ(CountOrPosition("RECEIVED.*", "D.*"), 8);
  EXPECT_EQ(CountOrPosition("abc", "xy"), 0);
}

class UiKeysTest : public ::testing::Test, public ScreenFixture {};

TEST_F(UiKeysTest, KeyEventsBecomeUiKeys) {
  // Some keys share a code: Tab reads as Down, Shift-Tab as Up and Ctrl-Z as F5, so callers need
  // to handle only one of each pair.
  struct Case {
    const char* script;
    UiKey key;
  } cases[] = {
      {"{Tab}", ui_key::kDown},
      {"{ShiftTab}", ui_key::kUp},
      {"{F1}", ui_key::kF1},
      {"{F5}", ui_key::kF5},
      {"{CtrlZ}", ui_key::kF5},
      {"{F10}", ui_key::kF10},
      {"{Home}", ui_key::kHome},
      {"{PgDn}", ui_key::kPgDn},
      {"{Del}", ui_key::kDel},
      {"{CtrlRight}", ui_key::kCtrlRight},
      {"{Backspace}", ui_key::kBackspace},
      {"{CtrlBackspace}", ui_key::kCtrlBackspace},
      {"{Enter}", ui_key::kEnter},
      {"{Esc}", ui_key::kEsc},
      {"{CtrlT}", ui_key::kCtrlT},
      {"{CtrlY}", ui_key::kCtrlY},
      {"a", 'a'},
      {"~", '~'},
  };
  for (const Case& c : cases) {
    keyboard.Type(c.script);
    EXPECT_EQ(ReadUiKey(screen), c.key) << c.script;
  }
  // E0h in the first part does not settle the key: only the second part tells a cursor key from
  // the character with that code.
  EXPECT_EQ(UiKeyOf(KeyEvent{0xE0, 0x48}), ui_key::kUp);  // grey cursor key
  EXPECT_EQ(UiKeyOf(KeyEvent{0xE0, 0}), 0xE0);            // the character itself
}

TEST_F(UiKeysTest, IgnoredKeysAreSkippedAndHooksRun) {
  int idle_calls = 0;
  screen.hooks().idle = [&] { ++idle_calls; };
  // The hook gets the key by reference and may change it before the caller sees it, here from x to
  // y.
  screen.hooks().key = [](UiKey& key) {
    if (key == 'x') key = 'y';
  };
  // The first two events have no UI key and are passed over within the same call. The pause of 200
  // ms gives the idle hook time to run more than once before the x.
  keyboard.Add(KeyEvent{1, 0}).Add(KeyEvent{0, 0x40}).Pause(200).Type("x");
  EXPECT_EQ(ReadUiKey(screen), 'y');
  EXPECT_GT(idle_calls, 1);
  EXPECT_GT(renderer.presents(), 0);
}

TEST_F(UiKeysTest, AltZRunsTheShellOfTheScreensKindAndGivesNone) {
  // Starting at -1 tells a hook that never ran from one that was given a kind.
  int shell = -1;
  screen.hooks().alt_z = [&](int kind) { shell = kind; };
  screen.set_shell_kind(1);
  NormalCursor(screen);
  keyboard.Type("{AltZ}");
  EXPECT_EQ(ReadUiKey(screen), ui_key::kNone);
  EXPECT_EQ(shell, 1);
  EXPECT_FALSE(buffer.cursor().visible());
}

TEST_F(UiKeysTest, WaitGivesUpAtTheDeadlineOnTheClock) {
  const int64_t start = ClockMilliseconds(clock);
  // The limit is a point on the clock, not a duration. A missed deadline gives nullopt, which
  // stays distinct from the kNone of Alt-Z.
  EXPECT_EQ(ReadUiKeyUntil(screen, start + 3000), std::nullopt);
  EXPECT_EQ(ClockMilliseconds(clock) - start, 3000);
}

}  // namespace
}  // namespace zpm
