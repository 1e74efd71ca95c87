// Every state the task manager waits in, on a fake clock with real files: over the
// simulated time each state wakes at most about once a second, and what is due in it
// (the poll, the mail chime) still happens.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/ui/ui_keys.h"
#include "manager/loop/main_loop.h"
#include "manager/loop/menus.h"
#include "manager/loop/semaphore_poll.h"
#include "manager/netmail/netmail_dialogs.h"
#include "manager/netmail/stored_message.h"
#include "manager/rules/rules_engine.h"
#include "manager/screen/keyboard_lock.h"
#include "manager/screen/status_screen.h"
#include "tests/manager/manager_fixture.h"

namespace zpm::test {
namespace {

constexpr KeyEvent kAltQ{0, 0x10};

// A manager at 12:00 with a System user, the clock signal off so that the speaker
// counts only the chime.
struct WaitingManager : ManagerFixture {
  WaitingManager() {
    ConnectNetmail(context);
    state.akas[0] = FidoAddress{2, 280, 4711, 0};
    FieldRecord user = state.config.record.User(0);
    user.Set(user_field::kName, "Fred Sysop");
    state.config.record.SetUser(0, user);
    state.config.record.Set(cfg::kClock, false);
    log.OpenLog("ZPMGR", false);
    DrawStatusScreen(context);
  }

  // A message to the System user in the netmail folder, found by the next poll.
  void MailForTheSysop() {
    MessageHeader header;
    header.Set(msg_field::kToUserName, "Fred Sysop");
    header.Set(msg_field::kFromUserName, "Some Caller");
    header.Set(msg_field::kDestNet, 280);
    header.Set(msg_field::kDestNode, 4711);
    dir().WriteBytes("netmail/1.MSG", MessageBytes(header, "Hello\r"));
    dir().Write("sem/ZPRESCAN.NOW", "");
  }
  void Chime(bool on, const std::string& start, const std::string& end) {
    state.config.record.Set(cfg::kMailWaiting, on);
    signals.SetAudioWindow(start, end);
  }

  // Main loop passes for ms of the clock; the waits they made.
  int PassesFor(int64_t ms) {
    int64_t end = ClockMilliseconds(clock()) + ms;
    int before = keyboard().waits();
    // A wait that does not advance the clock would spin for ever: stop it early.
    for (int passes = 0; ClockMilliseconds(clock()) < end && passes < 100000; ++passes) {
      RunLoopPass(context);
    }
    return keyboard().waits() - before;
  }
  int Chimes() const { return screen_fixture.speaker.signals(); }
};

// At most one wake-up a second, over the clock's time the state lasted.
void ExpectAtMostOneWaitASecond(int waits, int64_t ms, const std::string& state) {
  EXPECT_LE(waits, ms / 1000 + 1) << state << ": " << waits << " waits in " << ms << " ms";
}

TEST(Waits, MailWaitingWakesAtMostOnceASecondWhateverTheChime) {
  struct Case {
    const char* name;
    bool chime;
    const char* window_start;
    int chimes;  // in the first minute
  };
  const Case cases[] = {
      {"chime on", true, "00:00", 2},  // at once and after 30 seconds
      {"chime off", false, "00:00", 0},
      {"outside the audio window", true, "13:00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingManager m;
    m.Chime(c.chime, c.window_start, "00:00");
    m.MailForTheSysop();
    ExpectAtMostOneWaitASecond(m.PassesFor(60000), 60000, c.name);
    EXPECT_TRUE(m.state.loop.mail_waiting) << "the scan found the message";
    EXPECT_EQ(m.Chimes(), c.chimes);
  }
}

TEST(Waits, TheChimeWaitsForTheMinuteTheAudioWindowOpens) {
  WaitingManager m;
  m.clock().Set(2026, 12, 22, 12, 0, 10);
  m.Chime(true, "12:01", "13:00");
  m.MailForTheSysop();
  ExpectAtMostOneWaitASecond(m.PassesFor(50000), 50000, "before the window");
  EXPECT_EQ(m.Chimes(), 0);
  m.PassesFor(1000);  // from 12:01:00
  EXPECT_EQ(m.Chimes(), 1) << "at the window's first second, not a poll later";
}

// The other states of the main loop and the waits of their own.
TEST(Waits, EveryOtherStateWakesAtMostOnceASecond) {
  struct Case {
    const char* name;
    std::function<void(WaitingManager&)> run;  // lasts about a simulated minute
  };
  auto passes = [](WaitingManager& t) { t.PassesFor(60000); };
  const Case cases[] = {
      {"idle", passes},
      {"blanked screen",
       [&](WaitingManager& t) {
         t.state.config.record.Set(cfg::kScreenBlanking, true);
         t.state.config.record.Set(cfg::kBlackoutTimer, 5);
         RestartBlankingTimer(t.context);
         passes(t);
         EXPECT_TRUE(t.state.loop.blanked);
       }},
      {"locked keyboard",
       [&](WaitingManager& t) {
         LockKeyboard(t.context, "secret");
         passes(t);
         EXPECT_TRUE(t.state.loop.locked);
       }},
      {"sleeping on ZPSLEEP.MGR",
       [](WaitingManager& t) {
         t.dir().Write("sem/ZPSLEEP.MGR", "");
         t.keyboard().Pause(60000).Add(kAltQ);
         EXPECT_THROW(t.PassesFor(70000), ProgramEnded);
       }},
      {"Freeze mailer rule, the task not answering",
       [](WaitingManager& t) {
         t.dir().Write("sem/ZPALIVE.1", "");
         t.dir().Write("sem/ICE.NOW", "");
         FieldRecord rule = t.state.config.record.Rule(0);
         rule.Set(rule_field::kStatement, 1);
         rule.Set(rule_field::kStatementArgument, t.context.Semaphore1() + "ICE.NOW");
         rule.Set(rule_field::kAction, 8);
         rule.Set(rule_field::kActionArgument, "1");
         t.keyboard().Pause(60000).Type("{Esc}");
         EvaluateRule(t.context, true, rule);
         EXPECT_FALSE(t.dir().Exists("sem/ZPFREEZE.1")) << "Esc let the task go";
       }},
      {"a menu open", [](WaitingManager& t) { OpenMenu(t.context, Menu::kUtilities); }},
      {"a dialog waiting for a key",
       [](WaitingManager& t) {
         t.keyboard().Pause(60000).Type("{Esc}");
         ReadUiKey(t.screen_fixture.screen);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WaitingManager m;
    int64_t start = ClockMilliseconds(m.clock());
    c.run(m);
    int64_t lasted = ClockMilliseconds(m.clock()) - start;
    EXPECT_GE(lasted, 29000) << "the state lasted";
    ExpectAtMostOneWaitASecond(m.keyboard().waits(), lasted, c.name);
  }
}

}  // namespace
}  // namespace zpm::test
