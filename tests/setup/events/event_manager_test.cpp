// The event manager on real EVENT.MGR files: the file made on entry, the list, the
// keys of the list, the edit window with its save question, the packing, and an
// event added here being the one the task manager's scheduler runs at its minute.
#include <gtest/gtest.h>

#include <sstream>

#include "foundation/records/event_record.h"
#include "manager/events/event_scheduler.h"
#include "setup/editors/record_file_pack.h"
#include "setup/events/event_file.h"
#include "setup/session/entry_points.h"
#include "tests/manager/manager_fixture.h"
#include "tests/setup/editors/editor_fixture.h"
#include "tests/support/launch_fixtures.h"

namespace zpm::test {
namespace {

namespace ef = event_field;

EventRecord Event(char tag, uint8_t days = 0x80, int hour = 0, int length_minutes = 1) {
  EventRecord event;
  event.Set(ef::kTag, static_cast<uint8_t>(tag));
  event.Set(ef::kDays, days);
  event.Set(ef::kStartHour, static_cast<uint8_t>(hour));
  event.Set(ef::kLengthMinutes, static_cast<uint8_t>(length_minutes));
  return event;
}

std::vector<uint8_t> Bytes(const std::vector<EventRecord>& events) {
  std::vector<uint8_t> bytes;
  for (const EventRecord& event : events) {
    bytes.insert(bytes.end(), event.raw().begin(), event.raw().end());
  }
  return bytes;
}

class EventManagerTest : public testing::Test, public EditorFixture {
 protected:
  void Write(const std::vector<EventRecord>& events) { dir.WriteBytes("EVENT.MGR", Bytes(events)); }
  std::vector<uint8_t> File() const { return dir.ReadBytes("EVENT.MGR"); }
  void Run(const std::string& keys) {
    keyboard().Type(kOpen).Type(keys);
    ManageEvents(session);
  }
};

TEST_F(EventManagerTest, AMissingScheduleIsCreatedWithTheDefaultEvent) {
  Run("`{Esc}");
  EXPECT_EQ(File(), DefaultScheduleEvent().raw());
  EXPECT_EQ(File().size(), kEventRecordSize);
  EXPECT_EQ(Squeezed(Shot(4)), "\xB3 1 @ Default event -------A 00:00 00:01 0 \xB3");
  EXPECT_EQ(Shot(4).substr(13, 13), "Default event");
  EXPECT_EQ(Shot(4).substr(33, 15), "-------A  00:00");
  EXPECT_EQ(Shot(4).substr(51, 5), "00:01");
  EXPECT_EQ(Shot(2).substr(2, 8), "#   Tag ");
  EXPECT_EQ(Shot(25).substr(70), "  Esc-Exit");
  EXPECT_EQ(screen().windows().size(), 0);
}

TEST_F(EventManagerTest, EntryMarksRecordsOfUnknownTagsAndTheListEndsBeforeThem) {
  EventRecord odd = Event('Q');
  EventRecord marked = Event('E');
  marked.Set(ef::kDeletionMark, 1);
  Write({Event('@'), marked, odd, Event('X')});
  Run("`{Esc}");
  std::vector<uint8_t> file = File();
  EXPECT_EQ(file[kEventRecordSize], 0);  // a known tag loses its old mark
  EXPECT_EQ(file[2 * kEventRecordSize], 1);
  EXPECT_EQ(file[3 * kEventRecordSize], 0);
  EXPECT_EQ(Squeezed(Shot(5)).substr(0, 24), "\xB3 2 E Execute a filename");
  EXPECT_EQ(Squeezed(Shot(6)), "\xB3 \xB3");  // the Q record ends the list
}

TEST_F(EventManagerTest, TheListScrollsByOneLineAtItsEdgesAndWraps) {
  std::vector<EventRecord> events = {Event('@')};
  for (int i = 1; i < 25; ++i) events.push_back(Event('E', 0x01, i % 24));
  Write(events);
  std::string keys;
  for (int i = 0; i < 20; ++i) keys += "{Down}";
  Run(keys + "{Down}{Down}{Down}{Down}{Down}`{Esc}");  // past the 25th: back to the top
  EXPECT_EQ(Shot(4).substr(2, 3), "  1");
  Run(keys + "`{Esc}");
  EXPECT_EQ(Shot(4).substr(2, 3), "  2");  // event 21 at the bottom, one line scrolled
  EXPECT_EQ(Shot(23).substr(2, 3), " 21");
}

TEST_F(EventManagerTest, F1AndDelLeaveTheDefaultEventAlone) {
  Write({Event('@')});
  const std::vector<uint8_t> before = File();
  Run("{F1}{Del}{Esc}");
  EXPECT_EQ(File(), before);
}

TEST_F(EventManagerTest, F1MarksAnEventInactiveAndDelMarksItForDeletionAtOnce) {
  Write({Event('@'), Event('E'), Event('X')});
  Run("{Down}{F1}`{Down}{Del}{Esc}");
  std::vector<uint8_t> file = File();
  EXPECT_EQ(file[kEventRecordSize + ef::kInactive.offset], 1);
  EXPECT_EQ(file[2 * kEventRecordSize], 1);
  EXPECT_EQ(Shot(5).substr(2, 7), "  2 \xFB E");
  // The next visit starts with the deletion marks of known records cleared.
  Run("{Down}{F1}{Esc}");
  EXPECT_EQ(File(), Bytes({Event('@'), Event('E'), Event('X')}));
}

TEST_F(EventManagerTest, F2PacksTheMarkedRecordsAway) {
  EventRecord first = Event('E', 0x01, 2), third = Event('X', 0x02, 3);
  Write({Event('@'), first, Event('S'), third});
  Run("{Down}{Down}{Del}`{F2}{Esc}");
  EXPECT_EQ(Shot(6).substr(2, 7), "  3 * S");
  EXPECT_EQ(File(), Bytes({Event('@'), first, third}));
}

TEST_F(EventManagerTest, SavingStoresTheErrorlevelRaisedTo31AndClearsTheLastStart) {
  EventRecord started = Event('X', 0x80, 4, 30);
  started.Set(ef::kLastStarted, 0x5A9C6000);  // it already ran today
  started.Set(ef::kInactive, true);
  Write({Event('@'), started});
  Run(std::string("{Down}{Enter}") + kOpen + "{Down}{Down}{Down}{Down}{Enter}5{Enter}{Esc}`Y{Esc}");
  EXPECT_TRUE(ShotShows("Save changes? (Y,N)"));
  EventRecord expected = started;
  expected.Set(ef::kErrorlevel, 31);
  expected.Set(ef::kLastStarted, 0);
  EXPECT_EQ(File(), Bytes({Event('@'), expected}));
}

TEST_F(EventManagerTest, TheSaveQuestionCanReturnOrDiscard) {
  Write({Event('@'), Event('E')});
  const std::vector<uint8_t> before = File();
  // Esc at the question returns to the window; N then discards.
  Run(std::string("{Down}{Enter}") + kOpen + "{Enter}X{Enter}{Esc}{Esc}`{Esc}N{Esc}");
  EXPECT_TRUE(ShotShows(" Edit "));
  EXPECT_EQ(File(), before);
}

TEST_F(EventManagerTest, TheEditWindowAcceptsOnlyTheKnownTagsAndKeepsTheLengthAboveZero) {
  Write({Event('@'), Event('E')});
  Run(std::string("{Down}{Enter}") + kOpen +
      "{Enter}@{Enter}{Enter}q{Enter}{Down}{Down}{Down}{Enter}00:00{Enter}{Esc}Y{Esc}");
  EventRecord expected = Event('E');  // neither "@" nor "Q" is taken
  expected.Set(ef::kLengthMinutes, 1);
  EXPECT_EQ(File(), Bytes({Event('@'), expected}));
  // The default event stays one: without it the task manager would not start.
  Run(std::string("{Enter}") + kOpen + "{Enter}S{Enter}{Esc}{Esc}");
  EXPECT_EQ(File()[1], '@');
}

TEST_F(EventManagerTest, TheDaysListTogglesDaysAndAllClearsWithASingleDay) {
  Write({Event('@'), Event('E', 0x80)});
  // Monday clears All; Esc in a second visit restores; Sunday is added.
  Run(std::string("{Down}{Enter}") + kOpen +
      "{Down}{Enter} {Enter}{Enter}{Down} {Esc}{Enter}{Up}{Up} {Enter}`{Esc}Y{Esc}");
  EXPECT_TRUE(ShotShows("M-----S-"));
  EXPECT_EQ(File()[kEventRecordSize + ef::kDays.offset], 0x41);
}

TEST_F(EventManagerTest, InsAppendsARecordThatStaysOnlyWhenSaved) {
  Write({Event('@')});
  Run(std::string("{Ins}") + kOpen + "`{Enter}E{Enter}{Esc}N{Esc}");
  EXPECT_TRUE(ShotShows(" New "));
  EXPECT_EQ(File(), Bytes({Event('@')}));
  Run(std::string("{Ins}") + kOpen + "{Esc}{Esc}");  // unchanged: taken out as well
  EXPECT_EQ(File(), Bytes({Event('@')}));
  Run(std::string("{Ins}") + kOpen + "{Enter}S{Enter}{Esc}Y{Esc}");
  EventRecord added;
  added.Set(ef::kTag, static_cast<uint8_t>('S'));
  EXPECT_EQ(File(), Bytes({Event('@'), added}));
}

TEST_F(EventManagerTest, ANewEventIsSavedOnlyWithATag) {
  Write({Event('@')});
  // Y without a tag returns to the window; N then takes the record out again.
  Run(std::string("{Ins}") + kOpen + "{Down}{Down}{Enter}12:00{Enter}{Esc}Y" + kOpen +
      "`{Esc}N{Esc}");
  EXPECT_TRUE(ShotShows("Tag required: X, E or S"));
  EXPECT_EQ(File(), Bytes({Event('@')}));
  // The GoBackTimer answers Y for the sysop who left: the record goes again.
  Run(std::string("{Ins}") + kOpen + "{Down}{Down}{Enter}12:00{Enter}{wait:61000}{wait:61000}" +
      kOpen + "{Esc}");
  EXPECT_EQ(File(), Bytes({Event('@')}));
}

TEST(PackRecordFileTest, KeepsUnmarkedRecordsInOrderAndLeavesBadFilesAlone) {
  TempDir dir;
  std::vector<uint8_t> bytes = {0, 'a', 1, 'b', 0, 'c', 0};  // records of 2, a short tail
  dir.WriteBytes("LIST.MGR", bytes);
  EXPECT_TRUE(PackRecordFile(dir.Path("LIST.MGR"), 2));
  EXPECT_EQ(dir.ReadBytes("LIST.MGR"), (std::vector<uint8_t>{0, 'a', 0, 'c'}));
  EXPECT_FALSE(PackRecordFile(dir.Path("MISSING.MGR"), 2));
  EXPECT_FALSE(dir.Exists("MISSING.MGR"));
  dir.WriteBytes("SHORT.MGR", {1});
  EXPECT_FALSE(PackRecordFile(dir.Path("SHORT.MGR"), 2));
  EXPECT_EQ(dir.ReadBytes("SHORT.MGR"), std::vector<uint8_t>{1});
  EXPECT_EQ(dir.List().size(), 2u);  // no temporary file left behind
}

// An event added in the setup program is the one the task manager's scheduler runs
// when its minute comes.
TEST(EventInteropTest, AnEventAddedHereRunsInTheScheduler) {
  ManagerFixture manager;
  EditorFixture editor;
  editor.session.home = manager.installation.ManagerDir();
  WriteScript(manager.dir(), "bin/noon.bat", "echo ran >> '" + manager.dir().Path("runs") + "'\n");
  const std::string script = manager.dir().Path("bin/noon.bat");
  editor.keyboard().Type(kOpen).Type("{Ins}").Type(kOpen);
  editor.keyboard().Type("{Enter}E{Enter}{Down}{Enter}{Up} {Enter}");  // every day
  editor.keyboard().Type("{Down}{Enter}12:30{Enter}{Down}{Enter}00:10{Enter}");
  editor.keyboard().Type("{Down}{Down}{Enter}" + script + "{Enter}{Esc}Y{Esc}");
  ManageEvents(editor.session);

  manager.clock().Set(2026, 12, 22, 12, 29, 0);
  CheckEvents(manager.context, false);
  EXPECT_FALSE(manager.dir().Exists("runs"));
  manager.clock().Set(2026, 12, 22, 12, 30, 0);
  CheckEvents(manager.context, true);
  EXPECT_EQ(manager.dir().Read("runs"), "ran\n");
  std::vector<EventRecord> events = *ReadEventFile(manager.installation.ManagerDir() + "EVENT.MGR");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NE(events[1].Get(ef::kLastStarted), 0);  // the scheduler stamped it
}

}  // namespace
}  // namespace zpm::test
