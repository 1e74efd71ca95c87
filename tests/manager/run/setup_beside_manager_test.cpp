// The setup program open beside a running zpmgr: zpmgr starts, reloads after Alt-C and
// runs on while a zpmcfg edits SETUP.MGR in another terminal; a reload that cannot read
// the file keeps the running configuration, logs why and is tried again next time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "foundation/config/config_edit_lock.h"
#include "foundation/config/config_record.h"
#include "tests/manager/zpmgr_session.h"
#include "tests/support/lock_holder.h"
#include "tests/support/tmux_keys.h"

namespace zpm::test {
namespace {

// zpmcfg in the manager directory, its exit status printed afterwards.
std::vector<std::string> ZpmcfgCommand() {
  return {"sh", "-c", "cd \"$ZPMGR\" && \"$0\"; echo \"errorlevel $?\"; exec cat", ZPM_ZPMCFG};
}

bool ShowsNodeLines(const TmuxSession& session, int lines) {
  return session.WaitFor([lines](const std::string& screen) {
    auto shown = [&](int n) {
      return screen.find("Node " + std::to_string(n)) != std::string::npos;
    };
    return shown(lines) && !shown(lines + 1);
  });
}

bool Logged(const Installation& installation, const std::string& text) {
  for (const std::string& line : installation.LogLines()) {
    if (line.ends_with("  " + text)) return true;
  }
  return false;
}

// What a zpmcfg saved earlier, the way it saves: two node lines instead of three.
void SaveTwoVisibleNodes(Installation& installation) {
  installation.config().Set(cfg::kVisibleNodes, 2);
  installation.WriteConfig();
}

TEST(SetupBesideManager, ZpmgrStartsReloadsAndRunsWhileZpmcfgIsOpen) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  TmuxSession editor(ZpmcfgCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(editor.WaitForText("Main menu")) << editor.CapturePane();

  TmuxSession manager(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(manager.WaitForText("Waiting for new mail or files")) << manager.CapturePane();
  ASSERT_TRUE(ShowsNodeLines(manager, 3)) << manager.CapturePane();
  // Alt-C starts a second zpmcfg, which is refused; the reload reads what was saved.
  SaveTwoVisibleNodes(installation);
  manager.SendKeys({"M-c"});
  EXPECT_TRUE(ShowsNodeLines(manager, 2)) << manager.CapturePane();
  EXPECT_TRUE(manager.WaitForText("SETUP.MGR is being edited in another zpmcfg"))
      << manager.CapturePane();
  // And it runs on: a mailer's semaphore is acted on.
  installation.dir().Write("sem/RECEIVED.1", "");
  EXPECT_TRUE(manager.WaitForText("Searching for incoming mail packets")) << manager.CapturePane();
  EXPECT_TRUE(editor.WaitForText("Main menu")) << editor.CapturePane();

  editor.SendKeys({"Escape"});
  EXPECT_EQ(WaitForErrorlevel(editor), 0) << editor.CapturePane();
  EXPECT_FALSE(installation.dir().Exists("mgr/.SETUP.MGR.LCK"));
  manager.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(manager), 10) << manager.CapturePane();
}

TEST(SetupBesideManager, ARefusedReloadKeepsTheConfigurationLogsWhyAndIsTriedAgain) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  // A setup program that only returns, so that the reload follows at once.
  installation.dir().Write("mgr/ZPMSETUP.EXE", "#!/bin/sh\nexit 0\n");
  std::filesystem::permissions(installation.dir().Path("mgr/ZPMSETUP.EXE"),
                               std::filesystem::perms::owner_all);
  TmuxSession manager(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(manager.WaitForText("Waiting for new mail or files")) << manager.CapturePane();
  ASSERT_TRUE(ShowsNodeLines(manager, 3)) << manager.CapturePane();
  SaveTwoVisibleNodes(installation);
  const std::string kept = "SETUP.MGR is being edited: the running configuration stays";
  {
    // A program that holds SETUP.MGR for writing, as the DOS-era setup program did.
    LockHolder writer(installation.ManagerDir() + "SETUP.MGR", Access::kReadWrite,
                      Share::kExclusive);
    ASSERT_TRUE(writer.opened());
    manager.SendKeys({"M-c"});
    ASSERT_TRUE(manager.WaitForText(kept)) << manager.CapturePane();
    EXPECT_TRUE(manager.WaitForText("held by another program")) << manager.CapturePane();
  }
  EXPECT_TRUE(Logged(installation, kept));
  EXPECT_TRUE(ShowsNodeLines(manager, 3)) << manager.CapturePane();
  EXPECT_EQ(manager.CapturePane().find("errorlevel"), std::string::npos) << manager.CapturePane();
  // The next reload reads the file.
  manager.SendKeys({"M-c"});
  EXPECT_TRUE(ShowsNodeLines(manager, 2)) << manager.CapturePane();
  manager.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(manager), 10) << manager.CapturePane();
}

}  // namespace
}  // namespace zpm::test
