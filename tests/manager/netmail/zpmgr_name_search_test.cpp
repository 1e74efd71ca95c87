// Alt-F by the sysop's name in the real zpmgr: a sysop at three nodes is offered at each
// of them, and a name typed with an umlaut in capitals finds it written in small letters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/manager/zpmgr_session.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm::test {
namespace {

// Writes the nodelist index into the installation before a test starts zpmgr, so the running
// program has names to search from its first key.
class ZpmgrNameSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    std::vector<NodelistEntry> entries;
    // The nodes of Anna Berg go in as 30, 10, 20, so rows in address order cannot come from the
    // order of entry.
    for (auto [node, sysop, system, location] :
         {std::tuple{30, "Anna Berg", "Copper Three", "Oslo"},
          std::tuple{10, "Anna Berg", "Copper One", "Bergen"},
          std::tuple{20, "Anna Berg", "Copper Two", "Trondheim"},
          std::tuple{40, "M\x81ller Hans", "Muehle", "Bremen"}}) {
      NodelistEntry entry;
      entry.address = FidoAddress{2, 280, static_cast<uint16_t>(node), 0};
      entry.sysop = sysop;
      entry.system_name = system;
      entry.location = location;
      entries.push_back(entry);
    }
    std::string error;
    ASSERT_TRUE(WriteNodelistIndex(installation_.dir().Path("nodelist"), entries, {}, &error))
        << error;
  }
  // The pane text handed to the condition is ignored: each try reads the log file again, because
  // another process is writing it.
  bool WaitForLog(const TmuxSession& session, const std::string& text) const {
    return session.WaitFor([&](const std::string&) {
      for (const std::string& line : installation_.LogLines()) {
        if (line.find(text) != std::string::npos) return true;
      }
      return false;
    });
  }
  Installation installation_;
};

TEST_F(ZpmgrNameSearch, PicksTheSecondNodeOfASysopAndFoldsTheUmlaut) {
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();

  session.SendKeys({"M-f"});
  ASSERT_TRUE(session.WaitForText("Address:")) << session.CapturePane();
  session.SendText("anna");
  session.SendKeys({"Enter"});
  // Copper Three belongs to the last row in address order, so waiting for it keeps the capture
  // from catching a half drawn list.
  ASSERT_TRUE(session.WaitForText("Copper Three")) << session.CapturePane();
  std::string list = session.CapturePane();
  // The blanks are part of the check: name, address and system are padded to 18, 14 and 17
  // columns, the same as in the heading tested below.
  for (const char* row : {"Anna Berg         2:280/10      Copper One       Bergen",
                          "Anna Berg         2:280/20      Copper Two       Trondheim",
                          "Anna Berg         2:280/30      Copper Three     Oslo"}) {
    EXPECT_NE(list.find(row), std::string::npos) << row << "\n" << list;
  }
  EXPECT_NE(list.find("Sysop             Address       System           Location"),
            std::string::npos)
      << list;
  // Down leaves the first row, 2:280/10, so Enter has to poll 2:280/20.
  session.SendKeys({"Down", "Enter"});
  EXPECT_TRUE(WaitForLog(session, "Forced poll of 2:280/20 (Copper Two)")) << session.CapturePane();

  session.SendKeys({"M-f"});
  ASSERT_TRUE(session.WaitForText("Address:")) << session.CapturePane();
  session.SendText("MÜLLER");  // UTF-8 from the terminal, CP437 in the nodelist
  // One name with one node matches, and no second Enter is sent: the poll has to follow without a
  // choice from a list.
  session.SendKeys({"Enter"});
  EXPECT_TRUE(WaitForLog(session, "Forced poll of 2:280/40 (Muehle)")) << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

}  // namespace
}  // namespace zpm::test
