// A headless setup run: a screen on a fake clock with scripted keys, a SETUP.MGR in
// a temporary home directory, and the session every setup screen gets.
#pragma once

#include <string>
#include <string_view>

#include "foundation/config/config_record.h"
#include "foundation/config/new_configuration.h"
#include "foundation/launch/launcher.h"
#include "foundation/ui/windows.h"
#include "setup/run/run_setup.h"
#include "setup/session/setup_session.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {

struct SetupFixture {
  ScreenFixture ui;
  TempDir dir;
  Launcher launcher{ui.renderer};
  ConfigRecord record;
  SetupSession session{ui.screen,        launcher, record,
                       dir.path() + "/", "",       dir.path() + "/SETUP.MGR"};

  // SETUP.MGR with the defaults, changed by edit.
  template <class Edit>
  void WriteConfig(Edit edit) {
    ConfigRecord written = DefaultConfiguration();
    edit(written);
    dir.WriteBytes("SETUP.MGR", written.raw());
  }
  void WriteConfig() {
    WriteConfig([](ConfigRecord&) {});
  }
  ConfigRecord Saved() const {
    return ConfigRecord(ByteRecord(kConfigSize, dir.ReadBytes("SETUP.MGR")));
  }

  // Plays the keys through a whole run.
  SetupEnd Run(std::string_view keys, SetupOptions options = {}) {
    ui.keyboard.Type(keys);
    return RunSetup(session, options);
  }
  std::string Row(int row) const { return ReadRowText(ui.screen, 1, row, 80); }
};

}  // namespace zpm::test
