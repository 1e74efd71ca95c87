// The real zpmcfg in tmux on a home directory that holds the default SETUP.MGR.
#pragma once

#include <string>
#include <vector>

#include "foundation/new_configuration.h"
#include "tests/support/temp_dir.h"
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

}  // namespace zpm::test
