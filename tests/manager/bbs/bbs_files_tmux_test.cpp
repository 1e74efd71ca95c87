// The real zpmgr beside a BBS whose files are FIFOs: it starts, shows its callers'
// list as empty and quits as if the files were missing, and never waits for a writer.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/config/config_record.h"
#include "manager/bbs/bbs_records.h"
#include "platform/files/dos_path.h"
#include "tests/manager/zpmgr_session.h"
#include "tests/support/test_fifo.h"

namespace zpm::test {
namespace {

TEST(BbsFilesTmux, FifosAsUseronAndLastcallNeitherHoldNorEndTheManager) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.dir().MakeDir("bbs");
  std::string bbs = installation.dir().Path("bbs/");
  installation.config().Set(cfg::kBbsSoftware, bbs_software::kRemoteAccess);
  installation.config().Set(cfg::kInstlToTheBbs, 1);
  installation.config().Set(cfg::kCommon, UpperAscii(bbs));
  installation.WriteConfig();
  TestFifo useron(bbs + "USERON.BBS");
  TestFifo lastcall(bbs + "LASTCALL.BBS");
  ASSERT_TRUE(useron.ok() && lastcall.ok());
  installation.dir().Write("sem/RABUSY.1", "");
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation, {{"RA", bbs}}));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  // A writer that comes and goes finds no reader: the manager holds none of them.
  for (const TestFifo* fifo : {&useron, &lastcall}) {
    EXPECT_LT(open(fifo->path().c_str(), O_WRONLY | O_NONBLOCK), 0);
  }
  session.SendKeys({"M-u"});
  ASSERT_TRUE(session.WaitForText("Caller activity")) << session.CapturePane();
  session.SendKeys({"Down", "Down", "Down", "Enter"});
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Press Alt-H for help")) << session.CapturePane();
  session.SendKeys({"M-q"});  // clears the manager's own line 1 in USERON.BBS
  EXPECT_EQ(WaitForErrorlevel(session), 10) << session.CapturePane();
  EXPECT_EQ(session.CapturePane().find("Run-time error"), std::string::npos);
}

}  // namespace
}  // namespace zpm::test
