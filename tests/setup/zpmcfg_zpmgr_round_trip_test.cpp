// What zpmcfg saves is what the real zpmgr acts on: an event added in the event
// manager is the one zpmgr runs in its minute, a rule saved in User functions fires
// in zpmgr's main loop, and a Supervisor's password unlocks zpmgr.
#include <gtest/gtest.h>

#include <ctime>

#include "foundation/config/config_record.h"
#include "foundation/records/event_record.h"
#include "tests/manager/installation_fixture.h"
#include "tests/manager/zpmgr_session.h"
#include "tests/setup/zpmcfg_tmux.h"

namespace zpm::test {
namespace {

namespace ef = event_field;

// Pads to two digits for the HH:MM time fields: 7 gives "07" and 12 gives "12". The value must not
// be negative, because the zero would then stand before the minus sign.
std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

// Local time, not UTC, with tm_hour from 0 to 23. localtime_r fills the caller's own struct, so
// the result does not depend on a static buffer that another call could overwrite.
std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

// Plays the event editor's keys in zpmcfg, compares the stored record byte by byte, then starts
// zpmgr on the same installation and expects it to exit with that event's errorlevel. Both
// programs share only the files of the installation, so the event has to travel through EVENT.MGR.
TEST(ZpmcfgZpmgrRoundTrip, AnEventAddedInZpmcfgIsTheOneZpmgrRunsInItsMinute) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  // An eXternal event two hours away is already in the schedule; it must not run.
  const std::tm now = LocalNow();
  // This record differs from the new event in hour and errorlevel: an exit with 50 instead of 77
  // would show that zpmgr took the wrong one.
  EventRecord later;
  later.Set(ef::kTag, static_cast<uint8_t>('X'));
  later.Set(ef::kDays, 0x80);
  // The remainder keeps the hour within 0 to 23 late in the evening: at 23 the sum 25 becomes 1.
  later.Set(ef::kStartHour, static_cast<uint8_t>((now.tm_hour + 2) % 24));
  later.Set(ef::kLengthMinutes, 10);
  later.Set(ef::kErrorlevel, 50);
  // The record is appended behind those already in the file, so that they keep their positions.
  // The event added later in zpmcfg becomes the third, which is the row awaited after the save and
  // the offset read below.
  std::vector<uint8_t> events = installation.dir().ReadBytes("mgr/EVENT.MGR");
  events.insert(events.end(), later.raw().begin(), later.raw().end());
  installation.dir().WriteBytes("mgr/EVENT.MGR", events);
  // Built from the one clock reading above. The typed text, the text awaited on the screen and the
  // expected bytes therefore agree even when the minute changes while the keys are played.
  const std::string start = TwoDigits(now.tm_hour) + ":" + TwoDigits(now.tm_min);
  {
    // The inner block ends this session before zpmgr is started on the same files.
    TmuxSession setup(ZpmcfgCommand(), ZpmgrOptions(installation));
    ASSERT_TRUE(setup.WaitForText("Main menu")) << setup.CapturePane();
    // Each step sends a key and names the text that shows it has taken effect; an empty text names
    // nothing to look for. The last Escape has none because it ends zpmcfg, which WaitForExit then
    // observes.
    ASSERT_TRUE(PressSteps(setup, {{"Down", ""},
                                   {"Down", "Event configuration"},
                                   {"Enter", "F2-Pack"},
                                   {"IC", " New \xE2\x95\x95"},
                                   {"Enter", kEditedField},
                                   Typed("x"),
                                   {"Enter", "Tag          X"},
                                   {"Down", ""},
                                   {"Enter", "Space-Select Enter-Save Esc-Exit"},
                                   {"Up", ""},
                                   {"Space", "\xE2\x88\x9A All"},
                                   {"Enter", "Days         -------A"},
                                   {"Down", ""},
                                   // A full time field shows no fill while edited; a field
                                   // takes the keys typed right after the Enter.
                                   {"Enter", ""},
                                   Typed(start),
                                   {"Enter", "Start time   " + start},
                                   {"Down", ""},
                                   {"Enter", ""},
                                   Typed("00:10"),
                                   {"Enter", "Length       00:10"},
                                   {"Down", ""},
                                   {"Enter", kEditedField},
                                   Typed("77"),
                                   {"Enter", "Errorlevel   77"},
                                   {"Escape", "Save changes? (Y,N)"},
                                   Typed("y", "   3   X"),
                                   {"Escape", "Event configuration"},
                                   {"Escape", ""}}));
    // An empty optional is not equal to 0, so this fails both on another exit status and when
    // zpmcfg is still running. It also guarantees that the file is read only after zpmcfg has
    // finished.
    ASSERT_EQ(WaitForExit(setup), 0) << setup.CapturePane();
  }
  // Skips two whole records to reach the third.
  std::vector<uint8_t> saved =
      FileBytes(installation.dir(), "mgr/EVENT.MGR", 2 * kEventRecordSize, kEventRecordSize);
  // Stops the test on a short read, since the comparison below takes iterators 16 bytes into the
  // vector.
  ASSERT_EQ(saved.size(), kEventRecordSize);
  // Saved at 14:05, the record begins 0, 'X', 0x80, 14, 5, 0, 10, 77: tag, the All days bit,
  // start, length 00:10 and errorlevel. Bytes 12 to 15 must still be zero here, because the last
  // check looks for a change in them.
  EXPECT_EQ(
      std::vector<uint8_t>(saved.begin(), saved.begin() + 16),
      (std::vector<uint8_t>{0, 'X', 0x80, static_cast<uint8_t>(now.tm_hour),
                            static_cast<uint8_t>(now.tm_min), 0, 10, 77, 0, 0, 0, 0, 0, 0, 0, 0}));

  TmuxSession manager(ZpmgrCommand(), ZpmgrOptions(installation));
  // The longer limit spans more than one full minute of the clock.
  EXPECT_EQ(WaitForErrorlevel(manager, std::chrono::seconds(90)), 77) << manager.CapturePane();
  bool logged = false;
  for (const std::string& line : installation.LogLines()) {
    logged = logged || line.find("eXternal event, exiting with errorlevel 77") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  // zpmgr stamped the start into the record zpmcfg wrote.
  saved = FileBytes(installation.dir(), "mgr/EVENT.MGR", 2 * kEventRecordSize + 12, 4);
  EXPECT_NE(saved, (std::vector<uint8_t>{0, 0, 0, 0}));
}

// The rule reacts to one file by creating another, so the test can drive and observe zpmgr through
// the semaphore directory alone.
TEST(ZpmcfgZpmgrRoundTrip, ARuleSavedInZpmcfgFiresInZpmgr) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  const std::string trigger = installation.SemaphoreDir() + "TRIGGER.SEM";
  const std::string fired = installation.SemaphoreDir() + "FIRED.SEM";
  {
    TmuxSession setup(ZpmcfgCommand(), ZpmgrOptions(installation));
    ASSERT_TRUE(setup.WaitForText("Main menu")) << setup.CapturePane();
    ASSERT_TRUE(PressSteps(setup, ToUserFunctions()));
    // Enter on the statement turns it to "If exists", and the file name goes into the field below.
    // The two Downs then pass over the action, which keeps its default, to reach the action's own
    // file name.
    ASSERT_TRUE(PressSteps(setup, {{"Enter", " User function 1 "},
                                   {"Enter", "If exists"},
                                   {"Down", ""},
                                   {"Enter", kEditedField},
                                   Typed(trigger),
                                   Gone("Enter", kEditedField),
                                   {"Down", ""},
                                   {"Down", ""},
                                   {"Enter", kEditedField},
                                   Typed(fired),
                                   Gone("Enter", kEditedField),
                                   {"Escape", "User definable functions"}}));
    ASSERT_EQ(SaveFromSubMenuScreen(setup, " User functions \xE2\x95\x95", kMiscellaneousMenu), 0)
        << setup.CapturePane();
  }
  // The 3 covers the two bytes of the word and the length byte: a path of 20 characters is
  // compared as 23 bytes, beginning 1, 0, 20.
  EXPECT_EQ(FileBytes(installation.dir(), "mgr/SETUP.MGR", cfg::kRulesOffset, 3 + trigger.size()),
            WordThenCounted(1, trigger));

  TmuxSession manager(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(manager.WaitForText("Waiting for new mail or files")) << manager.CapturePane();
  // Checked while the trigger is still absent, so a rule that fires without its condition is
  // caught.
  EXPECT_FALSE(installation.dir().Exists("sem/FIRED.SEM"));
  installation.dir().Write("sem/TRIGGER.SEM", "");
  // The predicate ignores the screen text and looks for the file, using WaitFor only for its
  // repeated polling.
  EXPECT_TRUE(manager.WaitFor([&](const std::string&) {
    return installation.dir().Exists("sem/FIRED.SEM");
  })) << manager.CapturePane();
  EXPECT_TRUE(manager.WaitForText("TRIGGER.SEM' found")) << manager.CapturePane();
  // Create semaphore leaves the statement's semaphore in place.
  EXPECT_TRUE(installation.dir().Exists("sem/TRIGGER.SEM"));
  manager.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(manager), 10) << manager.CapturePane();
}

// Shift-F12 reaches both programs through tmux: the entry saved under it in zpmcfg
// runs when it is pressed on zpmgr's main screen.
TEST(ZpmcfgZpmgrRoundTrip, AProgramPutOnShiftF12InZpmcfgRunsInZpmgr) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  const std::string flag = installation.SemaphoreDir() + "FKEY.FLG";
  {
    TmuxSession setup(ZpmcfgCommand(), ZpmgrOptions(installation));
    ASSERT_TRUE(setup.WaitForText("Main menu")) << setup.CapturePane();
    ASSERT_TRUE(PressSteps(setup, ToFunctionKeys()));
    // The three fields filled in are the title that zpmgr shows when the key is pressed, the
    // program's full path and its argument, here the file to create.
    ASSERT_TRUE(PressSteps(setup, {{"S-F12", " Shift-F12 \xE2\x95\x95"},
                                   {"Enter", kEditedField},
                                   Typed("Touch the flag"),
                                   Gone("Enter", kEditedField),
                                   {"Down", ""},
                                   {"Enter", kEditedField},
                                   Typed("/usr/bin/touch"),
                                   Gone("Enter", kEditedField),
                                   {"Down", ""},
                                   {"Enter", kEditedField},
                                   Typed(flag),
                                   Gone("Enter", kEditedField),
                                   {"Escape", kFunctionKeyList}}));
    ASSERT_EQ(SaveFromSubMenuScreen(setup, kFunctionKeyList, kMiscellaneousMenu), 0)
        << setup.CapturePane();
  }
  TmuxSession manager(ZpmgrCommand(), ZpmgrOptions(installation));
  ASSERT_TRUE(manager.WaitForText("Waiting for new mail or files")) << manager.CapturePane();
  manager.SendKeys({"S-F12"});
  EXPECT_TRUE(manager.WaitForText("User key: <Shift-F12> Touch the flag")) << manager.CapturePane();
  EXPECT_TRUE(manager.WaitFor([&](const std::string&) {
    return installation.dir().Exists("sem/FKEY.FLG");
  })) << manager.CapturePane();
  // The main screen must be back before Alt-Q is sent, so that zpmgr receives the key after the
  // launched program has finished.
  ASSERT_TRUE(manager.WaitForText("Waiting for new mail or files")) << manager.CapturePane();
  manager.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(manager), 10) << manager.CapturePane();
}

// zpmgr asks a system user for the password before an on-line message (Ctrl-O); the
// Supervisor made in zpmcfg is accepted there with the password typed in lower case.
TEST(ZpmcfgZpmgrRoundTrip, ASupervisorMadeInZpmcfgUnlocksZpmgr) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  Installation installation;
  installation.config().Set(cfg::kBbsSoftware, 0);  // RemoteAccess: on-line messages
  // Must come before zpmcfg starts, so that the setting is in the file zpmcfg works on.
  installation.WriteConfig();
  {
    TmuxSession setup(ZpmcfgCommand(), ZpmgrOptions(installation));
    ASSERT_TRUE(setup.WaitForText("Main menu")) << setup.CapturePane();
    ASSERT_TRUE(PressSteps(setup, ToSystemUsers()));
    ASSERT_TRUE(PressSteps(setup, MakeSupervisor(1, "Fred Sysop", "secret")));
    // MakeSupervisor leaves the user's editor open, while SaveFromSubMenuScreen expects to start
    // from the list; this Escape closes the gap.
    ASSERT_TRUE(PressSteps(setup, {{"Escape", kUserList}}));
    ASSERT_EQ(SaveFromSubMenuScreen(setup, kUserList, kSystemDataMenu), 0) << setup.CapturePane();
  }
  // The directory exists but stays empty, which is what leads to the "File not found" message once
  // the password is accepted.
  installation.dir().MakeDir("ra");
  TmuxSession manager(ZpmgrCommand(),
                      ZpmgrOptions(installation, {{"RA", installation.dir().Path("ra")}}));
  ASSERT_TRUE(manager.WaitForText("Waiting for new mail or files")) << manager.CapturePane();
  // A wrong password returns to the list of users; the right one goes on to the
  // callers on-line, of whom there is no file here.
  EXPECT_TRUE(PressSteps(manager, {{"C-o", "Move selection bar to the desired user name"},
                                   {"Enter", "Password:"},
                                   Typed("oops"),
                                   Gone("Enter", "Password:"),
                                   {"Enter", "Password:"},
                                   Typed("secret"),
                                   {"Enter", "File not found"},
                                   Gone("Space", "File not found")}));
  manager.SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(manager), 10) << manager.CapturePane();
}

}  // namespace
}  // namespace zpm::test
