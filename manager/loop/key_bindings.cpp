/*
 * Keeps the main screen's keys in one table and looks rows up by key or by command. Each lookup
 * walks the rows from the top and stops at the first hit, so row order matters once a command has
 * two keys. A keystroke is first sorted into extended or plain, which decides whether scan code or
 * character is compared. A command without a row gives an empty label and no protection.
 */
#include "manager/loop/key_bindings.h"

#include <vector>

#include "foundation/config/config_record.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

constexpr KeyEvent Alt(uint8_t scan) { return KeyEvent{0, scan}; }
// The scan code stays 0 because BindingOf matches these rows by character alone.
constexpr KeyEvent Ctrl(uint8_t character) { return KeyEvent{character, 0}; }

// Commands without a protection bit leave the check to the work they start.
const std::vector<KeyBinding>& Table() {
  // Built on the first call and kept until the program ends, so row pointers and spans handed out
  // stay valid. Alt-P and Alt-H both run kProgramsMenu; KeyLabelOf gives "Alt-P" because that row
  // comes first.
  static const std::vector<KeyBinding> table = {
      {Alt(scan::kAltQ), "Alt-Q", Command::kQuit, cfg::kProtectQuit},
      {Alt(scan::kAltE), "Alt-E", Command::kMailReader, cfg::kProtectEditor},
      {Alt(scan::kAltR), "Alt-R", Command::kRecentActivity, std::nullopt},
      {Alt(scan::kAltU), "Alt-U", Command::kUtilitiesMenu, std::nullopt},
      {Alt(scan::kAltI), "Alt-I", Command::kInboundActivity, std::nullopt},
      {Alt(scan::kAltO), "Alt-O", Command::kOutboundActivity, std::nullopt},
      {Alt(scan::kAltP), "Alt-P", Command::kProgramsMenu, std::nullopt},
      {Alt(scan::kAltH), "Alt-H", Command::kProgramsMenu, std::nullopt},
      {Alt(scan::kAltF), "Alt-F", Command::kForcedPoll, std::nullopt},
      {Alt(scan::kAltG), "Alt-G", Command::kRequestFiles, std::nullopt},
      {Alt(scan::kAltK), "Alt-K", Command::kUserKeysHelp, std::nullopt},
      {Alt(scan::kAltL), "Alt-L", Command::kLockKeyboard, std::nullopt},
      {Alt(scan::kAltZ), "Alt-Z", Command::kDosShell, std::nullopt},
      {Alt(scan::kAltC), "Alt-C", Command::kSetupProgram, cfg::kProtectSetup},
      {Alt(scan::kAltN), "Alt-N", Command::kNodelistManager, cfg::kProtectNodelist},
      {Alt(scan::kAltM), "Alt-M", Command::kMailMenu, std::nullopt},
      {Alt(scan::kAltF1 + 6), "Alt-F7", Command::kRescanAllTasks, cfg::kProtectUtilities},
      {Ctrl(key_char::kCtrlF), "Ctrl-F", Command::kFaxViewer, cfg::kProtectFaxViewer},
      {Ctrl(key_char::kTab), "Ctrl-I", Command::kImportNetmail, std::nullopt},
      {Ctrl(key_char::kCtrlL), "Ctrl-L", Command::kCallerActivity, std::nullopt},
      {Ctrl(key_char::kCtrlO), "Ctrl-O", Command::kSendMessage, std::nullopt},
      {Ctrl(key_char::kCtrlS), "Ctrl-S", Command::kScanMessageBase, std::nullopt},
      {Ctrl(key_char::kCtrlT), "Ctrl-T", Command::kSearchPackets, std::nullopt},
      {Ctrl(key_char::kSpace), "Space", Command::kNone, std::nullopt},
  };
  return table;
}

// An extended key may arrive with 0 or 0xE0 as its character; both forms find the same row.
bool IsExtended(KeyEvent key) { return key.character == 0 || key.character == 0xE0; }

}  // namespace

std::span<const KeyBinding> MainScreenKeys() { return Table(); }

const KeyBinding* BindingOf(KeyEvent key) {
  bool extended = IsExtended(key);
  for (const KeyBinding& binding : Table()) {
    // Rows store 0 for extended keys, so the row is tested for 0 and not for the key's own
    // character, which may be 0xE0.
    bool match = extended ? binding.key.character == 0 && binding.key.scan == key.scan
                          : binding.key.character == key.character;
    if (match) return &binding;
  }
  return nullptr;
}

std::string_view KeyLabelOf(Command command) {
  for (const KeyBinding& binding : Table()) {
    if (binding.command == command) return binding.label;
  }
  return {};
}

std::optional<FlagField> ProtectionOf(Command command) {
  for (const KeyBinding& binding : Table()) {
    // The first row decides even when it has no protection bit; later rows of the same command are
    // not asked.
    if (binding.command == command) return binding.protection;
  }
  return std::nullopt;
}

}  // namespace zpm
