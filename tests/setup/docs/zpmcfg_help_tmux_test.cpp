// F1 in the real zpmcfg: the manual beside the program opens at the selected item's
// section, and its index is made in the home directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/new_configuration.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"

namespace zpm::test {
namespace {

TEST(ZpmcfgHelp, F1OpensTheManualAtTheMenuItemsSection) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TempDir dir;
  dir.MakeDir("mgr");
  {
    ScopedEnv temp("TEMP", "/tmp");
    dir.WriteBytes("mgr/SETUP.MGR", DefaultConfiguration().raw());
  }
  TmuxSession::Options options;
  options.environment = {{"ZPMGR", dir.Path("mgr")},
                         {"ZP", ""},
                         {"TEMP", "/tmp"},
                         {"TERM", "xterm-256color"},
                         {"LANG", "C.UTF-8"}};
  // Run from the home directory, which holds no manual: the copy beside zpmcfg is used.
  TmuxSession session({"sh", "-c", "cd \"$ZPMGR\" && exec \"$0\"", ZPM_ZPMCFG}, options);
  ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
  session.SendKeys({"Down", "F1"});
  ASSERT_TRUE(session.WaitForText("Tab-Page F4-Find F5-Find next Esc-Exit"))
      << session.CapturePane();
  std::string pane = session.CapturePane();
  // The view begins with the line above the heading of Main item 2.
  std::vector<std::string> rows;
  for (size_t start = 0; start < pane.size();) {
    size_t end = pane.find('\n', start);
    if (end == std::string::npos) end = pane.size();
    rows.push_back(pane.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_GT(rows.size(), 3u);
  EXPECT_NE(rows[2].find("      4.5 Miscellaneous"), std::string::npos) << pane;
  EXPECT_TRUE(dir.Exists("mgr/ZPM_DOC.IDX"));
  session.SendKeys({"Escape"});
  EXPECT_TRUE(session.WaitForText("Miscellaneous options")) << session.CapturePane();
}

}  // namespace
}  // namespace zpm::test
