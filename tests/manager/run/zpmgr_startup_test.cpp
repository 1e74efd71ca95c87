// The real zpmgr in a terminal: startup failures, the usage text and the ways out.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/config/config_record.h"
#include "foundation/records/external_program.h"
#include "tests/manager/zpmgr_session.h"

namespace zpm::test {
namespace {

class ZpmgrStartup : public testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so the tests below need no check of their
  // own.
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
  // GoogleTest makes a new fixture object for each test, so changes to this installation do not
  // reach the next one.
  Installation installation_;
};

bool LogMentions(const Installation& installation, const std::string& text) {
  for (const std::string& line : installation.LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// A startup failure has to leave its message on the screen, end with its own errorlevel and write
// nothing to the log. The cases spoil either the installation on disk or the environment of the
// session.
TEST_F(ZpmgrStartup, FailuresShowTheirMessageAndErrorlevelAndLeaveNoLog) {
  struct Case {
    const char* what;
    std::function<void(Installation&)> spoil;
    std::vector<std::pair<std::string, std::string>> environment;
    std::string message;  // "@" stands for the manager directory
    int errorlevel;
  } cases[] = {
      {"ZP unset", {}, {{"ZP", ""}}, "! Please set the 'ZP' environment variable.", 2},
      {"ZPMGR unset", {}, {{"ZPMGR", ""}}, "! Please set the 'ZPMGR' environment variable.", 2},
      {"started from its own shell",
       {},
       {{"PROMPT", "$mType \"EXIT\" to return to ZPMGR.$_$m$p$g"}},
       "! Cannot load ZPMGR on top of itself.",
       8},
      {"no configuration",
       [](Installation& i) { i.dir().Write("mgr/SETUP.MGR", ""); },
       {},
       "Unable to read 'SETUP.MGR': Invalid file structure",
       2},
      {"BL.SYS without main AKA",
       [](Installation& i) { i.WriteBlSys(false); },
       {},
       "Please define the Main AKA in ZPSETUP",
       2},
      {"EVENT.MGR without @-event",
       [](Installation& i) { i.WriteEvents(false); },
       {},
       "Unable to read '@EVENT.MGR': @-event not defined",
       2},
      {"Inbound empty",
       [](Installation& i) {
         // Set changes the record in memory only; WriteConfig has to follow before the session
         // starts, or zpmgr reads the old file.
         i.config().Set(cfg::kInbound, "");
         i.WriteConfig();
       },
       {},
       "! Path to the \"Inbound\" directory is not defined",
       2},
      {"log file cannot be created",
       [](Installation& i) {
         // The NOPE directory is never made, so the log cannot be created in it. The path is
         // stored in upper case because the expected message has the manager directory in upper
         // case too.
         std::string log = i.ManagerDir() + "NOPE/ZPMGR.LOG";
         for (char& ch : log) ch = static_cast<char>(std::toupper(ch));
         i.config().Set(cfg::kLogFile, log);
         i.WriteConfig();
       },
       {},
       "Unable to create '@NOPE/ZPMGR.LOG': Access denied",
       1},
  };
  for (const Case& c : cases) {
    // Every case gets an installation of its own, as the damage done by one would otherwise stop
    // the next with the wrong message.
    Installation installation;
    // The cases that change only the environment have an empty function here, and calling that
    // would throw.
    if (c.spoil) c.spoil(installation);
    TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation, c.environment));
    EXPECT_EQ(WaitForErrorlevel(session), c.errorlevel) << c.what << "\n" << session.CapturePane();
    std::string message = c.message;
    // Only the first '@' is a placeholder. In "'@EVENT.MGR': @-event not defined" the second one
    // belongs to the message and has to stay.
    if (size_t at = message.find('@'); at != std::string::npos) {
      std::string manager_dir = installation.ManagerDir();
      for (char& ch : manager_dir) ch = static_cast<char>(std::toupper(ch));
      message.replace(at, 1, manager_dir);
    }
    EXPECT_NE(session.CapturePane().find(message), std::string::npos) << c.what << "\n"
                                                                      << session.CapturePane();
    EXPECT_TRUE(installation.LogLines().empty()) << c.what;
  }
}

TEST_F(ZpmgrStartup, MissingFilesNameThePathInUpperCase) {
  installation_.dir().Write("mgr/EVENT.MGR.gone", "");
  std::remove(installation_.dir().Path("mgr/EVENT.MGR").c_str());
  std::remove(installation_.dir().Path("zp/BL.SYS").c_str());
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation_));
  EXPECT_EQ(WaitForErrorlevel(session), 2);
  EXPECT_NE(session.CapturePane().find("BL.SYS': File not found"), std::string::npos)
      << session.CapturePane();
}

TEST_F(ZpmgrStartup, UsageTextEndsWithErrorlevelZero) {
  TmuxSession session(ZpmgrCommand({"-?"}), ZpmgrOptions(installation_));
  // No key is sent: the usage text ends the program by itself.
  EXPECT_EQ(WaitForErrorlevel(session), 0);
  std::string screen = session.CapturePane();
  EXPECT_NE(screen.find("Usage: ZPMGR.EXE [switches]"), std::string::npos) << screen;
  EXPECT_NE(screen.find("   -sDebug            Enable semaphore debugging"), std::string::npos)
      << screen;
}

TEST_F(ZpmgrStartup, ElevenParametersAreAllIgnored) {
  // "-?" and ten fillers make eleven parameters. By itself "-?" would print the usage text and
  // end, so reaching the main screen shows that it was ignored.
  std::vector<std::string> eleven(10, "x");
  eleven.insert(eleven.begin(), "-?");
  TmuxSession session(ZpmgrCommand(eleven), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

TEST_F(ZpmgrStartup, AltQEndsWithTenAndLogsTheUserBreak) {
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  // The semaphore is there while zpmgr runs and gone after its exit; it is looked for after the
  // main screen has appeared, when startup is over.
  EXPECT_TRUE(installation_.dir().Exists("sem/ZPALIVE.MGR"));
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
  EXPECT_TRUE(LogMentions(installation_, "User break, exiting"));
  EXPECT_FALSE(installation_.dir().Exists("sem/ZPALIVE.MGR"));
  EXPECT_TRUE(installation_.dir().Exists("mgr/ZPM_DATA.$$$"));
  // The closing message must still be on the terminal after the program has ended.
  EXPECT_NE(session.CapturePane().find("> User break, exiting"), std::string::npos);
}

TEST_F(ZpmgrStartup, TheTerminalIsGivenBackAsItWas) {
  // The shell compares the terminal settings from before and after the run. It saves $? at once,
  // because the second stty would overwrite it. The result reads "restored" or "changed" in place
  // of "errorlevel", so the test waits for that text.
  TmuxSession session({"sh", "-c",
                       "cd \"$ZPMGR\"; before=$(stty -g); \"$0\"; status=$?; after=$(stty -g); "
                       "[ \"$before\" = \"$after\" ] && echo \"restored $status\" || "
                       "echo \"changed $status\"; exec cat",
                       ZPM_ZPMGR},
                      ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_TRUE(session.WaitForText("restored 10")) << session.CapturePane();
}

TEST_F(ZpmgrStartup, PausedProgramLeavesItsOutputReadableUntilAKey) {
  // Despite its DOS name the reader is a shell script; its echo is the output that has to stay
  // readable.
  installation_.dir().Write("mgr/READER.BAT", "#!/bin/sh\necho hello from the reader\n");
  ExternalProgram reader;
  std::string path = installation_.ManagerDir() + "READER.BAT";
  // The path is stored in upper case whatever the real directory is called, so zpmgr has to find
  // the file without regard to case.
  for (char& c : path) c = static_cast<char>(std::toupper(c));
  reader.Set(program_field::kProgramFile, path);
  reader.Set(program_field::kFlags, 0x08);
  installation_.config().Set(cfg::kMailReader, reader);
  installation_.config().Set(cfg::kOutputVisible, 1);
  installation_.WriteConfig();
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  session.SendKeys({"M-e"});
  ASSERT_TRUE(session.WaitForText("Press any key to return to ZenoPost Task Manager"))
      << session.CapturePane();
  // The prompt must come below the reader's output and not replace it; redrawing the main screen
  // has to wait for the key.
  EXPECT_NE(session.CapturePane().find("hello from the reader"), std::string::npos)
      << session.CapturePane();
  session.SendKeys({"Space"});
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

TEST_F(ZpmgrStartup, SigtermEndsThroughTheOrderlyExit) {
  // A shell without job control gives background programs /dev/null as input, so zpmgr is handed
  // the terminal explicitly. The second of sleep lets it start before the signal, and wait passes
  // on its exit status.
  TmuxSession session(
      {"sh", "-c",
       "cd \"$ZPMGR\" && { \"$0\" </dev/tty & pid=$!; sleep 1; kill -TERM $pid; wait $pid; "
       "echo \"errorlevel $?\"; }; exec cat",
       ZPM_ZPMGR},
      ZpmgrOptions(installation_));
  // Ten is the errorlevel of Alt-Q too. A process killed by SIGTERM would show up as 128 + 15 =
  // 143.
  EXPECT_EQ(WaitForErrorlevel(session), 10) << session.CapturePane();
  EXPECT_FALSE(installation_.dir().Exists("sem/ZPALIVE.MGR"));
}

// A segmentation fault must be caught and reported on the screen, in ZPMGR.ERR and in the log, and
// the program then ends with 1 and not with the shell's 128 + 11 = 139 for a killed process.
TEST_F(ZpmgrStartup, CrashEndsThroughTheRunTimeErrorReport) {
  TmuxSession session(
      {"sh", "-c",
       "cd \"$ZPMGR\" && { \"$0\" </dev/tty & pid=$!; sleep 1; kill -SEGV $pid; wait $pid; "
       "echo \"errorlevel $?\"; }; exec cat",
       ZPM_ZPMGR},
      ZpmgrOptions(installation_));
  EXPECT_EQ(WaitForErrorlevel(session), 1) << session.CapturePane();
  EXPECT_NE(session.CapturePane().find("! Run-time error 216 at 0000:0000"), std::string::npos)
      << session.CapturePane();
  ASSERT_TRUE(installation_.dir().Exists("mgr/ZPMGR.ERR"));
  std::string report = installation_.dir().Read("mgr/ZPMGR.ERR");
  EXPECT_NE(report.find("a run-time error 216 at 0000:0000. The reason is unknown."),
            std::string::npos)
      << report;
  // The opening quote followed by two spaces finds a quoted line of the log window.
  EXPECT_NE(report.find("\"  "), std::string::npos) << "the log window's lines";
  EXPECT_NE(report.find("1.00.SW \u2219 Run-time error logfile"), std::string::npos)
      << "UTF-8 text: " << report;
  EXPECT_TRUE(LogMentions(installation_, "Run-time error 216 at 0000:0000"));
}

TEST_F(ZpmgrStartup, ExitSemaphoreInSemaphore2GivesItsErrorlevel) {
  // An extension that is no number must neither end the program nor be deleted. This file is there
  // from the start, so the main screen appearing shows that it is passed over.
  installation_.dir().Write("sem2/ZPMGRXIT.ABC", "");
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  // The extension is read as a decimal number, so 005 gives errorlevel 5. The file is removed as
  // well; left behind, it would end the next run too.
  installation_.dir().Write("sem2/ZPMGRXIT.005", "");
  EXPECT_EQ(WaitForErrorlevel(session), 5) << session.CapturePane();
  EXPECT_FALSE(installation_.dir().Exists("sem2/ZPMGRXIT.005"));
  EXPECT_TRUE(installation_.dir().Exists("sem2/ZPMGRXIT.ABC"));
  EXPECT_TRUE(LogMentions(installation_, "ZPMGRXIT; errorlevel=5; exiting"));
}

// ZPSLEEP.MGR is the request made from outside, and ZPASLEEP.MGR is zpmgr's answer, present just
// as long as it sleeps.
TEST_F(ZpmgrStartup, SleepSemaphoreSleepsWakesAndAltQEndsTheSleep) {
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  installation_.dir().Write("sem/ZPSLEEP.MGR", "");
  ASSERT_TRUE(
      session.WaitForText("Asleep, waiting for semaphore to clear...", std::chrono::seconds(3)))
      << session.CapturePane();
  EXPECT_TRUE(installation_.dir().Exists("sem/ZPASLEEP.MGR"));
  // Taking the request away is what wakes the program; no key is needed.
  std::remove(installation_.dir().Path("sem/ZPSLEEP.MGR").c_str());
  ASSERT_TRUE(session.WaitFor(
      [](const std::string& screen) { return screen.find("Asleep") == std::string::npos; },
      std::chrono::seconds(3)));
  EXPECT_FALSE(installation_.dir().Exists("sem/ZPASLEEP.MGR"));

  // The request stays in place this time, so Alt-Q has to work during the sleep itself.
  installation_.dir().Write("sem/ZPSLEEP.MGR", "");
  ASSERT_TRUE(session.WaitForText("Asleep", std::chrono::seconds(3)));
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

TEST_F(ZpmgrStartup, TouchedRouteFileForcesOneRescan) {
  // The file has to exist before the start, so that zpmgr knows a first timestamp to compare with.
  installation_.dir().Write("zp/ROUTE.ZP", "route");
  TmuxSession session(ZpmgrCommand(), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files")) << session.CapturePane();
  // Starting up with the file present must not force a rescan by itself.
  EXPECT_FALSE(installation_.dir().Exists("sem/ZPRESCAN.NOW"));
  // Setting the time a minute ahead makes the change certain; a plain rewrite could fall within
  // the same second.
  installation_.dir().SetTime("zp/ROUTE.ZP", installation_.dir().Time("zp/ROUTE.ZP") + 60);
  ASSERT_TRUE(session.WaitForText("Timestamp of 'ROUTE.ZP' has changed, rescan forced",
                                  std::chrono::seconds(3)))
      << session.CapturePane();
  EXPECT_TRUE(installation_.dir().Exists("sem/ZPRESCAN.NOW"));
  session.SendKeys({"M-q"});
  ASSERT_EQ(WaitForErrorlevel(session), 10);
  int lines = 0;
  for (const std::string& line : installation_.LogLines()) {
    // The comparison adds 1 for each matching line. A total of 1 shows that the new timestamp is
    // remembered; otherwise every later check would force another rescan.
    lines += line.find("Timestamp of 'ROUTE.ZP' has changed") != std::string::npos;
  }
  EXPECT_EQ(lines, 1);
}

TEST_F(ZpmgrStartup, KeyboardLockIgnoresCommandsUntilThePasswordIsTyped) {
  TmuxSession session(ZpmgrCommand({"-L:secret"}), ZpmgrOptions(installation_));
  ASSERT_TRUE(session.WaitForText("Keyboard locked - enter password to restore"))
      << session.CapturePane();
  // This Alt-Q must be swallowed by the lock. If it were acted on now, or kept until the
  // unlocking, the program would end and the main screen would not stay.
  session.SendKeys({"M-q"});
  // The mixed case is intended: the password given as "secret" is accepted however its letters are
  // typed.
  session.SendText("SeCrEt");
  ASSERT_TRUE(session.WaitForText("Waiting for new mail or files", std::chrono::seconds(3)))
      << session.CapturePane();
  EXPECT_FALSE(session.ExitStatus().has_value());
  // The same key that the lock ignored now ends the program.
  session.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(session), 10);
}

}  // namespace
}  // namespace zpm::test
