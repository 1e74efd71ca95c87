/*
 * Runs the field editors on scripted keys and compares the text, the ending key and the screen
 * cells they leave. Keys are queued before the editor is called, since the call returns only when
 * the edit has ended by Enter, Esc or a time-out. The fixture's screen, keyboard and clock live
 * through a whole test, so later cases start from what earlier ones left. The first tests cover
 * the plain line editor, the later ones the typed fields that check or convert the entry.
 */
#include "foundation/ui/field_editor.h"

#include <gtest/gtest.h>

#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "tests/support/screen_fixture.h"

namespace zpm {
namespace {

using test::ScreenFixture;

class FieldEditorTest : public ::testing::Test, public ScreenFixture {};

struct EditCase {
  const char* initial;
  FieldType type;
  int width;
  // Plain characters are typed as they stand, a name in braces is one special key, and {wait:n}
  // lets n milliseconds pass before the next key.
  const char* script;
  const char* result;
  UiKey key;
};

TEST_F(FieldEditorTest, KeySequencesGiveTextAndEndingKey) {
  const FieldType kText = FieldType::kText;
  // The blank-run case works like this: Ctrl-Right goes from the start of "hello   world" to the
  // w, three Lefts go back to the first blank, and Ctrl-T deletes all three blanks. In the typed
  // fields unsuitable characters are dropped while the rest goes in, and kTime stops at five
  // characters although the field is 8 wide.
  const EditCase cases[] = {
      {"old", kText, 8, "x{Enter}", "x", ui_key::kEnter},  // first key replaces
      {"old", kText, 8, "{End}x{Enter}", "oldx", ui_key::kEnter},
      {"old", kText, 8, "{Left}x{Enter}", "olxd", ui_key::kEnter},
      {"old", kText, 8, "new{Esc}", "old", ui_key::kEsc},
      {"abcd", kText, 4, "{Home}x{Enter}", "abcd", ui_key::kEnter},       // full: insert refused
      {"abcd", kText, 4, "{Ins}{Left}x{Enter}", "abcx", ui_key::kEnter},  // overwrite
      {"abcd", kText, 8, "{Home}{Ins}xy{Enter}", "xycd", ui_key::kEnter},
      {"hello world", kText, 20, "{Home}{CtrlT}{Enter}", " world", ui_key::kEnter},
      {"hello   world", kText, 20, "{Home}{CtrlRight}{Left}{Left}{Left}{CtrlT}{Enter}",
       "helloworld", ui_key::kEnter},
      {"hello world", kText, 20, "{CtrlBackspace}{Enter}", "hello", ui_key::kEnter},
      {"one,two", kText, 20, "{CtrlBackspace}{Enter}", "one", ui_key::kEnter},
      {"ab   ", kText, 20, "{CtrlBackspace}{Enter}", "ab", ui_key::kEnter},
      {"abc def", kText, 20, "{CtrlLeft}x{Enter}", "abc xdef", ui_key::kEnter},
      {"c:\\fido\\in", kText, 20, "{CtrlLeft}{CtrlLeft}x{Enter}", "c:\\xfido\\in", ui_key::kEnter},
      {"abc", kText, 8, "{CtrlY}{Enter}", "", ui_key::kEnter},
      {"abc", kText, 8, "{CtrlY}x{Enter}", "x", ui_key::kEnter},
      {"abc", kText, 8, "{Backspace}{Enter}", "ab", ui_key::kEnter},
      {"abc", kText, 8, "{Home}{Del}{Enter}", "bc", ui_key::kEnter},
      {"", kText, 8, "a|\xE9{Enter}", "a|\xE9", ui_key::kEnter},
      {"", FieldType::kUpperText, 8, "ab c{Enter}", "AB C", ui_key::kEnter},
      {"", FieldType::kPath, 20, "c:\\mail|{Enter}", "C:\\MAIL", ui_key::kEnter},
      {"", FieldType::kName, 8, "a.b c{Enter}", "ABC", ui_key::kEnter},
      {"", FieldType::kNumber, 8, "1a 2.{Enter}", "12", ui_key::kEnter},
      {"", FieldType::kTime, 8, "12:345{Enter}", "12:34", ui_key::kEnter},
      {"", FieldType::kFileName, 12, "a b.c\\{Enter}", "AB.C", ui_key::kEnter},
  };
  for (const EditCase& c : cases) {
    std::string text = c.initial;
    keyboard.Type(c.script);
    UiKey key = EditLine(screen, 10, 5, c.width, c.type, text);
    EXPECT_EQ(text, c.result) << c.initial << " / " << c.script;
    EXPECT_EQ(key, c.key) << c.script;
    EXPECT_EQ(screen.last_field_key(), c.key);
    // A key left over would be read by the next case and make that one fail instead.
    EXPECT_EQ(keyboard.pending_keys(), 0) << c.script;
  }
}

TEST_F(FieldEditorTest, FieldShowsTextPaddedAndMasksPasswords) {
  std::string text = "ab";
  keyboard.Type("{Enter}");
  EditLine(screen, 10, 5, 5, FieldType::kText, text);
  EXPECT_EQ(ReadRowText(screen, 10, 5, 14), "ab\xB0\xB0\xB0");
  EXPECT_EQ(buffer.At(10, 5).attribute, screen.palette()[slot::kFieldEdit]);
  EXPECT_FALSE(buffer.cursor().visible());

  text = "secret";
  keyboard.Type("{Enter}");
  EditLine(screen, 10, 6, 8, FieldType::kPassword, text);
  // One mask character stands for each of the six letters, and the filler takes the two columns
  // left of the width 8.
  EXPECT_EQ(ReadRowText(screen, 10, 6, 17), "\xFE\xFE\xFE\xFE\xFE\xFE\xB0\xB0");
}

TEST_F(FieldEditorTest, EnterZeroesTheStorageAfterTheTextUpToTheWidth) {
  ByteRecord record(12);
  record.SetStr(1, 10, "abcdefghij");
  // The view starts at the length byte in offset 1, so the characters lie in offsets 2 to 11. With
  // a width of 8 the edit owns offsets 2 to 9: "abc" and five zeros. The old i and j behind them
  // must survive.
  ByteView field = record.view().Sub(1, 11);
  keyboard.Type("abc{Enter}");
  EditLine(screen, 1, 1, 8, FieldType::kText, field);
  const std::vector<uint8_t> expected = {0, 3, 'a', 'b', 'c', 0, 0, 0, 0, 0, 'i', 'j'};
  EXPECT_EQ(record.raw(), expected);
}

TEST_F(FieldEditorTest, ThirtySecondsWithoutAKeyEndTheEditWithKeyNone) {
  const int64_t start = ClockMilliseconds(clock);
  std::string text = "old";
  keyboard.Type("{End}x");
  int waits = keyboard.waits();
  EXPECT_EQ(EditLine(screen, 1, 1, 8, FieldType::kText, text), ui_key::kNone);
  EXPECT_EQ(text, "old");
  // The x takes no time on the clock, so the whole span is the wait for a key that does not come.
  EXPECT_EQ(ClockMilliseconds(clock) - start, 30000);
  EXPECT_LE(keyboard.waits() - waits, 32) << "a wake-up a second, not one a clock tick";

  // Each key restarts the timer.
  keyboard.Type("{wait:25000}{End}{wait:25000}x{Enter}");
  // 50 seconds pass in this edit, more than the limit, but no single gap reaches 30.
  EXPECT_EQ(EditLine(screen, 1, 1, 8, FieldType::kText, text), ui_key::kEnter);
  EXPECT_EQ(text, "oldx");

  text = "secret";
  // No key is queued here, so the edit times out at once from the script's view. A password is
  // emptied then, where the plain text above got its old value back.
  EXPECT_EQ(EditLine(screen, 1, 1, 8, FieldType::kPassword, text), ui_key::kNone);
  EXPECT_EQ(text, "");
}

TEST_F(FieldEditorTest, AltZRunsTheShellAndTheFieldGoesOn) {
  int shells = 0;
  screen.hooks().alt_z = [&](int) { ++shells; };
  std::string text = "old";
  keyboard.Type("{AltZ}{Enter}");
  // ReadUiKey gives kNone after Alt-Z, the same value that EditLine returns on a time-out. The
  // edit must tell the two apart and still be there to take the Enter.
  EXPECT_EQ(EditLine(screen, 1, 1, 8, FieldType::kText, text), ui_key::kEnter);
  EXPECT_EQ(shells, 1);
  EXPECT_EQ(text, "old");
}

TEST_F(FieldEditorTest, TypedFieldsRedrawTheirValue) {
  std::string text = "abc";
  keyboard.Type("xyz{Enter}");
  EditText(screen, 10, 3, 5, FieldType::kText, text);
  // Six columns are read for a width of 5, because the redraw also blanks the column after the
  // field.
  EXPECT_EQ(ReadRowText(screen, 10, 3, 15), "xyz   ");
  EXPECT_EQ(buffer.At(10, 3).attribute, screen.palette()[slot::kDataEntry]);

  std::string password = "old";
  keyboard.Type("pw{Esc}");
  EXPECT_EQ(EditPassword(screen, 10, 4, 5, password), ui_key::kEsc);
  // Esc empties a password and does not bring "old" back, unlike Esc in a text field.
  EXPECT_EQ(password, "");
  EXPECT_EQ(ReadRowText(screen, 10, 4, 15), "      ");
  EXPECT_EQ(buffer.At(10, 4).attribute, kPasswordBlankAttribute);
}

TEST_F(FieldEditorTest, NumberFieldsClampAndTreatEmptyAsZero) {
  struct Case {
    uint8_t value;
    const char* script;
    uint8_t result;
  } cases[] = {{7, "300{Enter}", 255},
               {7, "{CtrlY}{Enter}", 0},
               {7, "9{Esc}", 7},
               {7, "99999999{Enter}", 255}};
  // An entry above the limit becomes the limit, so 300 gives 255, and an emptied field gives 0.
  // Esc drops the typed 9 and keeps the 7.
  for (const Case& c : cases) {
    uint8_t value = c.value;
    keyboard.Type(c.script);
    EditByte(screen, 1, 1, 8, value, 255);
    EXPECT_EQ(value, c.result) << c.script;
  }
  uint16_t word = 1;
  // 70000 does not fit 16 bits and would wrap to 4464 if it were narrowed before the comparison
  // with the limit. 9999 shows that the limit is applied first.
  keyboard.Type("70000{Enter}");
  EditWord(screen, 1, 1, 5, word, 9999);
  EXPECT_EQ(word, 9999);
  EXPECT_EQ(ReadRowText(screen, 1, 1, 6), "9999  ");

  int32_t number = 12;
  // One call reads all three entries: neither the emptied field nor 99999999999, which is beyond
  // 32 bits, ends it, and the field opens again until 345 is accepted.
  keyboard.Type("{CtrlY}{Enter}99999999999{Enter}345{Enter}");
  EditLong(screen, 1, 1, 11, number);
  EXPECT_EQ(number, 345);
}

TEST_F(FieldEditorTest, TimeFieldReopensUntilTheTimeIsValid) {
  // In the entry 12345 the third character gives way to the colon, which makes 12:45. 1234 is too
  // short for that and is refused, as is 7:3 without its leading zeros. Esc after a refused entry
  // brings back the time from before the call, not the refused one.
  struct Case {
    const char* script;
    const char* result;
    int reopened;
  } cases[] = {
      {"23:59{Enter}", "23:59", 0},           {"24:00{Enter}23:59{Enter}", "23:59", 1},
      {"7:3{Enter}07:30{Enter}", "07:30", 1}, {"12:60{Enter}1234{Enter}12345{Enter}", "12:45", 2},
      {"99:99{Enter}{Esc}", "10:00", 1},
  };
  for (const Case& c : cases) {
    std::string text = "10:00";
    int edits = 0;
    // Each edit ends with one Enter or Esc, so counting these keys counts the edits. The first is
    // the normal opening, hence the minus one below.
    screen.hooks().key = [&](UiKey& key) { edits += key == ui_key::kEnter || key == ui_key::kEsc; };
    keyboard.Type(c.script);
    EditTime(screen, 1, 1, text);
    EXPECT_EQ(text, c.result) << c.script;
    EXPECT_EQ(edits - 1, c.reopened) << c.script;
    EXPECT_EQ(keyboard.pending_keys(), 0) << c.script;
  }
}

}  // namespace
}  // namespace zpm
