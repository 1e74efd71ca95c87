// The keys of the main screen as one table: each row is a key, the command it runs
// and the protection bit asked before it. The key dispatcher and the menus' key labels
// both read it, so a key is changed in one place.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "foundation/records/field_record.h"
#include "manager/loop/commands.h"
#include "platform/terminal/keyboard.h"

namespace zpm {

struct KeyBinding {
  KeyEvent key;       // character 0: an extended key, matched by its scan code
  const char* label;  // as the menus show it: "Alt-Q", "Ctrl-L"
  Command command;
  std::optional<FlagField> protection;  // asked by RunCommand before the command runs
};

std::span<const KeyBinding> MainScreenKeys();

// The row of a key (an extended key by its scan code, any other by its character);
// null for a key the main screen does not know. The user function keys are not here.
const KeyBinding* BindingOf(KeyEvent key);

// The label of the first key that runs the command; empty when no key does.
std::string_view KeyLabelOf(Command command);
std::optional<FlagField> ProtectionOf(Command command);

}  // namespace zpm
