// F1 in the real zpmcfg: the manual beside the program opens at the selected item's
// section, and its index is made in the home directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/setup/zpmcfg_tmux.h"

namespace zpm::test {
namespace {

TEST(ZpmcfgHelp, F1OpensTheManualAtTheMenuItemsSection) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ZpmcfgOnDefaults home;
  TempDir& dir = home.dir;
  // Run from the home directory, which holds no manual: the copy beside zpmcfg is used.
  TmuxSession session(ZpmcfgCommand(), home.Options());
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
