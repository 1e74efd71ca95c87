// A setup session over a headless screen and a temporary home directory, for the
// screens that the menus call.
#pragma once

#include <string>

#include "foundation/config/config_record.h"
#include "foundation/launch/launcher.h"
#include "setup/session/setup_session.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {

struct ServicesFixture : ScreenFixture {
  TempDir dir;
  ConfigRecord config;
  Launcher launcher{renderer};
  SetupSession session{screen, launcher, config, dir.path() + "/", "", dir.path() + "/SETUP.MGR"};

  // The text of row (1-based) from column first to last.
  std::string Row(int row, int first = 1, int last = 80) const {
    std::string text;
    for (int column = first; column <= last; ++column) {
      text += static_cast<char>(buffer.At(column, row).character);
    }
    return text;
  }
};

}  // namespace zpm::test
