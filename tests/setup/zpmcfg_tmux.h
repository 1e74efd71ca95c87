// The real zpmcfg in tmux on a home directory that holds the default SETUP.MGR, the
// ways from its Main menu to the editors, and the bytes of the files it saved.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/config/new_configuration.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_keys.h"
#include "tests/support/tmux_session.h"

namespace zpm::test {

struct ZpmcfgOnDefaults {
  ZpmcfgOnDefaults() {
    dir.MakeDir("mgr");
    ScopedEnv temp("TEMP", "/tmp");
    dir.WriteBytes("mgr/SETUP.MGR", DefaultConfiguration().raw());
  }

  TmuxSession::Options Options() const {
    TmuxSession::Options options;
    options.environment = {{"ZPMGR", dir.Path("mgr")},
                           {"ZP", ""},
                           {"TEMP", "/tmp"},
                           {"TERM", "xterm-256color"},
                           {"LANG", "C.UTF-8"}};
    return options;
  }

  TempDir dir;
};

// zpmcfg started in its home directory.
inline std::vector<std::string> ZpmcfgCommand() {
  return {"sh", "-c", "cd \"$ZPMGR\" && exec \"$0\"", ZPM_ZPMCFG};
}

// The help lines of the System users and Function keys lists.
inline constexpr char kUserList[] = "System access. Enter-Edit";
inline constexpr char kFunctionKeyList[] = "Press the key you wish to change or Esc to exit";

// From the Main menu to the screens of the System data and Miscellaneous menus; each
// ends when the screen's own frame title or help line is shown.
inline std::vector<KeyStep> ToSystemUsers() {
  return {{"Enter", "Site information"}, {"Down", ""}, {"Enter", kUserList}};
}
inline std::vector<KeyStep> ToUserFunctions() {
  return {{"Down", "Miscellaneous options"},
          {"Enter", "Global options"},
          {"Down", ""},
          {"Down", ""},
          {"Enter", " User functions \xE2\x95\x95"}};
}
inline std::vector<KeyStep> ToFunctionKeys() {
  return {{"Down", "Miscellaneous options"},
          {"Enter", "Global options"},
          {"Down", ""},
          {"Down", ""},
          {"Down", ""},
          {"Enter", kFunctionKeyList}};
}

// The fill of a field being edited.
inline constexpr char kEditedField[] = "\xE2\x96\x91";

inline constexpr char kPasswordHelp[] = "Password required to access this user";
inline constexpr char kNewPassword[] = "Enter new password or press Esc to keep the old password";
inline constexpr char kVerifyPassword[] = "Re-enter the password for verification";

// From the System users list with user 1 selected: user number gets the name, the
// password (typed twice) and Supervisor access; the editor stays open on Access.
inline std::vector<KeyStep> MakeSupervisor(int number, const std::string& name,
                                           const std::string& password) {
  std::vector<KeyStep> steps(static_cast<size_t>(number - 1), KeyStep{"Down", ""});
  std::vector<KeyStep> edit = {{"Enter", " Edit " + std::to_string(number) + " "},
                               {"Enter", kEditedField},
                               Typed(name),
                               Gone("Enter", kEditedField),
                               {"Down", kPasswordHelp},
                               {"Enter", kNewPassword},
                               Typed(password),
                               {"Enter", kVerifyPassword},
                               Typed(password),
                               {"Enter", "Password  Yes"},
                               {"Down", "Type of this user"},
                               {"Enter", "Access    Supervisor"}};
  steps.insert(steps.end(), edit.begin(), edit.end());
  return steps;
}

// Waits until zpmcfg has ended; its exit status, none when it did not end.
inline std::optional<int> WaitForExit(const TmuxSession& session) {
  std::optional<int> status;
  session.WaitFor([&](const std::string&) { return (status = session.ExitStatus()).has_value(); });
  return status;
}

// Texts that only the sub-menus' windows show.
inline constexpr char kSystemDataMenu[] = "Pathnames";
inline constexpr char kMiscellaneousMenu[] = "Multitasker options";

// From a sub-menu's screen (a text only it shows) back to Main, Esc there, and Y at
// the save question; zpmcfg's exit status, none when it did not end.
inline std::optional<int> SaveFromSubMenuScreen(const TmuxSession& session,
                                                const std::string& screen_text,
                                                const std::string& menu_text) {
  if (!PressSteps(session, {Gone("Escape", screen_text),
                            Gone("Escape", menu_text),
                            {"Escape", "Save changes? (Y,N)"},
                            Typed("y")})) {
    return std::nullopt;
  }
  return WaitForExit(session);
}

// count bytes of a file from offset (fewer when the file is shorter).
inline std::vector<uint8_t> FileBytes(const TempDir& dir, const std::string& file, size_t offset,
                                      size_t count) {
  std::vector<uint8_t> bytes = dir.ReadBytes(file);
  if (offset >= bytes.size()) return {};
  auto from = bytes.begin() + static_cast<std::ptrdiff_t>(offset);
  return {from, from + static_cast<std::ptrdiff_t>(std::min(count, bytes.size() - offset))};
}

// A string field as stored: its length byte, then its characters.
inline std::vector<uint8_t> Counted(const std::string& text) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(text.size())};
  bytes.insert(bytes.end(), text.begin(), text.end());
  return bytes;
}

// A word of the value below 256, then a string field: how a rule stores its statement
// or action and the data that goes with it.
inline std::vector<uint8_t> WordThenCounted(int word, const std::string& text) {
  std::vector<uint8_t> bytes = {static_cast<uint8_t>(word), 0};
  std::vector<uint8_t> counted = Counted(text);
  bytes.insert(bytes.end(), counted.begin(), counted.end());
  return bytes;
}

}  // namespace zpm::test
