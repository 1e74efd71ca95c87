/*
 * Describes a screen with a password item above ten toggles that share one flags field. The
 * password has its own action, which asks for the new text and stores a number computed from it.
 */
#include "foundation/config/config_record.h"
#include "foundation/text/crc32.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/ui_keys.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

// A non-empty entry becomes the password, an empty one removes it, Esc keeps it.
void ChangeManagerPassword(ScreenRun& run) {
  Screen& screen = run.screen();
  HelpLine(screen, "Enter new password or press ~Esc~ to retain old password:");
  std::string password;
  UiKey key = ChangePassword(screen, 57, 25, 15, false, false, password);
  // Esc can show up as the returned key or as the last field key, and either one leaves the stored
  // value alone.
  if (key != ui_key::kEsc && screen.last_field_key() != ui_key::kEsc) {
    // The record receives the check value, not the text itself.
    run.record.Set(cfg::kPassword, static_cast<int32_t>(PasswordCheckValue(password)));
  }
  HelpLine(screen, "");
}

}  // namespace

ScreenDef ProtectionScreen() {
  ScreenDef def{WindowFrame{Rect{28, 7, 47, 21}, "Protection"}, 30, 45, 9,
                help_section::kProtection};
  ScreenItem password{0, "Password", "", ItemKind::kText};
  password.action = ChangeManagerPassword;
  def.items.push_back(password);
  static constexpr std::string_view kLabels[] = {
      "Quit",     "DOS shell", "Function keys", "Request files", "Forced poll",
      "Nodelist", "Editor",    "Setup",         "Utilities",     "Fax viewer"};
  // Label n belongs to bit n and row n + 1: "Setup" is bit 7 on row 8. Reordering the labels would
  // change what already stored bits mean.
  for (int bit = 0; bit < 10; ++bit) {
    def.items.push_back(ToggleItem(bit + 1, kLabels[bit], "",
                                   FlagField{cfg::kProtection.offset, static_cast<uint8_t>(bit)},
                                   {{0, " "}, {1, "\xFE"}}));
  }
  // The GoBackTimer does not close this screen.
  def.timer = false;
  def.help = HelpMode::kKeep;
  return def;
}

}  // namespace zpm
