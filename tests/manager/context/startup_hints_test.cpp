// The real zpmgr: the line below a startup failure that says what to do about it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "foundation/config/config_record.h"
#include "platform/files/dos_path.h"
#include "tests/manager/zpmgr_session.h"
#include "tests/support/lock_holder.h"

namespace zpm::test {
namespace {

// One way to spoil an installation and what zpmgr must then say. The hint is a function because
// its text may hold the manager's directory, which is known only once the installation exists.
struct HintCase {
  const char* what;
  std::function<void(Installation&)> spoil;
  std::vector<std::pair<std::string, std::string>> environment;
  std::function<std::string(const Installation&)> hint;
  int errorlevel;
};

TEST(ZpmgrStartupHints, EachKnownCauseGetsALineThatSaysWhatToDo) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  std::vector<HintCase> cases = {
      {"SETUP.MGR missing",
       [](Installation& i) { std::remove(i.dir().Path("mgr/SETUP.MGR").c_str()); },
       {},
       [](const Installation& i) { return "run zpmcfg in " + i.ManagerDir() + " to create it"; },
       2},
      {"unmapped drive",
       [](Installation&) {},
       {{"ZP", "Q:\\FIDO\\"}},
       [](const Installation&) {
         return std::string("drive Q: is not mapped; set ZPM_DRIVE_Q to a directory");
       },
       2},
      {"BL.SYS missing",
       [](Installation& i) { std::remove(i.dir().Path("zp/BL.SYS").c_str()); },
       {},
       [](const Installation&) { return std::string("make BL.SYS with zpminit"); },
       2},
  };
  for (const HintCase& c : cases) {
    // Each case gets a fresh installation, so the damage done by one cannot hide the cause the
    // next one is about.
    Installation installation;
    c.spoil(installation);
    TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation, c.environment));
    // Waiting for the errorlevel first means that zpmgr has ended and its hint is out before the
    // screen is searched.
    EXPECT_EQ(WaitForErrorlevel(session), c.errorlevel) << c.what << "\n" << session.CapturePane();
    EXPECT_NE(session.CapturePane().find(c.hint(installation)), std::string::npos)
        << c.what << "\n"
        << session.CapturePane();
  }
}

TEST(ZpmgrStartupHints, ALogHeldByAnotherZpmgrNamesItsDirectory) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  std::string log = installation.config().Get(cfg::kLogFile);
  // The log is created empty and closed again, so that the holder below has a file to open and
  // nothing else keeps it open.
  FILE* made = std::fopen(HostPath(log).c_str(), "w");
  ASSERT_NE(made, nullptr) << log;
  std::fclose(made);
  // The exclusive hold has to last until zpmgr has ended, so the holder lives to the end of the
  // test. A held log gives errorlevel 1, while a configuration that cannot be opened gives 2.
  LockHolder other(log, Access::kReadWrite, Share::kExclusive);
  ASSERT_TRUE(other.opened());
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation));
  EXPECT_EQ(WaitForErrorlevel(session), 1) << session.CapturePane();
  std::string host = HostPath(log);
  // The expected text has the directory with its closing slash: a log at /x/mgr/A.LOG gives
  // /x/mgr/.
  EXPECT_NE(session.CapturePane().find("another zpmgr uses " + host.substr(0, host.rfind('/') + 1)),
            std::string::npos)
      << session.CapturePane();
}

// A configuration that is there but held: the "File not found" message stays, and
// the line below names the cause.
TEST(ZpmgrStartupHints, ASetupMgrHeldByAnotherProgramSaysSoBelowFileNotFound) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  LockHolder writer(installation.ManagerDir() + "SETUP.MGR", Access::kReadWrite, Share::kExclusive);
  ASSERT_TRUE(writer.opened());
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation));
  EXPECT_EQ(WaitForErrorlevel(session), 2) << session.CapturePane();
  std::string screen = session.CapturePane();
  std::string failure =
      "Unable to open '" + installation.ManagerDir() + "SETUP.MGR': File not found";
  size_t at = screen.find(failure);
  ASSERT_NE(at, std::string::npos) << screen;
  // The search starts at the failure message, so the cause must come after it, and the line breaks
  // on both sides require it to fill a line of its own.
  EXPECT_NE(screen.find("\nheld by another program\n", at), std::string::npos) << screen;
}

}  // namespace
}  // namespace zpm::test
