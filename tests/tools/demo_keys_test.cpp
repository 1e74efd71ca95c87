// Every key of the key reference does something real in the demo installation: a
// window, a list with data, or a program run that batch.log records.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"
#include "tests/support/tmux_session.h"
#include "tests/tools/demo_environment.h"
#include "tools/zpmdemo/demo_install.h"

namespace zpm::demo::test {
namespace {

using zpm::test::TmuxSession;

// Keys by tmux name; "=text" types text as it stands.
void Press(const TmuxSession& session, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    if (key.starts_with("=")) {
      session.SendText(key.substr(1));
    } else {
      session.SendKeys({key});
    }
  }
}

struct KeyCase {
  std::vector<std::string> keys;
  const char* shows;               // text on the screen afterwards, or nullptr
  const char* runs;                // text batch.log gains, or nullptr
  std::vector<std::string> leave;  // keys that close what opened
};

std::string BatchLog(const std::string& root) {
  std::ifstream in(root + "/batch.log");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DemoKeys, EveryKeyOfTheReferenceWorks) {
  if (!zpm::test::TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  DemoEnvironment environment;
  const std::string& root = environment.root;
  ASSERT_TRUE(InstallDemo(root).ok);
  TmuxSession session(DemoZpmgrCommand(), environment.TmuxOptions({{"SHELL", "/bin/sh"}}));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  const std::vector<KeyCase> cases = {
      {{"M-h"}, "Message editor  Alt-E", nullptr, {"Escape"}},
      {{"M-u"}, "Recent activity    Alt-R", nullptr, {"Escape"}},
      {{"M-m"}, "Forced poll     Alt-F", nullptr, {"Escape"}},
      {{"M-k"}, "Daily maintenance now", nullptr, {"Escape"}},
      {{"M-r"}, "Inbound mail calls", nullptr, {"Escape"}},
      {{"M-i", "Enter"}, "Cologne Hub", nullptr, {"F10"}},
      {{"M-o", "Enter"}, "Cologne Hub", nullptr, {"F10"}},
      {{"C-l"}, "Anna Schmidt", nullptr, {"Escape"}},
      {{"C-o"}, "No users on-line", nullptr, {"Escape"}},
      {{"M-g"}, "Request files", nullptr, {"Escape"}},
      {{"M-l"}, "Lock password", nullptr, {"Escape"}},
      {{"M-F7"}, "Rescan forced", nullptr, {}},
      {{"F1", "Enter"}, nullptr, "FKEY: /N1", {}},
      {{"F2", "Enter"}, nullptr, "FKEY: POLL", {}},
      {{"F3", "Enter"}, nullptr, "FKEY: DAILY", {}},
      {{"M-e"}, nullptr, "MAILREAD:", {}},
      {{"M-n"}, nullptr, "NODEMGR:", {}},
      {{"C-f"}, nullptr, "FAXVIEW:", {}},
      {{"C-i"}, nullptr, "IMPORT:", {}},
      {{"C-s"}, nullptr, "SCANMAIL:", {}},
      {{"C-t"}, nullptr, "TOSSMAIL:", {}},
      {{"M-f", "=2:280/100", "Enter"}, nullptr, nullptr, {}},
      {{"M-z"}, "Type 'EXIT' to return to ZPMGR.", nullptr, {"=EXIT", "Enter"}},
      {{"M-c"}, "ZenoPost Task Manager SETUP", nullptr, {"Escape"}},
  };
  for (const KeyCase& c : cases) {
    ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
    Press(session, c.keys);
    if (c.shows) {
      EXPECT_TRUE(session.WaitForText(c.shows)) << c.keys[0] << session.CapturePane();
    }
    if (c.runs) {
      EXPECT_TRUE(session.WaitFor([&](const std::string&) {
        return BatchLog(root).find(c.runs) != std::string::npos;
      })) << c.keys[0]
          << "\n"
          << BatchLog(root);
    }
    Press(session, c.leave);
    // What opened must be gone before the next key, or an Esc and the next Alt key
    // would reach the manager as one sequence.
    if (c.shows && !c.leave.empty()) {
      EXPECT_TRUE(session.WaitFor([&](const std::string& screen) {
        return screen.find(c.shows) == std::string::npos;
      })) << c.keys[0]
          << session.CapturePane();
    }
  }
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  EXPECT_FALSE(std::filesystem::is_empty(root + "/zp/netmail"));  // the forced poll
  session.SendKeys({"M-q"});
  EXPECT_TRUE(session.WaitForText("errorlevel 10")) << session.CapturePane();
}

}  // namespace
}  // namespace zpm::demo::test
