// A temporary demo root with the environment the demo script sets for it.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"
#include "tools/zpmdemo/demo_layout.h"

namespace zpm::demo::test {

struct DemoEnvironment {
  zpm::test::TempDir dir;
  std::string root = dir.path();
  zpm::test::ScopedEnv drive{std::string(kDriveVariable), root};
  zpm::test::ScopedEnv zp{"ZP", root + "/zp"};
  zpm::test::ScopedEnv zpmgr{"ZPMGR", root + "/mgr"};
  zpm::test::ScopedEnv ra{"RA", root + "/bbs"};
};

}  // namespace zpm::demo::test
