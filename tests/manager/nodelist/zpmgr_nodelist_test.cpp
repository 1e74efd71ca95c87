// zpmgr with an index compiled by zpmnlc: a delivered nodelist is compiled by the
// "Upd nodelist" utility, a session partner is shown by name and Alt-F polls it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/records/external_program.h"
#include "foundation/records/session_work_file.h"
#include "foundation/text/fido_address.h"
#include "manager/monitor/session_identification.h"
#include "platform/files/dos_path.h"
#include "tests/manager/zpmgr_session.h"
#include "tests/support/launch_fixtures.h"
#include "utilities/zpmnlc/nodelist_crc.h"

namespace zpm::test {
namespace {

constexpr auto kFewSeconds = std::chrono::seconds(20);

std::string DeliveredNodelist() {
  std::string body =
      ";S A small network\r\n"
      "Zone,2,Zone_Two,Europe,Zone_Sysop,00-0-000,9600,CM\r\n"
      "Host,300,Other_Host,Elsewhere,Other_Sysop,49-2-555,9600\r\n"
      ",1,Lighthouse_BBS,Harbour_Town,Greta_Lind,49-2-556,33600,CM,XA\r\n";
  return SealedNodelist(";A Friday, December 18, 2026 -- Day number 352", body);
}

TEST(ZpmgrWithZpmnlc, ACompiledNodelistNamesTheSessionPartnerAndAltFPollsIt) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  ExternalProgram updater = installation.config().Get(cfg::kUpdNodelist);
  // Through a macro: the build directory's path may be longer than the stored field.
  updater.Set(program_field::kProgramFile, "$[ZPM_TEST_ZPMNLC]");
  installation.config().Set(cfg::kUpdNodelist, updater);
  installation.config().Set(cfg::kOutputVisible, 0);
  installation.WriteConfig();
  installation.dir().WriteBytes("mgr/NODELIST.MGR",
                                {0,   8,   'N', 'O', 'D', 'E', 'L', 'I', 'S', 'T', 8,
                                 'N', 'O', 'D', 'E', 'D', 'I', 'F', 'F', 0,   0});
  installation.dir().Write("in/NODELIST.352", DeliveredNodelist());
  TmuxSession::Options options = ZpmgrOptions(installation);
  options.environment.emplace_back("ZPM_TEST_ZPMNLC", ZPM_ZPMNLC);
  TmuxSession session(ZpmgrCommand(), options);
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();

  // The mail arrives: the inbound search finds the nodelist and runs zpmnlc.
  installation.dir().Write("sem/RECEIVED.1", "");
  ASSERT_TRUE(session.WaitForText("Nodelist found", kFewSeconds)) << session.CapturePane();
  for (int i = 0; i < 200 && !installation.dir().Exists("nodelist/NODELIST.BLX"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(installation.dir().Exists("nodelist/NODELIST.352"))
      << installation.dir().Read("mgr/ZPMGR.LOG");
  EXPECT_FALSE(installation.dir().Exists("in/NODELIST.352"));

  // Node 1 holds a session with the listed system.
  installation.dir().Write("zp/BLALIVE.1", "");
  installation.dir().Write("sem/BLALIVE.1", "");
  installation.dir().Write(SessionWorkFileName("sem/", 1, FidoAddress{2, 300, 1, 0}), "");
  EXPECT_TRUE(session.WaitForText("Mail session with Lighthouse BBS (2:300/1)", kFewSeconds))
      << session.CapturePane();

  // Alt-F: the address is checked in the index and the poll is written to the sysop.
  session.SendKeys({"M-f"});
  ASSERT_TRUE(session.WaitForText("Forced poll", kFewSeconds)) << session.CapturePane();
  session.SendKeys({"2:300/1", "Enter"});
  bool written = false;
  for (int i = 0; i < 200 && !written; ++i) {
    for (const std::string& name : installation.dir().List("netmail")) {
      written = written ||
                installation.dir().Read("netmail/" + name).find("Greta Lind") != std::string::npos;
    }
    if (!written) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(written) << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

}  // namespace
}  // namespace zpm::test
