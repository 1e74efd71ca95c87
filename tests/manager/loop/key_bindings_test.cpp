// The main screen's key table: every key known once, its label the key's own name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/config/config_record.h"
#include "manager/loop/key_bindings.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

TEST(KeyBindings, EachKeyIsBoundOnceAndLabelledWithItsName) {
  std::set<std::pair<uint8_t, uint8_t>> keys;
  for (const KeyBinding& binding : MainScreenKeys()) {
    EXPECT_TRUE(keys.insert({binding.key.character, binding.key.scan}).second) << binding.label;
    // Tab is the sysop's Ctrl-I.
    std::string name = KeyName(binding.key) == "Tab" ? "Ctrl-I" : KeyName(binding.key);
    EXPECT_EQ(name, binding.label);
    EXPECT_EQ(BindingOf(binding.key), &binding);
  }
}

TEST(KeyBindings, ExtendedKeysMatchByScanCodeAndOthersByCharacter) {
  // Scan 13h is Alt-R as an extended key; character 13h is Ctrl-S.
  ASSERT_NE(BindingOf(KeyEvent{0, scan::kAltR}), nullptr);
  EXPECT_EQ(BindingOf(KeyEvent{0, scan::kAltR})->command, Command::kRecentActivity);
  EXPECT_EQ(BindingOf(KeyEvent{0xE0, scan::kAltR})->command, Command::kRecentActivity);
  EXPECT_EQ(BindingOf(KeyEvent{key_char::kCtrlS, 0x1F})->command, Command::kScanMessageBase);
  EXPECT_EQ(BindingOf(KeyEvent{'x', 0x2D}), nullptr);
  EXPECT_EQ(BindingOf(KeyEvent{0, scan::kF1}), nullptr);  // the user keys are not commands
}

bool Protects(Command command, FlagField bit) {
  std::optional<FlagField> found = ProtectionOf(command);
  return found && found->offset == bit.offset && found->bit == bit.bit;
}

TEST(KeyBindings, ProtectedCommandsCarryTheirBit) {
  EXPECT_TRUE(Protects(Command::kQuit, cfg::kProtectQuit));
  EXPECT_TRUE(Protects(Command::kFaxViewer, cfg::kProtectFaxViewer));
  EXPECT_FALSE(ProtectionOf(Command::kForcedPoll).has_value());
  EXPECT_EQ(KeyLabelOf(Command::kProgramsMenu), "Alt-P");
}

}  // namespace
}  // namespace zpm
