// The last-call files as the main screen's From/To lines and the Alt-R window see them.
#include "manager/history/recent_activity.h"

#include <gtest/gtest.h>

#include "foundation/launch/launcher.h"
#include "foundation/text/crc32.h"
#include "foundation/text/time_texts.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "tests/support/recording_log_window.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::TempDir;

// Fills the place of the program end in the context and turns a call into a test failure. FAIL()
// returns from the function it stands in, which works here because End() returns nothing.
class NoEnd : public ProgramEnd {
 public:
  void End(int) override { FAIL() << "the program must not end here"; }
};

// A manager context on a headless screen, starting on 1 February 2027 at 10:00.
struct ActivityFixture : test::ScreenFixture {
  // The clock comes from the base class, so it exists before this body runs and before the members
  // below that refer to it.
  ActivityFixture() { clock.Set(2027, 2, 1, 10, 0, 0); }

  TempDir dir;
  ManagerState state;
  test::RecordingLogWindow log_window;
  Log log{clock, log_window};
  SignalPlayer signals{speaker, clock};
  Launcher launcher{renderer};
  NoEnd end;
  ManagerHooks hooks;
  // Stays below the members it is built from, because members are initialised in the order of
  // their declaration. The same holds for the log, which needs the log window.
  ManagerContext context{state, clock, screen, log, signals, launcher, end, hooks};

  std::string directory() const { return dir.path() + "/"; }

  // Writes a last-call file and dates it (local time).
  void WriteFile(const std::string& name, const LastCallRecord& record, int year, int month,
                 int day) {
    dir.WriteBytes(name, record.raw());
    LocalTime t{year, month, day, 9, 30, 0};
    // The date is set after the bytes are written, since writing would set it to the present
    // again. The tests rely on this file date, not on a time in the record, to make a file today's
    // or yesterday's.
    dir.SetTime(name, ToUnixTime(t));
  }

  std::string Row(int row, int first = 1, int last = 80) const {
    return ReadRowText(screen, first, row, last);
  }
};

// Gives each counter its own value, so two swapped fields cannot go unnoticed. Base 10 gives 10
// inbound mail calls, 17 file requests, 10,000 bytes received and 1,000,000 bytes sent.
ActivityCounters Counters(uint16_t base) {
  ActivityCounters c;
  c.inbound_mail_calls = base;
  c.outbound_mail_calls = static_cast<uint16_t>(base + 1);
  c.human_callers = static_cast<uint16_t>(base + 2);
  c.files_received = static_cast<uint16_t>(base + 3);
  c.files_sent = static_cast<uint16_t>(base + 4);
  c.completed_sessions = static_cast<uint16_t>(base + 5);
  c.failed_sessions = static_cast<uint16_t>(base + 6);
  c.file_requests = static_cast<uint16_t>(base + 7);
  c.bytes_received = base * 1000u;
  c.bytes_sent = base * 100000u;
  return c;
}

LastCallRecord WithCounters(uint16_t today, uint16_t yesterday) {
  LastCallRecord r;
  r.SetCounters(last_call_field::kTodayOffset, Counters(today));
  r.SetCounters(last_call_field::kYesterdayOffset, Counters(yesterday));
  return r;
}

// Adds up the same counters that WithCounters() writes, so an expectation names just the bases
// that should count. An empty list gives a day of zeros.
ActivityTotals::Day Sum(std::initializer_list<uint16_t> bases) {
  ActivityTotals::Day day;
  for (uint16_t b : bases) day.Add(Counters(b));
  return day;
}

// Fills the inbound half and leaves the outbound half and the counters as a new record has them.
LastCallRecord WithInbound(std::string_view name, std::string_view second, FidoAddress address,
                           uint32_t time) {
  LastCallRecord r;
  r.Set(last_call_field::kInbound.system_name, name);
  r.Set(last_call_field::kInbound.second_line, second);
  r.SetAddress(last_call_field::kInbound, address);
  r.Set(last_call_field::kInbound.time, static_cast<int32_t>(time));
  return r;
}

// Times inside a record go through DateToSeconds(), while WriteFile() dates the file itself with
// ToUnixTime(); do not use one for the other.
uint32_t Seconds(int year, int month, int day, int hour, int minute) {
  return DateToSeconds(LocalTime{year, month, day, hour, minute, 0});
}

// Pins the layout on disk. The name takes a length byte and 30 characters, so the second line
// starts at 31. One call half is 84 bytes, which puts the outbound point number at 84 + 78 = 162.
// Yesterday's counters take the last 28 bytes, from 196 to 224.
TEST(LastCallRecord, FieldsAtTheirOffsets) {
  LastCallRecord r = WithInbound("Name", "Where", {2, 280, 4711, 1}, 0x01020304);
  r.Set(last_call_field::kOutbound.system_name, "Out");
  r.SetAddress(last_call_field::kOutbound, {1, 2, 3, 4});
  r.SetCounters(last_call_field::kYesterdayOffset, Counters(10));
  EXPECT_EQ(r.raw().size(), 224u);
  EXPECT_EQ(r.U8(0), 4);
  EXPECT_EQ(r.U8(31), 5);
  EXPECT_EQ(r.U16(72), 2);
  EXPECT_EQ(r.U16(78), 1);
  EXPECT_EQ(r.U32(80), 0x01020304u);
  EXPECT_EQ(r.U8(84), 3);
  EXPECT_EQ(r.U16(162), 4);
  EXPECT_EQ(r.U16(196), 10);        // inbound mail calls of yesterday
  EXPECT_EQ(r.U16(210), 17);        // file requests
  EXPECT_EQ(r.U32(216), 10000u);    // bytes received
  EXPECT_EQ(r.U32(220), 1000000u);  // bytes sent
  EXPECT_EQ(LastCallFileName(1), "LASTCALL.ZP");
  EXPECT_EQ(LastCallFileName(2), "LASTCALL.002");
  EXPECT_EQ(LastCallFileName(255), "LASTCALL.255");
}

// A file dated today adds its two counter blocks to the matching days. A file dated yesterday adds
// its "today" block to yesterday and its other block to nothing, hence 20 and 300 without 999.
TEST(RecentActivity, TodayAndYesterdayAcrossMonthAndYearEnds) {
  ActivityFixture f;
  f.WriteFile("LASTCALL.ZP", WithCounters(1, 20), 2027, 2, 1);       // today
  f.WriteFile("LASTCALL.002", WithCounters(300, 999), 2027, 1, 31);  // yesterday
  f.WriteFile("LASTCALL.003", WithCounters(999, 999), 2027, 1, 30);  // older
  ActivityTotals totals = CountRecentActivity(f.directory(), f.clock);
  EXPECT_EQ(totals.today, Sum({1}));
  EXPECT_EQ(totals.yesterday, Sum({20, 300}));

  // A day later the first file is yesterday's and the others count no more.
  f.clock.Set(2027, 2, 2, 0, 0, 1);
  totals = CountRecentActivity(f.directory(), f.clock);
  EXPECT_EQ(totals.today, Sum({}));
  EXPECT_EQ(totals.yesterday, Sum({1}));

  // Over the year end.
  f.clock.Set(2028, 1, 1, 8, 0, 0);
  // The numbered files are still there, but their dates in January 2027 keep them out of the sums.
  f.WriteFile("LASTCALL.ZP", WithCounters(5, 6), 2027, 12, 31);
  totals = CountRecentActivity(f.directory(), f.clock);
  EXPECT_EQ(totals.yesterday, Sum({5}));
}

TEST(RecentActivity, LinesStopAtTheFirstGapWhileTheWindowCountsEveryFile) {
  ActivityFixture f;
  // This call is older than the one in LASTCALL.003, so "First" can win only if the search stops
  // at the missing 002 and does not reach the third file.
  f.WriteFile("LASTCALL.ZP", WithInbound("First", "", {2, 280, 1, 0}, Seconds(2027, 1, 31, 12, 0)),
              2027, 2, 1);
  LastCallRecord third = WithInbound("Third", "", {2, 280, 3, 0}, Seconds(2027, 2, 1, 9, 0));
  third.SetCounters(last_call_field::kTodayOffset, Counters(7));
  f.WriteFile("LASTCALL.003", third, 2027, 2, 1);

  LastCalls calls = FindLastCalls(f.directory());
  ASSERT_TRUE(calls.inbound);
  EXPECT_EQ(calls.inbound->Get(last_call_field::kInbound.system_name), "First");
  // The counting goes past the gap: LASTCALL.ZP adds zeros and 003 adds its 7.
  EXPECT_EQ(CountRecentActivity(f.directory(), f.clock).today, Sum({7}));

  // Without LASTCALL.ZP the numbered files are still read from 002 on.
  std::remove(f.dir.Path("LASTCALL.ZP").c_str());
  // A missing first file is no gap: the search goes on with 002 and finds "Third" there.
  f.WriteFile("LASTCALL.002", third, 2027, 2, 1);
  calls = FindLastCalls(f.directory());
  ASSERT_TRUE(calls.inbound);
  EXPECT_EQ(calls.inbound->Get(last_call_field::kInbound.system_name), "Third");
}

// The inbound and outbound halves are chosen separately, so the two results can come from
// different files. Here the tie at noon leaves inbound with A, and outbound goes to B because A
// has no time there.
TEST(RecentActivity, LatestHalvesWinAndTheFirstFileWinsTies) {
  ActivityFixture f;
  uint32_t noon = Seconds(2027, 2, 1, 12, 0);
  LastCallRecord a = WithInbound("A", "", {2, 1, 1, 0}, noon);
  a.Set(last_call_field::kOutbound.system_name, "A out");
  a.Set(last_call_field::kOutbound.time, 0);                    // never called out: never wins
  LastCallRecord b = WithInbound("B", "", {2, 1, 2, 0}, noon);  // same time: A stays
  b.Set(last_call_field::kOutbound.system_name, "B out");
  b.Set(last_call_field::kOutbound.time, static_cast<int32_t>(noon - 60));
  f.WriteFile("LASTCALL.ZP", a, 2027, 2, 1);
  f.WriteFile("LASTCALL.002", b, 2027, 2, 1);
  LastCalls calls = FindLastCalls(f.directory());
  ASSERT_TRUE(calls.inbound && calls.outbound);
  EXPECT_EQ(calls.inbound->Get(last_call_field::kInbound.system_name), "A");
  EXPECT_EQ(calls.outbound->Get(last_call_field::kOutbound.system_name), "B out");
}

TEST(RecentActivity, FromAndToLinesCellByCell) {
  ActivityFixture f;
  // Fills the screen first, so a cell that the lines touch by mistake differs from the pattern at
  // the end.
  f.FillPattern();
  // The blanks after "Germany" must be dropped before the text is set to the right edge, otherwise
  // it would end too far left.
  LastCallRecord r = WithInbound("Fido Central", "Berlin, Germany    ", {2, 280, 4711, 1},
                                 Seconds(2027, 1, 31, 9, 5));
  // A long address shortens the name instead of running into the frame.
  r.Set(last_call_field::kOutbound.system_name, std::string(30, 'N'));
  r.Set(last_call_field::kOutbound.second_line, std::string(40, 'S'));
  r.SetAddress(last_call_field::kOutbound, {65535, 65535, 65535, 65535});
  r.Set(last_call_field::kOutbound.time, static_cast<int32_t>(Seconds(2027, 2, 1, 23, 59)));
  f.WriteFile("LASTCALL.ZP", r, 2027, 2, 1);

  ShowLastCalls(f.context, f.directory());
  // Name padded to 30, address at the end of the 47 columns from column 10.
  EXPECT_EQ(f.Row(18, 4, 56), "From: Fido Central" + std::string(18 + 5, ' ') + "2:280/4711.1");
  EXPECT_EQ(f.Row(19, 4, 56), "      31-01-27 9:05                   Berlin, Germany");
  EXPECT_EQ(f.Row(20, 4, 9), "  To: ");
  // The longest address takes 23 of the 47 columns and one blank stands before it, so 23 of the 30
  // letters of the name are left.
  EXPECT_EQ(f.Row(20, 10, 56), std::string(23, 'N') + " 65535:65535/65535.65535");
  // Date and time with their blanks take 17 columns, which leaves 30 for the second line.
  EXPECT_EQ(f.Row(21, 10, 56), "01-02-27 23:59   " + std::string(30, 'S'));
  EXPECT_EQ(ReadCell(f.screen, 10, 18).attribute, f.screen.palette()[7]);
  EXPECT_EQ(ReadCell(f.screen, 4, 18).attribute, f.screen.palette()[10]);
  // Nothing outside columns 4..56 is touched.
  test::ScreenFixture pattern;
  pattern.FillPattern();
  for (int row = 18; row <= 21; ++row) {
    EXPECT_EQ(f.Row(row, 1, 3), ReadRowText(pattern.screen, 1, row, 3));
    EXPECT_EQ(f.Row(row, 57, 80), ReadRowText(pattern.screen, 57, row, 80));
  }
}

TEST(RecentActivity, NoFilesGiveNoLinesAndZeros) {
  ActivityFixture f;
  ShowLastCalls(f.context, f.directory());
  for (int row = 18; row <= 21; ++row) EXPECT_EQ(f.Row(row), std::string(80, ' '));

  std::vector<std::string> shown;
  // Keeps the first wait alone, when the window is complete. No key is typed, so the window closes
  // by its own timeout.
  f.screen.hooks().idle = [&] {
    if (shown.empty()) {
      for (int row = 5; row <= 21; ++row) shown.push_back(f.Row(row, 8, 73));
    }
  };
  ShowRecentActivity(f.context, f.directory());
  ASSERT_EQ(shown.size(), 17u);
  // Index 2 is screen row 7, because the copy starts at row 5. It also starts at column 8, so 31 -
  // 8 is the place of column 31.
  EXPECT_EQ(shown[2].substr(31 - 8, 9), "        0");
  EXPECT_EQ(shown[7].substr(22 - 8, 18), std::string(17, ' ') + "0");
}

TEST(RecentActivity, WindowLayoutAndItsThirtySecondWait) {
  ActivityFixture f;
  f.FillPattern();
  test::ScreenFixture before;
  before.FillPattern();
  LastCallRecord r = WithCounters(0, 0);
  ActivityCounters today;
  today.inbound_mail_calls = 12;
  today.bytes_sent = 1234567;
  // Above the largest signed 32-bit value, so it appears as 4,000,000,000 only if it is handled as
  // unsigned throughout.
  today.bytes_received = 4000000000u;
  r.SetCounters(last_call_field::kTodayOffset, today);
  ActivityCounters yesterday;
  yesterday.failed_sessions = 3;
  r.SetCounters(last_call_field::kYesterdayOffset, yesterday);
  f.WriteFile("LASTCALL.ZP", r, 2027, 2, 1);
  f.keyboard.Type("x");  // typed before the window opens: drained, it does not close it

  std::vector<std::string> rows;
  f.screen.hooks().idle = [&] {
    if (rows.empty()) {
      for (int row = 1; row <= 25; ++row) rows.push_back(f.Row(row));
    }
  };
  int64_t opened = ClockMilliseconds(f.clock);
  ShowRecentActivity(f.context, f.directory());
  EXPECT_GE(ClockMilliseconds(f.clock) - opened, 30000);
  EXPECT_LT(ClockMilliseconds(f.clock) - opened, 31000);

  ASSERT_EQ(rows.size(), 25u);
  // Takes column and row as the screen counts them, from 1, and turns them into indexes of the
  // stored rows.
  auto at = [&](int column, int row, size_t count) {
    return rows[static_cast<size_t>(row - 1)].substr(static_cast<size_t>(column - 1), count);
  };
  // The frame characters are those of code page 437: double corners here, single lines for the
  // divider in column 41 and the cross rules at rows 10, 14 and 17.
  EXPECT_EQ(at(8, 5, 1), "\xC9");
  EXPECT_EQ(at(73, 21, 1), "\xBC");
  EXPECT_EQ(at(10, 5, 7), " Today ");
  EXPECT_EQ(at(61, 5, 11), " Yesterday ");
  EXPECT_EQ(at(41, 6, 1), "\xB3");
  EXPECT_EQ(at(41, 20, 1), "\xB3");
  for (int row : {10, 14, 17}) {
    EXPECT_EQ(at(9, row, 32), std::string(32, '\xC4'));
    EXPECT_EQ(at(41, row, 1), "\xC5");
    EXPECT_EQ(at(42, row, 31), std::string(31, '\xC4'));
  }
  EXPECT_EQ(at(11, 7, 29), "Inbound mail calls         12");
  EXPECT_EQ(at(43, 19, 15), "Failed sessions");
  EXPECT_EQ(at(63, 19, 9), "        3");
  EXPECT_EQ(at(22, 12, 18), "         1,234,567");
  EXPECT_EQ(at(26, 16, 14), " 4,000,000,000");
  EXPECT_EQ(at(54, 12, 18), std::string(17, ' ') + "0");

  // Closed again: the screen is as it was.
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(f.Row(row), ReadRowText(before.screen, 1, row, 80));
  EXPECT_EQ(f.keyboard.pending_keys(), 0);
}

TEST(RecentActivity, ProtectedWindowAsksForThePassword) {
  ActivityFixture f;
  f.state.config.record.Set(cfg::kProtectUtilities, true);
  f.state.config.record.Set(cfg::kPassword, static_cast<int32_t>(PasswordCheckValue("SECRET")));
  // Counts waits with the window open, not windows, so the second half can ask just for more than
  // zero.
  int windows_seen = 0;
  f.screen.hooks().idle = [&] {
    if (f.Row(5, 10, 16) == " Today ") ++windows_seen;
  };
  f.keyboard.Type("{Esc}");
  ShowRecentActivity(f.context, f.directory());
  EXPECT_EQ(windows_seen, 0);

  // The wait puts q after the opening of the window, which throws away keys typed before it.
  // Arriving later, q closes the window.
  f.keyboard.Type("secret{Enter}{wait:1000}q");
  ShowRecentActivity(f.context, f.directory());
  EXPECT_GT(windows_seen, 0);
  EXPECT_EQ(f.keyboard.pending_keys(), 0);
}

}  // namespace
}  // namespace zpm
