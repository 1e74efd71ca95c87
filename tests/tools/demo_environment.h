// A temporary demo root with the environment the demo script sets for it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tools/zpmdemo/demo_layout.h"

namespace zpm::demo::test {

struct DemoEnvironment {
  zpm::test::TempDir dir;
  std::string root = dir.path();
  zpm::test::ScopedEnv drive{std::string(kDriveVariable), root};
  zpm::test::ScopedEnv zp{"ZP", root + "/zp"};
  zpm::test::ScopedEnv zpmgr{"ZPMGR", root + "/mgr"};
  zpm::test::ScopedEnv ra{"RA", root + "/bbs"};

  // The same variables for the real zpmgr in tmux, with the test's own additions.
  zpm::test::TmuxSession::Options TmuxOptions(
      std::vector<std::pair<std::string, std::string>> extra) const {
    zpm::test::TmuxSession::Options options;
    options.environment = {{std::string(kDriveVariable), root},
                           {"ZP", root + "/zp"},
                           {"ZPMGR", root + "/mgr"},
                           {"RA", root + "/bbs"},
                           {"LANG", "C.UTF-8"}};
    for (auto& entry : extra) options.environment.push_back(std::move(entry));
    return options;
  }
};

// zpmgr started in the manager directory; its errorlevel is shown when it ends.
inline std::vector<std::string> DemoZpmgrCommand() {
  return {"sh", "-c", "cd \"$ZPMGR\" && \"$0\"; echo \"errorlevel $?\"; exec cat", ZPM_ZPMGR};
}

}  // namespace zpm::demo::test
