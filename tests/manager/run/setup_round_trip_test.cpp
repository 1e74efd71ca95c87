// The task manager and the setup program on one installation: zpmgr starts on
// what zpmcfg saved, and Alt-C runs zpmcfg and goes on with the saved changes.
#include <gtest/gtest.h>

#include "foundation/config/config_record.h"
#include "tests/manager/zpmgr_session.h"
#include "tests/support/tmux_keys.h"

namespace zpm::test {
namespace {

// In zpmcfg: Miscellaneous, Global options, Visible nodes := 2, and save.
void SetTwoVisibleNodes(const TmuxSession& session) {
  // Each key is sent together with the text its screen must show, so that the next key goes to the
  // right menu.
  PressAndExpect(session, "Down", "Miscellaneous options");
  PressAndExpect(session, "Enter", "Global options");
  PressAndExpect(session, "Enter", "Your country code");
  // The cursor starts on the country code, so nine steps down reach the tenth field. The help text
  // expected after the edit, on the amount of nodes, proves that the count still fits the menu; a
  // field added above it changes the nine.
  for (int i = 0; i < 9; ++i) session.SendKeys({"Down"});
  PressAndExpect(session, "Enter", "\xE2\x96\x91");  // the field being edited
  session.SendText("2");
  PressAndExpect(session, "Enter", "The amount of nodes to display at a time");
  // With the newline the match holds only where nothing follows the words on their row.
  PressAndExpect(session, "Escape", "Global options\n");
  PressAndExpect(session, "Escape", "Miscellaneous options");
  PressAndExpect(session, "Escape", "Save changes? (Y,N)");
  // Nothing is awaited after the answer: the caller has to wait for what follows the save.
  session.SendText("y");
}

TEST(SetupRoundTrip, ZpmgrStartsOnPathsThatZpmcfgSaved) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.dir().MakeDir("Inbound2");
  const std::string inbound = installation.dir().Path("Inbound2");
  {
    // The program path is passed as $0, which avoids quoting it inside the script. The closing cat
    // keeps the pane open, so the errorlevel line can still be read after zpmcfg has ended.
    std::vector<std::string> command = {
        "sh", "-c", "cd \"$ZPMGR\" && \"$0\"; echo \"errorlevel $?\"; exec cat", ZPM_ZPMCFG};
    TmuxSession setup(command, ZpmgrOptions(installation));
    ASSERT_TRUE(setup.WaitForText("Main menu")) << setup.CapturePane();
    PressAndExpect(setup, "Enter", "System data");
    PressAndExpect(setup, "Down", "System users");
    PressAndExpect(setup, "Down", "Pathnames");
    PressAndExpect(setup, "Enter", "Semaphore 1");
    for (int i = 0; i < 3; ++i) setup.SendKeys({"Down"});
    PressAndExpect(setup, "Enter", "\xE2\x96\x91");
    setup.SendText(inbound);
    // The path is typed without a final slash and the field shows one after Enter; the saved
    // record must hold it too.
    PressAndExpect(setup, "Enter", inbound + "/");
    PressAndExpect(setup, "Escape", "Pathnames\n");
    PressAndExpect(setup, "Escape", "Miscellaneous system options");
    PressAndExpect(setup, "Escape", "Save changes? (Y,N)");
    setup.SendText("y");
    ASSERT_EQ(WaitForErrorlevel(setup), 0) << setup.CapturePane();
  }
  ConfigRecord saved(ByteRecord(kConfigSize, installation.dir().ReadBytes("mgr/SETUP.MGR")));
  EXPECT_EQ(saved.Get(cfg::kInbound), inbound + "/");
  // A packet in the new inbound is found there.
  installation.dir().Write("Inbound2/0000abcd.pkt", std::string(60, '\0'));
  // The semaphore lies there before zpmgr starts, so the search for mail needs no key and no
  // further event.
  installation.dir().Write("sem/RECEIVED.1", "");
  TmuxSession manager(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(manager.WaitForText("Waiting for new mail or files")) << manager.CapturePane();
  EXPECT_TRUE(manager.WaitForText("Mail packet found")) << manager.CapturePane();
  manager.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(manager), 10);
}

TEST(SetupRoundTrip, AltCRunsZpmcfgAndTheManagerUsesWhatItSaved) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  // Three node lines at the start make the later absence of the third a real change.
  ASSERT_TRUE(session.WaitForText("Node 3")) << session.CapturePane();
  PressAndExpect(session, "M-c", "Main menu");
  SetTwoVisibleNodes(session);
  // Both conditions are needed: a screen without any node lines, such as zpmcfg's own, also lacks
  // "Node 3".
  ASSERT_TRUE(session.WaitFor([](const std::string& screen) {
    return screen.find("Node 2") != std::string::npos && screen.find("Node 3") == std::string::npos;
  })) << session.CapturePane();
  ConfigRecord saved(ByteRecord(kConfigSize, installation.dir().ReadBytes("mgr/SETUP.MGR")));
  EXPECT_EQ(saved.Get(cfg::kVisibleNodes), 2);
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

}  // namespace
}  // namespace zpm::test
