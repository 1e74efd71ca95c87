// A setup session for the editors' screens: a headless screen with a scripted
// keyboard on a fake clock, a configuration record and a home directory in a
// temporary directory.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/config/config_record.h"
#include "foundation/launch/launcher.h"
#include "foundation/ui/windows.h"
#include "setup/session/setup_session.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {

// Goes before the keys of a window just opened: a window discards the keys typed
// before it appeared.
inline constexpr const char* kOpen = "{wait:10}";

// An extended key by its BIOS scan code (F11 85h, Shift-F12 88h, Alt-H 23h ...).
inline KeyEvent ScanKey(uint8_t scan) { return KeyEvent{0, scan}; }

// Runs of blanks as one blank, and none at either end: compares a screen row with a
// text regardless of the column layout.
inline std::string Squeezed(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

struct EditorFixture {
  TempDir dir;
  ScreenFixture screen_fixture;
  Launcher launcher{screen_fixture.renderer};
  ConfigRecord config;
  SetupSession session{screen_fixture.screen, launcher, config,
                       dir.path() + "/",      "",       dir.path() + "/SETUP.MGR"};
  // The screen's rows as they were when the marker key was read.
  std::vector<std::string> snapshot;

  EditorFixture() {
    screen_fixture.screen.hooks().key = [this](UiKey& key) {
      if (key != kMarker) return;
      snapshot.clear();
      for (int row = 1; row <= 25; ++row) snapshot.push_back(Row(row));
    };
  }

  // A key that the lists ignore: typed into a script, it takes a snapshot.
  static constexpr char kMarker = '`';

  Screen& screen() { return screen_fixture.screen; }
  ScriptedKeyboard& keyboard() { return screen_fixture.keyboard; }
  FakeClock& clock() { return screen_fixture.clock; }
  std::string Row(int row) const { return ReadRowText(screen_fixture.screen, 1, row, 80); }
  // The snapshot's row, or "" when no snapshot holds it.
  std::string Shot(int row) const {
    return row >= 1 && row <= static_cast<int>(snapshot.size()) ? snapshot[row - 1] : "";
  }
  bool ShotShows(const std::string& text) const {
    return std::any_of(snapshot.begin(), snapshot.end(),
                       [&](const std::string& row) { return row.find(text) != std::string::npos; });
  }
};

}  // namespace zpm::test
