// The installation the end-to-end tests share: zpmgr beside the real crashmail and
// binkd, with the link 2:280/1 in the nodelist, crashmail as Toss mail and Scan mail,
// and binkd's configuration for our node and the link on the loopback.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/interop/peers.h"
#include "tests/manager/manager_fixture.h"
#include "tests/manager/zpmgr_session.h"

namespace zpm::test {

inline const FidoAddress kOurNode{2, 280, 4711, 0};  // the installation's main address
inline const FidoAddress kLink{2, 280, 1, 0};        // in the nodelist
inline constexpr const char* kOurSysop = "Test Sysop";
inline constexpr const char* kLinkSysop = "Joe Remote";
inline constexpr const char* kFlag = "received.bnk";  // binkd's flag, zpmgr's Received semaphore

class BesidePeers : public ::testing::Test, public ManagerFixture {
 protected:
  void SetUp() override;
  void SetProgram(ProgramSlot slot, const std::string& switches);
  // zpmgr in tmux with ZPM_OUTBOUND (and extra), once it waits for mail.
  std::unique_ptr<TmuxSession> StartZpmgr(
      std::vector<std::pair<std::string, std::string>> extra = {});
  int LogCount(const std::string& text) const;
  bool Logged(const std::string& text) const { return LogCount(text) > 0; }
  bool Empty(const std::string& relative) {
    return std::filesystem::is_empty(dir().Path(relative));
  }
  static bool MailLit(const TmuxSession& session);
  // Waits for the toss of the link's netmail to us: "Msg #2" logged, "Mail" lit, the
  // inbound and the flag empty.
  void ExpectTossedAndShown(const TmuxSession& session);

  // Our binkd (answering at our_port, its flag the Received semaphore) and the link's
  // (at link_port, in link/), each knowing the other; the tests change what they need
  // before writing them.
  BinkdSite OurBinkd();
  BinkdSite LinkBinkd();
  // The link calls us once and ends; its exit status.
  std::optional<int> LinkCallsUs(const std::string& link_conf);
  // Text files the link received whose names end in extension.
  std::vector<std::string> LinkReceived(const std::string& extension);

  std::string prefs_;
  int our_port_ = 0;
  int link_port_ = 0;
};

}  // namespace zpm::test
