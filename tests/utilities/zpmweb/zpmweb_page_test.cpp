// The page in headless Chromium beside a real zpmgr on a test installation: it shows
// the node lines, a session that the test starts (the mailer's work file) appears
// without a reload, the end of the manager shows plainly, and texts from the files
// stay text. The screenshots are kept in the build tree (tests/artefacts); with
// ZPM_STATUS_PICTURE set the live one is copied there too (the sysop guide's picture).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "tests/manager/zpmgr_session.h"
#include "tests/support/shell_command.h"
#include "tests/utilities/zpmweb/web_process.h"

namespace zpm::test {
namespace {

std::string Artefact(const std::string& name) {
  std::filesystem::create_directories(std::string(ZPM_BINARY_DIR) + "/tests/artefacts");
  return std::string(ZPM_BINARY_DIR) + "/tests/artefacts/" + name;
}

nlohmann::json RunPageCheck(const std::vector<std::string>& arguments) {
  std::string command =
      std::string("/usr/bin/python3 ") + ZPM_SOURCE_DIR + "/tests/utilities/zpmweb/page_check.py";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  ShellResult result = RunShell(command + " 2>&1");
  EXPECT_EQ(result.status, 0) << result.output;
  std::string last = result.output.substr(result.output.rfind('{'));
  return nlohmann::json::parse(last, nullptr, false);
}

TEST(ZpmwebPage, ShowsARunningManagerLiveAndItsEnd) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.dir().Write("mgr/SEMAFORE.MGR", "");  // the built-in node texts
  installation.dir().Write("sem/BLALIVE.0", "");     // node 1's mailer waits for a call
  TmuxSession zpmgr(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(zpmgr.WaitForText("Waiting for new mail or files")) << zpmgr.CapturePane();
  WebProcess web("127.0.0.1", {"--home", installation.ManagerDir()});
  ASSERT_TRUE(web.answering());

  std::string screenshot = Artefact("zpmweb-page.png");
  nlohmann::json seen =
      RunPageCheck({"live", web.Url(), installation.SemaphoreDir() + "X1234567.800",
                    installation.ManagerDir() + "ZPMSTAT.JSON", screenshot});
  ASSERT_TRUE(seen.is_object());
  EXPECT_TRUE(seen["nodes_shown"].get<bool>()) << seen;
  EXPECT_EQ(seen["condition"], "running") << seen;
  EXPECT_FALSE(seen["reloaded"].get<bool>()) << seen;
  ASSERT_TRUE(seen["session_after_status_file_ms"].is_number()) << seen;
  EXPECT_LE(seen["session_after_status_file_ms"].get<int>(), 2000) << seen;
  // The manager's own poll comes every 2 seconds; the page adds at most its second.
  EXPECT_LE(seen["session_after_work_file_ms"].get<int>(), 2000 + 2000) << seen;
  std::cout << "page: " << seen.dump() << "\n";
  if (const char* picture = std::getenv("ZPM_STATUS_PICTURE")) {
    std::filesystem::copy_file(screenshot, picture,
                               std::filesystem::copy_options::overwrite_existing);
  }

  zpmgr.SendKeys({"M-q"});
  ASSERT_EQ(WaitForErrorlevel(zpmgr), 10) << zpmgr.CapturePane();
  httplib::Result status = web.Client()->Get("/status.json");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->get_header_value("Zpmgr-Condition"), "not-running");
  nlohmann::json document = nlohmann::json::parse(status->body);
  EXPECT_FALSE(document["running"].get<bool>());
  EXPECT_EQ(document["end_reason"], "> User break, exiting");
}

TEST(ZpmwebPage, TextsFromTheFilesStayText) {
  TempDir home;
  nlohmann::json document = RunningDocument(std::time(nullptr));
  const std::string script = "<script>window.hacked=1</script>";
  const std::string image = "<img src=x onerror=\"window.hacked=1\">";
  document["screen"] = {{{7, "Node 1  User: " + script + " from "}, {15, image}}};
  document["bbs_users"] = {{{"node", 1}, {"name", image}, {"location", "<b>x</b>"}, {"bps", 0}}};
  home.Write("ZPMSTAT.JSON", document.dump());
  WebProcess web("127.0.0.1", {"--home", home.path()});
  ASSERT_TRUE(web.answering());
  nlohmann::json seen = RunPageCheck({"hostile", web.Url(), Artefact("zpmweb-hostile.png")});
  ASSERT_TRUE(seen.is_object());
  EXPECT_TRUE(seen["loaded"].get<bool>()) << seen;
  EXPECT_NE(seen["screen_text"].get<std::string>().find(script + " from " + image),
            std::string::npos)
      << seen;
  EXPECT_NE(seen["users_text"].get<std::string>().find(image), std::string::npos) << seen;
  EXPECT_EQ(seen["markup_elements"], 0) << seen;
  EXPECT_FALSE(seen["hacked"].get<bool>()) << seen;
}

}  // namespace
}  // namespace zpm::test
