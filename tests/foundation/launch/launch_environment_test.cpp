/*
 * Checks that changes made for a child process stay out of this one. ChildEnvironment reads
 * through to the parent until the first valid change, then answers from its own entries. Two tests
 * drive it directly. The last starts a script through Launcher, which hands the changes over only
 * when the call asks for them, and compares the lines the script wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/launch/child_environment.h"
#include "foundation/launch/launcher.h"
#include "platform/base/environment.h"
#include "tests/support/launch_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::ScopedCwd;
using test::ScopedEnv;
using test::TempDir;

// The "=" belongs to the prefix, so PATHEXT=... does not count as PATH. The match is
// case-sensitive.
int CountNamed(const ChildEnvironment& environment, std::string_view name) {
  return static_cast<int>(std::count_if(
      environment.entries().begin(), environment.entries().end(),
      [&](const std::string& entry) { return entry.rfind(std::string(name) + "=", 0) == 0; }));
}

TEST(ChildEnvironment, ReadsFallThroughUntilTheFirstChange) {
  ScopedEnv path("ZPM_TEST_VALUE", "parent");
  ChildEnvironment environment;
  EXPECT_EQ(environment.GetChildEnv("zpm_test_value"), "parent");
  // Text without "=", or with nothing before it, is ignored, so neither call may create the
  // private copy.
  environment.SetChildEnv("no equals sign");
  environment.SetChildEnv("=value");
  EXPECT_FALSE(environment.created());
  environment.SetChildEnv("ZPM_TEST_OTHER=1");
  EXPECT_TRUE(environment.created());
  EXPECT_EQ(environment.GetChildEnv("ZPM_TEST_VALUE"), "parent");
}

TEST(ChildEnvironment, ReplacesInPlaceRemovesAndAppends) {
  ScopedEnv path("PATH", "/usr/bin:/bin");
  ScopedEnv prompt("PROMPT", "$p$g");
  ChildEnvironment environment;
  environment.SetChildEnv("path=x");
  const auto& entries = environment.entries();
  EXPECT_EQ(CountNamed(environment, "PATH"), 1);
  EXPECT_EQ(environment.GetChildEnv("Path"), "x");
  EXPECT_NE(std::find(entries.begin(), entries.end(), "PATH=x"), entries.end());

  environment.SetChildEnv("PROMPT=");
  EXPECT_EQ(CountNamed(environment, "PROMPT"), 0);
  EXPECT_EQ(environment.GetChildEnv("PROMPT"), "");

  // Only the first "=" divides name from value: the name is upper-cased to ZPM_NEW and the value
  // stays a=b.
  environment.SetChildEnv("zpm_new=a=b");
  EXPECT_EQ(entries.back(), "ZPM_NEW=a=b");
  // Our own environment never changes.
  EXPECT_EQ(GetEnv("PATH"), "/usr/bin:/bin");
  EXPECT_EQ(GetEnv("PROMPT"), "$p$g");
  EXPECT_FALSE(HasEnv("ZPM_NEW"));
}

TEST(ChildEnvironment, ChangesReachTheChildOnlyWhenAskedFor) {
  TempDir dir;
  ScopedCwd cwd(dir.path());
  ScopedEnv kept("ZPM_KEPT", "kept");
  ScopedEnv gone("ZPM_GONE", "there");
  // ${NAME-unset} prints "unset" for a missing variable but not for an empty one, so it proves
  // real removal. Each run appends one line, which keeps the four launches in order.
  test::WriteScript(
      dir, "SHOW",
      "echo \"$ZPM_KEPT/${ZPM_GONE-unset}/${ZPM_ADDED-unset}\" >> '" + dir.Path("seen") + "'\n");
  HeadlessRenderer renderer;
  Launcher launcher(renderer);
  launcher.environment().SetChildEnv("ZPM_GONE=");
  launcher.environment().SetChildEnv("ZPM_ADDED=new");

  EXPECT_EQ(launcher.LaunchProgram("SHOW", "", kStandardSwapFlags, 0xFFFF, true), 0);
  EXPECT_EQ(launcher.LaunchProgram("SHOW", "", kStandardSwapFlags, 0xFFFF, false), 0);
  SpawnOptions with_changes;
  with_changes.environment = &launcher.environment();
  EXPECT_EQ(launcher.SwapSpawn("SHOW", "", with_changes), 0);
  EXPECT_EQ(launcher.SwapSpawn("SHOW", ""), 0);
  EXPECT_EQ(dir.Read("seen"),
            "kept/unset/new\nkept/there/unset\nkept/unset/new\nkept/there/unset\n");
  EXPECT_EQ(GetEnv("ZPM_GONE"), "there");
  EXPECT_FALSE(HasEnv("ZPM_ADDED"));
}

}  // namespace
}  // namespace zpm
