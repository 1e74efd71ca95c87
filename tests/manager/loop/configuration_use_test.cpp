// Reading SETUP.MGR again after the setup program or the DOS shell: a reload that
// fails keeps the running configuration, says why and is tried again the next time.
#include "manager/loop/configuration_use.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

#include "tests/manager/manager_fixture.h"
#include "tests/support/lock_holder.h"

namespace zpm::test {
namespace {

struct FailedReload {
  const char* what;
  // Spoils SETUP.MGR; what it returns lives through the reload.
  std::function<std::unique_ptr<LockHolder>(Installation&)> spoil;
  std::vector<std::string> lines;  // the log lines, in order
};

bool LoggedInOrder(const std::vector<std::string>& log, const std::vector<std::string>& texts) {
  size_t next = 0;
  for (const std::string& line : log) {
    if (next < texts.size() && line.ends_with("  " + texts[next])) ++next;
  }
  return next == texts.size();
}

TEST(ConfigurationReload, AFailedReloadKeepsTheRunningConfigurationAndSaysWhy) {
  const std::string kept = ": the running configuration stays";
  std::vector<FailedReload> cases = {
      {"held by a program that writes it",
       [](Installation& i) {
         return std::make_unique<LockHolder>(i.ManagerDir() + "SETUP.MGR", Access::kReadWrite,
                                             Share::kExclusive);
       },
       {"File not found", "held by another program", "SETUP.MGR is being edited" + kept}},
      {"spoiled",
       [](Installation& i) {
         i.dir().Write("mgr/SETUP.MGR", "VKS2");
         return nullptr;
       },
       {"Invalid file structure", "SETUP.MGR cannot be used" + kept}},
      {"removed",
       [](Installation& i) {
         std::remove(i.dir().Path("mgr/SETUP.MGR").c_str());
         return nullptr;
       },
       {"File not found", "SETUP.MGR cannot be used" + kept}},
  };
  for (const FailedReload& c : cases) {
    SCOPED_TRACE(c.what);
    ManagerFixture m;
    m.state.config.record.Set(cfg::kBlackoutTimer, 99);  // the file on disk says 0
    const Configuration running = m.state.config;
    {
      std::unique_ptr<LockHolder> holder = c.spoil(m.installation);
      EXPECT_NO_THROW(ReloadConfiguration(m.context));
    }
    EXPECT_FALSE(m.end.errorlevel().has_value());
    EXPECT_EQ(m.state.config.record.raw(), running.record.raw());
    EXPECT_EQ(m.state.config.primary_semaphores, running.primary_semaphores);
    EXPECT_EQ(m.state.config.secondary_semaphores, running.secondary_semaphores);
    EXPECT_TRUE(m.ShowsLine(c.lines.back()));
    std::vector<std::string> expected = c.lines;
    if (c.lines.front() == "File not found") {
      expected.front() =
          "Unable to open '" + m.installation.ManagerDir() + "SETUP.MGR': File not found";
    }
    EXPECT_TRUE(LoggedInOrder(m.installation.LogLines(), expected));
    // The next reload reads the file once it can be used again.
    m.installation.WriteConfig();
    ReloadConfiguration(m.context);
    EXPECT_EQ(m.state.config.record.Get(cfg::kBlackoutTimer), 0);
  }
}

}  // namespace
}  // namespace zpm::test
