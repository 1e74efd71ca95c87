// The main loop's poll, menus and keys on a fake clock.
#include <gtest/gtest.h>

#include "foundation/run/timers.h"
#include "foundation/ui/ui_keys.h"

#include <filesystem>

#include "foundation/text/crc32.h"
#include "foundation/ui/windows.h"
#include "manager/loop/commands.h"
#include "manager/loop/key_commands.h"
#include "manager/loop/main_loop.h"
#include "manager/loop/menus.h"
#include "manager/loop/semaphore_poll.h"
#include "manager/screen/keyboard_lock.h"
#include "manager/screen/status_screen.h"
#include "tests/manager/manager_fixture.h"

namespace zpm::test {
namespace {

// Drives the manager's main loop, its semaphore poll, menus, keys and clock tick, on a fake clock
// with scripted keys. Each test arranges files, configuration or hooks in the fixture, calls the
// loop's functions directly and then checks files, screen rows, hook counts or the fake time that
// went by. A program end throws ProgramEnded, so a test that expects one catches it, and an
// unexpected one fails the test. SetUp counts rescans through the netmail hook and draws the
// status screen first, because some tests read rows back from it.
class MainLoopTest : public testing::Test {
 protected:
  void SetUp() override {
    m_.hooks.process_netmail = [this] {
      ++rescans_;
      return false;
    };
    DrawStatusScreen(m_.context);
  }
  ManagerFixture m_;
  int rescans_ = 0;
};

TEST_F(MainLoopTest, RescanRunsOncePerStampChangeAndNotWhileNoScanExists) {
  m_.dir().Write("sem/ZPRESCAN.NOW", "");
  Poll(m_.context);
  EXPECT_EQ(rescans_, 1);
  Poll(m_.context);
  EXPECT_EQ(rescans_, 1);

  m_.dir().Write("sem/ZPNOSCAN.NOW", "");
  // The stamp changes while ZPNOSCAN.NOW holds rescans back. The poll below must not use the
  // change up: once ZPNOSCAN.NOW is gone, the next poll still sees it and takes the count from 1
  // to 2.
  m_.dir().SetTime("sem/ZPRESCAN.NOW", m_.dir().Time("sem/ZPRESCAN.NOW") + 10);
  Poll(m_.context);
  EXPECT_EQ(rescans_, 1);
  std::remove(m_.dir().Path("sem/ZPNOSCAN.NOW").c_str());
  Poll(m_.context);
  EXPECT_EQ(rescans_, 2);
  Poll(m_.context);
  EXPECT_EQ(rescans_, 2);
}

// A single rescan file settles after one rescan. Two files with stamps 100 seconds apart do not:
// the second poll still adds four rescans although neither file has changed.
TEST_F(MainLoopTest, TwoRescanFilesWithDifferentStampsRescanOnEveryPoll) {
  m_.dir().Write("sem/ZPRESCAN.NOW", "");
  m_.dir().Write("sem/ZPRESCAN.MGR", "");
  m_.dir().SetTime("sem/ZPRESCAN.MGR", m_.dir().Time("sem/ZPRESCAN.NOW") - 100);
  Poll(m_.context);
  int after_first = rescans_;
  Poll(m_.context);
  EXPECT_GE(after_first, 2);
  EXPECT_EQ(rescans_ - after_first, 4);  // both files, before and after the other steps
}

TEST_F(MainLoopTest, ConfiguredSemaphoresAreReportedAndRemoved) {
  std::vector<std::pair<InboundTrigger, std::string>> seen;
  m_.hooks.inbound = [&](InboundTrigger t, const std::string& name) { seen.push_back({t, name}); };
  m_.dir().Write("sem/RECEIVED.001", "");
  m_.dir().Write("sem2/ZPTOSS.NOW", "");
  m_.state.config.record.Set(cfg::kForceToss, "ZPTOSS.NOW");
  // The fixture derived its configuration in its constructor, before the force-toss name was set,
  // so it is derived again with the new name.
  DeriveConfiguration(m_.state.dirs.bbs, m_.state.config);
  Poll(m_.context);
  ASSERT_EQ(seen.size(), 2u);
  // The force-toss name is reported first although RECEIVED.001 was written first, so the order
  // does not follow the creation of the files.
  EXPECT_EQ(seen[0].first, InboundTrigger::kForceToss);
  EXPECT_EQ(seen[1].first, InboundTrigger::kReceived);
  EXPECT_FALSE(m_.dir().Exists("sem2/ZPTOSS.NOW"));
  EXPECT_TRUE(m_.dir().Exists("sem/RECEIVED.001"));  // the inbound search removes it
  EXPECT_TRUE(m_.ShowsLine("ZPTOSS.NOW' found"));
}

TEST_F(MainLoopTest, MenuClosesByItselfAfterThirtySeconds) {
  // Read before the menu opens, to be compared with the same row once the menu has closed.
  std::string title_row = ReadRowText(m_.context.screen, 1, 1, 80);
  // One key without Enter or Esc: it moves the selection to the second item and leaves the menu to
  // its time-out.
  m_.keyboard().Type("{Down}");
  std::time_t opened = m_.clock().UnixNow();
  int waits = m_.keyboard().waits();
  OpenMenu(m_.context, Menu::kUtilities);
  EXPECT_GE(m_.clock().UnixNow() - opened, 29);  // 30 s in whole BIOS ticks
  EXPECT_LE(m_.clock().UnixNow() - opened, 32);
  // Until the time-out or the clock's next minute, at most a second: no 30 ms slices.
  EXPECT_LE(m_.keyboard().waits() - waits, 40);
  EXPECT_EQ(ReadRowText(m_.context.screen, 1, 1, 30), title_row.substr(0, 30));
  // Index 1 is the utilities menu, and the value 1 is its second item, counted from zero, where
  // the Down key left the selection.
  EXPECT_EQ(m_.state.loop.menu_selection[1], 1);  // remembered for the next time
  EXPECT_EQ(m_.keyboard().pending_keys(), 0);
}

TEST_F(MainLoopTest, MenuEnterRunsTheItemAndLeftRightWrap) {
  int polls = 0;
  m_.hooks.forced_poll = [&] { ++polls; };
  m_.keyboard().Type("{Left}{Enter}");  // Programs -> Mail (wraps left), first item
  OpenMenu(m_.context, Menu::kPrograms);
  EXPECT_EQ(polls, 1);
}

// The labels come from the key table; these are the texts the menus always showed.
TEST_F(MainLoopTest, MenusShowEachItemWithTheKeyThatRunsIt) {
  const std::vector<std::pair<Menu, std::vector<std::string>>> expected = {
      {Menu::kPrograms,
       {"Message editor  Alt-E", "Configure       Alt-C", "Nodelist        Alt-N",
        "User keys       Alt-K", "DOS shell       Alt-Z", "Quit            Alt-Q"}},
      {Menu::kUtilities,
       {"Recent activity    Alt-R ", "Inbound activity   Alt-I ", "Outbound activity  Alt-O ",
        "Caller activity    Ctrl-L", "Send a message     Ctrl-O", "Lock keyboard      Alt-L ",
        "Restart event      Alt-F7"}},
      {Menu::kMail, {"Forced poll     Alt-F", "Request files   Alt-G"}},
  };
  const int columns[] = {3, 15, 28};
  for (const auto& [menu, labels] : expected) {
    std::vector<std::string> shown;
    // Every wait of the menu asks whether to stop: the moment to read the open menu.
    m_.hooks.stop_requested = [&, &labels = labels, menu = menu] {
      // Only the first wait takes the rows; later waits find them filled in. The answer is false
      // either way, so the menu stays open until Esc.
      if (!shown.empty()) return false;
      // The text starts one column to the right of the menu's own column. For the programs menu
      // that is 3 + 1 = 4, and with labels of 21 characters the read ends at 4 + 21 - 1 = 24. The
      // first label gives the width for all rows, so the labels of one menu must be equally long,
      // padded with blanks where needed.
      int from = columns[static_cast<int>(menu)] + 1;
      int to = from + static_cast<int>(labels[0].size()) - 1;
      for (int i = 0; i < static_cast<int>(labels.size()); ++i) {
        shown.push_back(ReadRowText(m_.context.screen, from, 3 + i, to));
      }
      return false;
    };
    // The pause before Esc gives the menu a wait in which the hook can run; without one, no rows
    // would be read.
    m_.keyboard().Type("{wait:100}{Esc}");
    OpenMenu(m_.context, menu);
    EXPECT_EQ(shown, labels);
  }
}

TEST_F(MainLoopTest, QuitIsAskedForAndProtected) {
  m_.state.config.record.Set(cfg::kProtectQuit, true);
  // The record holds a check value, not the password's text. It is made from capitals while the
  // test types small letters, so the prompt must accept those as well.
  m_.state.config.record.Set(cfg::kPassword, static_cast<int32_t>(PasswordCheckValue("SECRET")));
  // ReadKey takes Alt-Q out of the script, and Esc stays behind for the password prompt that
  // HandleKey opens.
  m_.keyboard().Add(KeyEvent{0, 16}).Type("{Esc}");
  HandleKey(m_.context, m_.keyboard().ReadKey());  // Esc at the password: nothing ends
  m_.keyboard().Add(KeyEvent{0, 16}).Type("secret{Enter}");
  try {
    HandleKey(m_.context, m_.keyboard().ReadKey());
    FAIL() << "Alt-Q did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.errorlevel, 10);
  }
}

TEST_F(MainLoopTest, ScreenBlanksWhenTheTimerRunsOutAndAKeyOnlyWakesIt) {
  m_.state.config.record.Set(cfg::kScreenBlanking, true);
  m_.state.config.record.Set(cfg::kBlackoutTimer, 10);
  RestartBlankingTimer(m_.context);
  // Half of the ten seconds is gone, so the screen stays; the 6000 ms below take the total past
  // ten.
  m_.clock().Advance(5000);
  RunLoopPass(m_.context);
  EXPECT_FALSE(m_.state.loop.blanked);
  m_.clock().Advance(6000);
  RunLoopPass(m_.context);
  EXPECT_TRUE(m_.state.loop.blanked);
  int rescans = 0;
  m_.hooks.search_packets = [&] { ++rescans; };
  HandleKey(m_.context, KeyEvent{20, 0x14});  // Ctrl-T
  EXPECT_FALSE(m_.state.loop.blanked);
  EXPECT_EQ(rescans, 0) << "the key that wakes the screen does nothing else";
  HandleKey(m_.context, KeyEvent{20, 0x14});
  EXPECT_EQ(rescans, 1);
}

TEST_F(MainLoopTest, AnIdlePassSleepsOnceUntilTheNextDueTimer) {
  SetTimer(m_.state.loop.poll_timer, m_.clock(), 2);
  // Marks the current minute as already seen, so that the pass has no change of minute to deal
  // with.
  m_.state.loop.last_minute = m_.clock().Now().minute;
  // Asked of the timer instead of written as 2000, so the test does not depend on how finely the
  // timer counts.
  int64_t poll_due = MillisecondsLeft(m_.state.loop.poll_timer, m_.clock());
  int waits = m_.keyboard().waits();
  int64_t before = ClockMilliseconds(m_.clock());
  RunLoopPass(m_.context);
  EXPECT_EQ(m_.keyboard().waits(), waits + 1) << "one wait a pass, not one per step";
  EXPECT_EQ(ClockMilliseconds(m_.clock()) - before, poll_due)
      << "until the poll: not the 30 ms time slice, not a second";
  // The clock's next minute, due sooner, ends the wait then.
  m_.clock().Set(2026, 12, 22, 12, 0, 59, 500);
  // The clock stands at 59.5 seconds, so the next minute is 500 ms away and the poll timer about
  // two seconds; the nearer one sets the length of the sleep.
  SetTimer(m_.state.loop.poll_timer, m_.clock(), 2);
  before = ClockMilliseconds(m_.clock());
  RunLoopPass(m_.context);
  EXPECT_EQ(ClockMilliseconds(m_.clock()) - before, 500);
}

TEST_F(MainLoopTest, EveryNewMinuteTouchesTheAliveSemaphoreAndChecksEvents) {
  std::vector<bool> checks;
  m_.hooks.check_events = [&](bool first) { checks.push_back(first); };
  ClockTick(m_.context, 0x07);
  ASSERT_TRUE(m_.dir().Exists("sem/ZPALIVE.MGR"));
  // Older than any touch: a new file gets the real time, a touch the fake clock's.
  m_.dir().SetTime("sem/ZPALIVE.MGR", 1);
  // Still the same minute as the first tick: neither the event check nor the touch may happen
  // again, so the stamp stays at 1.
  ClockTick(m_.context, 0x07);
  EXPECT_EQ(checks.size(), 1u);
  EXPECT_EQ(m_.dir().Time("sem/ZPALIVE.MGR"), 1);
  m_.clock().Advance(60000);
  ClockTick(m_.context, 0x07);
  EXPECT_EQ(checks, (std::vector<bool>{true, false}));
  EXPECT_GT(m_.dir().Time("sem/ZPALIVE.MGR"), 1);
}

TEST_F(MainLoopTest, StopSignalEndsTheSleepLikeAltQAndRemovesTheAsleepSemaphore) {
  m_.dir().Write("sem/ZPSLEEP.MGR", "");
  int asks = 0;
  // The first three answers are no, so the stop comes at the fourth question and not at the start.
  m_.hooks.stop_requested = [&] { return ++asks > 3; };
  EXPECT_THROW(SleepWhileSemaphore(m_.context, m_.context.Semaphore1() + "ZPSLEEP.MGR"),
               ProgramEnded);
  // ThrowingEnd stores the errorlevel before it throws, so it can be read here although
  // EXPECT_THROW has caught the exception.
  EXPECT_EQ(m_.end.errorlevel(), 10);
  EXPECT_FALSE(m_.dir().Exists("sem/ZPASLEEP.MGR"));
  EXPECT_TRUE(m_.dir().Exists("sem/ZPSLEEP.MGR"));  // belongs to whoever made it
}

TEST_F(MainLoopTest, LockPasswordWithAnUmlautUnlocksInEitherCase) {
  for (uint8_t typed : {0x94, 0x99}) {  // o-umlaut in lower and in upper case
    // These keys answer the lock's password prompt: o-umlaut, x and Enter. Unlocking takes no
    // Enter, as the lock opens at the last matching character.
    m_.keyboard().Add(KeyEvent{0x94, 0}).Type("x{Enter}");
    LockKeyboard(m_.context, "");
    ASSERT_TRUE(m_.state.loop.locked);
    HandleKey(m_.context, KeyEvent{typed, 0});
    HandleKey(m_.context, KeyEvent{'X', 0x2D});
    EXPECT_FALSE(m_.state.loop.locked) << static_cast<int>(typed);
  }
}

// zpmcfg now stands beside every build of zpmgr, so the setup program is always found:
// the manager directory's ZPMSETUP.EXE (here a script) comes first.
TEST_F(MainLoopTest, SetupProgramRunsAndTheConfigurationIsReread) {
  m_.state.config.record.Set(cfg::kBlackoutTimer, 99);  // the file on disk says 0
  m_.dir().Write("mgr/ZPMSETUP.EXE", "#!/bin/sh\ntouch '" + m_.dir().Path("mgr/ran") + "'\n");
  // The script needs the execute permission to be started as a program.
  std::filesystem::permissions(m_.dir().Path("mgr/ZPMSETUP.EXE"),
                               std::filesystem::perms::owner_all);
  RunCommand(m_.context, Command::kSetupProgram);
  EXPECT_TRUE(m_.dir().Exists("mgr/ran"));
  // The value 99 was set only in memory, so getting 0 back shows that the record was loaded anew
  // from disk.
  EXPECT_EQ(m_.state.config.record.Get(cfg::kBlackoutTimer), 0);
}

TEST_F(MainLoopTest, ExitSemaphoreWithNonNumericExtensionIsLeftAlone) {
  m_.dir().Write("sem/ZPMGRXIT.ABC", "");
  // An exception from this poll would fail the test, so the line also shows that the extension ABC
  // does not end the program.
  Poll(m_.context);
  EXPECT_TRUE(m_.dir().Exists("sem/ZPMGRXIT.ABC"));
  // The ABC file is still in place and must not keep the poll from acting on the numeric one.
  m_.dir().Write("sem/ZPMGRXIT.261", "");
  try {
    Poll(m_.context);
    FAIL() << "ZPMGRXIT.261 did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.errorlevel, 5);  // 261 modulo 256
  }
}

}  // namespace
}  // namespace zpm::test
