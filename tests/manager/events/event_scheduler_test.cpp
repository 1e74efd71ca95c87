// The event scheduler on real EVENT.MGR files and a fake clock: when an event is due,
// the stamp it leaves in the file, the announcements, eXternal events and the event
// launcher with real child scripts.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/config/config_record.h"
#include "foundation/records/event_record.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "manager/events/event_scheduler.h"
#include "manager/loop/main_loop.h"
#include "manager/runner/external_runner.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/launch_fixtures.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {
namespace {

// The low bit of the days byte is Monday. Cases with this mask are due only for a window that
// opens on a Monday.
constexpr uint8_t kMonday = 0x01;
// The top bit stands for the whole week, so an event that keeps this default is limited by its
// time alone.
constexpr uint8_t kEveryDay = 0x80;
// 21 December 2026 is a Monday.
constexpr int kMondayDate = 21;

// The field values of one event record as plain members, so that a test names only what matters to
// it. Designated initializers must follow the declaration order, so moving a member breaks the
// braces in the tests below.
struct EventSpec {
  char tag = 'E';
  uint8_t days = kEveryDay;
  // With a length of 00:00 an event is not due even inside its start hour, so a test that wants a
  // timed event to start has to set a length.
  int hour = 0, minute = 0, length_hours = 0, length_minutes = 0;
  std::string filename{};
  uint8_t errorlevel = 0;
  uint16_t delay = 0;
  bool inactive = false;
  uint8_t deletion_mark = 0;
};

// The last-start field is not set here. Started() relies on a new record holding 0 there, which it
// reads as not started yet.
EventRecord MakeEvent(const EventSpec& spec) {
  EventRecord event;
  event.Set(event_field::kDeletionMark, spec.deletion_mark);
  event.Set(event_field::kTag, static_cast<uint8_t>(spec.tag));
  event.Set(event_field::kDays, spec.days);
  event.Set(event_field::kStartHour, static_cast<uint8_t>(spec.hour));
  event.Set(event_field::kStartMinute, static_cast<uint8_t>(spec.minute));
  event.Set(event_field::kLengthHours, static_cast<uint8_t>(spec.length_hours));
  event.Set(event_field::kLengthMinutes, static_cast<uint8_t>(spec.length_minutes));
  event.Set(event_field::kErrorlevel, spec.errorlevel);
  event.Set(event_field::kInactive, spec.inactive);
  event.Set(event_field::kDelay, spec.delay);
  event.Set(event_field::kFilename, spec.filename);
  return event;
}

// The '@' record is the event in force when no timed one is. CheckEvents ends the manager if the
// file has none, so nearly every test writes one; its place among the records is free.
EventSpec DefaultEvent(const std::string& filename = "", uint16_t delay = 0) {
  EventSpec spec;
  spec.tag = '@';
  spec.length_minutes = 1;
  spec.filename = filename;
  spec.delay = delay;
  return spec;
}

// A test writes the event file, sets the fake clock with At(), calls Check() and then reads the
// effects back: the stamps from the file, the starts from what the scripts wrote, the
// announcements from the screen lines.
class EventSchedulerTest : public testing::Test {
 protected:
  // Records are written end to end without a header, so the index in specs is both the number
  // shown as "Event 1-E" and the position given to Started(). The file is replaced as a whole,
  // which also wipes the stamps of an earlier check.
  void WriteEvents(const std::vector<EventSpec>& specs, std::vector<uint8_t> tail = {}) {
    std::vector<uint8_t> bytes;
    for (const EventSpec& spec : specs) {
      std::vector<uint8_t> raw = MakeEvent(spec).raw();
      bytes.insert(bytes.end(), raw.begin(), raw.end());
    }
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    m_.dir().WriteBytes("mgr/EVENT.MGR", bytes);
  }
  // The file is read again on each call, so the result is what the scheduler stored and not a copy
  // in memory. The file must be readable, as the result is dereferenced unchecked.
  std::vector<EventRecord> Events() {
    return *ReadEventFile(m_.installation.ManagerDir() + "EVENT.MGR");
  }
  // A script in bin/ that appends its name and arguments to runs.
  std::string Script(const std::string& name) {
    // Runs are appended, so repeated starts can be counted, while the working directory is
    // overwritten and shows the latest start only. Without arguments the echoed line still ends in
    // the blank before $*, as in "FIRST.BAT ".
    WriteScript(m_.dir(), "bin/" + name,
                "echo \"" + name + " $*\" >> '" + m_.dir().Path("runs") + "'\npwd > '" +
                    m_.dir().Path("cwd") + "'\n");
    // The directory on disk is "bin" in lower case but the name returned is in capitals, so a
    // start also needs the launcher to match names without regard to case.
    return UpperAscii(m_.dir().Path("bin/" + name));
  }
  std::vector<std::string> Runs() {
    std::vector<std::string> runs;
    // The file first appears when a script runs, so a missing one means no runs and not an error.
    if (!m_.dir().Exists("runs")) return runs;
    std::istringstream in(m_.dir().Read("runs"));
    for (std::string line; std::getline(in, line);) runs.push_back(line);
    return runs;
  }
  void At(int day, int hour, int minute, int second = 0) {
    m_.clock().Set(2026, 12, day, hour, minute, second);
  }
  // The time of day of an event's last start, "" when it never started.
  std::string Started(size_t position) {
    // A DOS time counts in steps of two seconds, so an odd second would not come back exactly. The
    // text built here stops at the minute and is not affected.
    int32_t stamp = Events()[position].Get(event_field::kLastStarted);
    if (stamp == 0) return "";
    LocalTime t = UnpackDosTime(static_cast<uint32_t>(stamp));
    // The numbers are not padded: a start at 02:00 on the 28th reads "28 2:0".
    return std::to_string(t.day) + " " + std::to_string(t.hour) + ":" + std::to_string(t.minute);
  }
  int ShownCount(const std::string& text) {
    int count = 0;
    // Adds one for each line that holds the text, however often it occurs within that line.
    for (const std::string& line : m_.Shown()) count += line.find(text) != std::string::npos;
    return count;
  }
  // The end of the manager arrives as a ProgramEnded exception. It becomes the returned
  // errorlevel, and nullopt means that the manager goes on running.
  std::optional<int> Check(bool report = true) {
    try {
      CheckEvents(m_.context, report);
    } catch (const ProgramEnded& ended) {
      return ended.errorlevel;
    }
    return std::nullopt;
  }

  ManagerFixture m_;
};

// The window is 02:00 to 02:30 on Mondays. The start at 2:10 uses it up, and only the window of
// the next Monday, the 28th, may start the event again.
TEST_F(EventSchedulerTest, MondayEventRunsOncePerWindowAndAgainNextWeek) {
  EventSpec maint{.days = kMonday, .hour = 2, .length_minutes = 30, .filename = Script("A.BAT")};
  WriteEvents({DefaultEvent(), maint});

  At(kMondayDate, 2, 10);
  Check(false);
  EXPECT_EQ(Runs().size(), 1u);
  EXPECT_EQ(Started(1), "21 2:10");
  EXPECT_TRUE(m_.ShowsLine("Event 1-E"));
  // The literal is split after the escape because a hex escape takes in all the hex digits that
  // follow. Joined, the E of "Executing" would become part of the number.
  EXPECT_TRUE(
      m_.ShowsLine("\xC0"
                   "Executing: '" +
                   maint.filename + "'"));

  // Still inside the same window, so it is the stamp of 2:10 that holds the event back. The next
  // check, a day later at 2:10, is refused by the day mask instead.
  At(kMondayDate, 2, 11);
  Check();
  At(kMondayDate + 1, 2, 10);
  Check();
  EXPECT_EQ(Runs().size(), 1u);

  // The stamp of the 21st belongs to an earlier window, so the event is due again, already in its
  // very first minute.
  At(kMondayDate + 7, 2, 0);
  Check();
  EXPECT_EQ(Runs().size(), 2u);
  EXPECT_EQ(Started(1), "28 2:0");
}

TEST_F(EventSchedulerTest, StampIsWrittenInPlaceAndTheRestOfTheFileIsKept) {
  // Five bytes are less than a record. They stand for a damaged end of the file, which the stamp
  // must leave neither cut off nor filled up.
  std::vector<uint8_t> partial_record = {'X', 1, 2, 3, 4};
  EventSpec e{.hour = 2, .length_minutes = 30};
  WriteEvents({DefaultEvent(), e}, partial_record);
  std::vector<uint8_t> before = m_.dir().ReadBytes("mgr/EVENT.MGR");

  At(kMondayDate, 2, 20);
  Check(false);

  std::vector<uint8_t> after = m_.dir().ReadBytes("mgr/EVENT.MGR");
  // The loop indexes before with positions from after, so a difference in size has to stop the
  // test here.
  ASSERT_EQ(after.size(), before.size());
  // Packed from the clock after the check, which gives the same stamp because the fake clock has
  // not moved since At().
  uint32_t stamp = PackDosTime(m_.clock().Now());
  for (size_t i = 0; i < after.size(); ++i) {
    // The event is record 1, so it begins one record size into the file, and its stamp is the four
    // bytes from offset 12 of that record.
    size_t stamp_at = kEventRecordSize + 12;
    // The stamp is stored low byte first: at stamp_at + 1 the shift is 8, which picks the second
    // lowest byte. Each other byte must be as it was before the check.
    uint8_t expected = i >= stamp_at && i < stamp_at + 4
                           ? static_cast<uint8_t>(stamp >> (8 * (i - stamp_at)))
                           : before[i];
    EXPECT_EQ(after[i], expected) << "byte " << i;
  }
}

// Whether a single event in the file starts at a given time.
struct DueCase {
  const char* name;
  EventSpec event;
  int day, hour, minute;
  bool due;
};

TEST_F(EventSchedulerTest, DueOnlyInsideItsWindowOnItsDays) {
  const EventSpec monday{.days = kMonday, .hour = 2, .length_minutes = 30};
  // 23:30 plus one hour ends at 0:30 the next day, so 0:20 is inside the window and 0:40 is past
  // it.
  const EventSpec late{.hour = 23, .minute = 30, .length_hours = 1};
  // The mask is tested against the day on which the window opened. Tuesday 0:20 still belongs to
  // Monday's window, whereas Monday 0:20 belongs to Sunday's and is refused.
  const EventSpec late_monday{.days = kMonday, .hour = 23, .minute = 30, .length_hours = 1};
  // The minutes carry into the hour: 30 + 45 = 75, which makes the end 24:15, or 0:15 the next
  // day. So 0:10 is inside and 0:20 is not.
  const EventSpec carry{.hour = 23, .minute = 30, .length_minutes = 45};
  // This and the next three variants change one field of the Monday event and are checked at 2:10,
  // when the unchanged event would start. The changed field alone is then the reason for the
  // refusal.
  EventSpec inactive = monday;
  inactive.inactive = true;
  EventSpec marked = monday;
  marked.deletion_mark = 1;
  EventSpec no_length = monday;
  no_length.length_minutes = 0;
  EventSpec unknown_tag = monday;
  unknown_tag.tag = 'Q';
  const DueCase cases[] = {
      {"at its start", monday, kMondayDate, 2, 0, true},
      {"started late, inside", monday, kMondayDate, 2, 20, true},
      {"after its window", monday, kMondayDate, 2, 40, false},
      {"before its window", monday, kMondayDate, 1, 59, false},
      {"another weekday", monday, kMondayDate + 1, 2, 10, false},
      {"inactive", inactive, kMondayDate, 2, 10, false},
      {"marked for deletion", marked, kMondayDate, 2, 10, false},
      {"length 00:00", no_length, kMondayDate, 2, 10, false},
      {"unknown tag", unknown_tag, kMondayDate, 2, 10, false},
      {"before midnight", late, kMondayDate, 23, 45, true},
      {"after midnight", late, kMondayDate, 0, 20, true},
      {"after midnight, closed", late, kMondayDate, 0, 40, false},
      {"Monday's window on Tuesday", late_monday, kMondayDate + 1, 0, 20, true},
      {"Sunday's window on Monday", late_monday, kMondayDate, 0, 20, false},
      {"end carried past 23:59", carry, kMondayDate, 0, 10, true},
      {"end carried, closed", carry, kMondayDate, 0, 20, false},
  };
  for (const DueCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Writing the file anew gives each case an event without a stamp, so a start in one case
    // cannot pass for a start in the next.
    WriteEvents({DefaultEvent(), c.event});
    At(c.day, c.hour, c.minute);
    Check();
    EXPECT_EQ(!Started(1).empty(), c.due);
  }
}

// The window runs from 23:30 to 0:30. At midnight the date has changed but the window has not, so
// the old stamp must still count.
TEST_F(EventSchedulerTest, WindowAcrossMidnightRunsOnce) {
  WriteEvents({DefaultEvent(), {.hour = 23, .minute = 30, .length_hours = 1}});
  At(kMondayDate, 23, 30);
  Check();
  At(kMondayDate + 1, 0, 0);
  Check();
  EXPECT_EQ(Started(1), "21 23:30");
  EXPECT_EQ(ShownCount("Event 1-E"), 1);
}

TEST_F(EventSchedulerTest, EventsDueTogetherRunInFileOrderThenTheDefaultReturns) {
  // The default event stands between the two timed ones to show that it is passed over until both
  // have run, and only then announced.
  WriteEvents({{.hour = 2, .length_minutes = 30, .filename = Script("FIRST.BAT")},
               DefaultEvent(),
               {.hour = 2, .length_minutes = 30, .filename = Script("SECOND.BAT")}});
  At(kMondayDate, 2, 5);
  Check();

  EXPECT_EQ(Runs(), (std::vector<std::string>{"FIRST.BAT ", "SECOND.BAT "}));
  std::vector<std::string> shown = m_.Shown();
  // Gives the index of the first screen line with the text, so that the order of two announcements
  // can be compared.
  auto at = [&](const std::string& text) {
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i].find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_LT(at("Event 0-E"), at("Event 2-E"));
  EXPECT_LT(at("Event 2-E"), at("Event 1-@"));
  EXPECT_EQ(m_.state.events.current_event.tag(), '@');
  EXPECT_EQ(ReadRowText(m_.screen_fixture.screen, 61, 18, 71), "Event   1 @");
}

TEST_F(EventSchedulerTest, AnnouncesOnlyAChangeAndScansNetmailWhenReporting) {
  int scans = 0;
  // Counts the scans and answers true, after which the test expects mail_waiting to be set and the
  // waiting line to be shown.
  m_.hooks.process_netmail = [&] {
    ++scans;
    return true;
  };
  // The command "?x" has no valid errorlevel, so the event starts and is announced but neither
  // runs a program nor ends the manager.
  WriteEvents({DefaultEvent(), {.hour = 2, .length_minutes = 30, .filename = "?x"}});
  At(kMondayDate, 1, 0);
  Check(false);
  EXPECT_TRUE(m_.ShowsLine("Event 0-@"));
  EXPECT_EQ(scans, 0);
  EXPECT_FALSE(m_.ShowsLine("Waiting for new mail or files"));

  At(kMondayDate, 1, 1);
  // The default event is still in force, so there is no change to announce and no reason to scan,
  // although reporting is on.
  Check();
  EXPECT_EQ(ShownCount("Event 0-@"), 1);
  EXPECT_EQ(scans, 0);

  At(kMondayDate, 2, 0);
  Check();
  EXPECT_EQ(scans, 2);  // for the E event and for the default event after it
  EXPECT_TRUE(m_.state.loop.mail_waiting);
  EXPECT_EQ(ShownCount("Event 0-@"), 2);
  EXPECT_TRUE(m_.ShowsLine("Waiting for new mail or files"));
}

TEST_F(EventSchedulerTest, ExternalEventEndsWithItsErrorlevel) {
  WriteEvents({DefaultEvent(), {.tag = 'X', .hour = 2, .length_hours = 1, .errorlevel = 100}});
  At(kMondayDate, 2, 30);
  EXPECT_EQ(Check(), 100);
  EXPECT_TRUE(m_.ShowsLine("eXternal event, exiting with errorlevel 100"));
  EXPECT_EQ(m_.state.exit_message, "eXternal event, exiting with errorlevel 100");
  // The stamp is in the file although the check ended the manager, so it has to be written before
  // the exit.
  EXPECT_EQ(Started(1), "21 2:30");
}

TEST_F(EventSchedulerTest, MissingFileOrDefaultEventEndsTheManager) {
  std::string name = m_.installation.ManagerDir() + "EVENT.MGR";
  // A file that can be read but has no @-event ends with errorlevel 2; one that cannot be opened
  // ends with 10.
  WriteEvents({{.hour = 2, .length_minutes = 30}});
  EXPECT_EQ(Check(), 2);
  EXPECT_EQ(m_.state.exit_message, "Unable to read '" + name + "': @-event not defined");

  m_.dir().Write("mgr/EVENT.MGR", "");
  {
    // The exclusive lock makes the open fail although the file exists. The inner block releases it
    // before the file is removed for the last case.
    LockHolder setup(name, Access::kReadWrite, Share::kExclusive);
    ASSERT_TRUE(setup.opened());
    EXPECT_EQ(Check(), 10);
    EXPECT_EQ(m_.state.exit_message,
              "! Unable to open '" + name + "': File not found\nheld by another program");
    EXPECT_TRUE(m_.ShowsLine("held by another program"));
  }
  std::remove(m_.dir().Path("mgr/EVENT.MGR").c_str());
  EXPECT_EQ(Check(), 10);
  EXPECT_EQ(m_.state.exit_message, "! Unable to open '" + name + "': File not found");
  EXPECT_TRUE(m_.ShowsLine("Unable to open '" + name + "': File not found"));
}

TEST_F(EventSchedulerTest, BatchFileRunsWithItsArgumentInItsOwnDirectory) {
  std::string before = CurrentDirectory();
  std::string batch = Script("JOB.BAT");
  ScopedEnv bin("EVENTBIN", UpperAscii(m_.dir().Path("bin")));
  // The leading /C is dropped, $[EVENTBIN] is replaced from the environment, and the blanks around
  // the command do not reach the script, which sees NIGHTLY as its argument.
  RunEventCommand(m_.context, "/C  $[EVENTBIN]/JOB.BAT NIGHTLY  ");
  EXPECT_EQ(Runs(), (std::vector<std::string>{"JOB.BAT NIGHTLY"}));
  EXPECT_EQ(m_.dir().Read("cwd"), m_.dir().Path("bin") + "\n");
  // The child ran in bin, so the launcher has to put the manager's own directory back afterwards;
  // relative paths would otherwise break.
  EXPECT_EQ(CurrentDirectory(), before);
  EXPECT_FALSE(GetCursor(m_.screen_fixture.screen).visible());
}

TEST_F(EventSchedulerTest, CommandsThatCannotRunAreReported) {
  // The script file has to exist, or its case would end in "File not found" instead of the refusal
  // of its type.
  m_.dir().Write("bin/TALK.SCR", "");
  struct Case {
    std::string command;
    std::string shown;
  } cases[] = {
      {"?x", "Invalid errorlevel value"},
      {UpperAscii(m_.dir().Path("bin/NONE.EXE")) + " A",
       // shown as a host path: the directories as found, the missing name as written
       "Unable to execute '" + m_.dir().Path("bin/NONE.EXE") + "': File not found"},
      {UpperAscii(m_.dir().Path("bin/TALK.SCR")), "Script files not supported in this revision"},
  };
  std::string before = CurrentDirectory();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    RunEventCommand(m_.context, c.command);
    EXPECT_TRUE(m_.ShowsLine(c.shown));
    EXPECT_EQ(CurrentDirectory(), before);
  }
  // The line repeats the text after the question mark even when it is not a number, next to the
  // complaint about its value.
  EXPECT_TRUE(
      m_.ShowsLine("\xC0"
                   "Exiting with errorlevel x"));
}

TEST_F(EventSchedulerTest, QuestionMarkCommandEndsWithItsErrorlevel) {
  try {
    RunEventCommand(m_.context, "?12");
    // Reached only when the command returns normally, which for a valid errorlevel is the failure.
    FAIL() << "?12 did not end the program";
  } catch (const ProgramEnded& ended) {
    EXPECT_EQ(ended.errorlevel, 12);
  }
  EXPECT_TRUE(
      m_.ShowsLine("\xC0"
                   "Exiting with errorlevel 12"));
  EXPECT_EQ(m_.state.exit_message, "> Exiting with errorlevel 12");
}

TEST_F(EventSchedulerTest, DefaultEventRepeatsEveryDelaySeconds) {
  WriteEvents({DefaultEvent(Script("POLL.BAT"), 300)});
  At(kMondayDate, 12, 0);
  // The test calls repeat_default_event through the hooks, so they have to be connected first.
  ConnectEventScheduler(m_.context);
  ClockTick(m_.context, 0x07);  // the first minute, as startup runs it
  StartDefaultEventTimer(m_.context);

  // The clock advances in milliseconds: 299 s is one second short of the delay, and the next 1000
  // ms complete the 300.
  m_.clock().Advance(299'000);
  m_.hooks.repeat_default_event();
  // Also shows that the first check put the default event in force without running its file.
  EXPECT_TRUE(Runs().empty());
  m_.clock().Advance(1'000);
  m_.hooks.repeat_default_event();
  EXPECT_EQ(Runs().size(), 1u);
  EXPECT_TRUE(m_.ShowsLine("Event @ timer expired; 300 seconds"));
  // With no time passed since the last run nothing happens, so a run starts a new delay; the next
  // one is due 300 s later.
  m_.hooks.repeat_default_event();
  EXPECT_EQ(Runs().size(), 1u);
  m_.clock().Advance(300'000);
  m_.hooks.repeat_default_event();
  EXPECT_EQ(Runs().size(), 2u);
}

// The idle loop sleeps up to the next poll, two seconds; a one-second repeat is a due
// moment of its own, so it keeps its second.
TEST_F(EventSchedulerTest, OneSecondRepeatKeepsItsSecondInTheIdleLoop) {
  WriteEvents({DefaultEvent(Script("POLL.BAT"), 1)});
  At(kMondayDate, 12, 0, 10);
  ConnectEventScheduler(m_.context);
  ClockTick(m_.context, 0x07);
  StartDefaultEventTimer(m_.context);
  int64_t end = ClockMilliseconds(m_.clock()) + 10'000;
  while (ClockMilliseconds(m_.clock()) < end) RunLoopPass(m_.context);
  // A loop that slept two seconds at a time would manage about five runs in these ten seconds.
  // Nine leaves room for the passes at either end.
  EXPECT_GE(Runs().size(), 9u);
}

TEST_F(EventSchedulerTest, DefaultEventDoesNotRepeatWithoutDelayOrWhileAnotherIsInForce) {
  WriteEvents({DefaultEvent(Script("POLL.BAT"), 0)});
  At(kMondayDate, 12, 0);
  Check(false);
  StartDefaultEventTimer(m_.context);
  // A whole hour without a run: a delay of 0 means no repeat, not a repeat at every call.
  m_.clock().Advance(3'600'000);
  RepeatDefaultEvent(m_.context);

  // The delay of one second has long passed, so the tag is what prevents the run: only an '@'
  // event in force repeats.
  m_.state.events.current_event = MakeEvent({.filename = Script("OTHER.BAT"), .delay = 1});
  RepeatDefaultEvent(m_.context);
  EXPECT_TRUE(Runs().empty());
}

}  // namespace
}  // namespace zpm::test
