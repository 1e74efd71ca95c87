// Ctrl-L: the callers' log list read back from the screen, the user information of a
// chosen caller, the keys, the deletion, the protection, and missing, short and
// hostile BBS files.
#include "manager/history/caller_history.h"

#include <gtest/gtest.h>

#include "foundation/text/crc32.h"
#include "foundation/text/time_texts.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/bbs_records.h"
#include "manager/bbs/user_base_records.h"
#include "manager/history/user_info.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/test_fifo.h"

namespace zpm {
namespace {

using Rows = std::vector<std::string>;

// The task manager with a BBS; the screen as it stood before each key was read is
// kept in shots.
struct CallerFixture : test::ManagerFixture {
  // The screen starts with a pattern, so anything not restored on closing stands out. The idle
  // hook takes a picture only when a key is ready to be read, which gives one shot for each key;
  // tests that set their own hook replace this one.
  explicit CallerFixture(uint8_t bbs = bbs_software::kRemoteAccess) {
    state.config.record.Set(cfg::kBbsSoftware, bbs);
    screen_fixture.FillPattern();
    screen_fixture.screen.hooks().idle = [this] {
      if (keyboard().KeyWaiting()) shots.push_back(Screen());
    };
  }

  Rows Screen() const {
    Rows rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(ReadRowText(screen(), 1, row, 80));
    return rows;
  }
  const zpm::Screen& screen() const { return screen_fixture.screen; }
  uint8_t AttributeAt(int column, int row) const {
    return ReadCell(screen(), column, row).attribute;
  }

  // The records follow each other directly after a header of zero bytes, which only the Concord
  // user base needs here.
  void WriteRecords(const std::string& name, const std::vector<FieldRecord>& records,
                    size_t header = 0) {
    std::vector<uint8_t> bytes(header, 0);
    for (const FieldRecord& r : records) bytes.insert(bytes.end(), r.raw().begin(), r.raw().end());
    dir().WriteBytes(name, bytes);
  }

  // All the keys are queued before the list opens, so the call returns only if they close it or
  // its time-out does.
  void Run(std::string_view keys) {
    keyboard().Type(keys);
    ShowCallerHistory(context);
  }

  std::vector<Rows> shots;
};

FieldRecord RaCall(const std::string& name, int line = 1, int32_t calls = 7) {
  FieldRecord r(kRaLastCallRecordSize);
  r.Set(ra_lastcall_field::kLine, static_cast<uint8_t>(line));
  r.Set(ra_lastcall_field::kUserName, name);
  r.Set(ra_lastcall_field::kLocation, "Springfield");
  r.Set(ra_lastcall_field::kCalls, calls);
  r.Set(ra_lastcall_field::kLogin, "09:05");
  r.Set(ra_lastcall_field::kLogout, "09:41");
  return r;
}

// The number in the name is the position in the file, counted from 1, so a test can tell from a
// name which record a row shows.
std::vector<FieldRecord> RaCalls(int count) {
  std::vector<FieldRecord> calls;
  for (int i = 1; i <= count; ++i) calls.push_back(RaCall("Caller " + std::to_string(i)));
  return calls;
}

// Takes screen positions counted from 1: Cut(rows, 67, 25, 13) is rows[24] from index 66. The row
// must reach the starting column, or substr throws.
std::string Cut(const Rows& rows, int column, int row, size_t count) {
  return rows[static_cast<size_t>(row - 1)].substr(static_cast<size_t>(column - 1), count);
}

// The caller number shown on a list row ("Caller 17" gives 17), 0 for a blank row.
int CallerOnRow(const Rows& rows, int row) {
  std::string name = Cut(rows, 21, row, 28);
  // Only a match at position 0 counts, so blank rows and other names give 0. The number conversion
  // below stops at the blanks that fill up the column.
  if (name.rfind("Caller ", 0) != 0) return 0;
  return std::stoi(name.substr(7));
}

TEST(CallerHistory, RemoteAccessListShowsTheLastPageWithTheCursorOnTheLastCall) {
  CallerFixture f;
  // A second screen with the same pattern serves as the picture expected after closing.
  test::ScreenFixture pattern;
  pattern.FillPattern();
  std::vector<FieldRecord> calls = RaCalls(30);
  // The last call is made too long on purpose: its name is cut to the 28 columns, while a line
  // number of two digits and a call count of four stay aligned.
  calls[29] = RaCall("A name far longer than twenty-eight characters", 12, 1234);
  f.WriteRecords("sem/LASTCALL.BBS", calls);
  f.Run("{Esc}");

  ASSERT_EQ(f.shots.size(), 1u);
  const Rows& list = f.shots[0];
  EXPECT_EQ(list[0],
            "  Login Logout Line Name                         Location                Calls  ");
  // The list has 21 rows, 3 to 23. With 30 calls the last page begins at 30 - 21 + 1 = 10, and
  // call 30 stands on row 23.
  EXPECT_EQ(CallerOnRow(list, 3), 10);
  EXPECT_EQ(CallerOnRow(list, 22), 29);
  EXPECT_EQ(list[21],
            "\xBA 09:05 09:41    1  Caller 29                    Springfield"
            "                 7 \xBA");
  EXPECT_EQ(list[22],
            "\xBA 09:05 09:41   12  A name far longer than twent Springfield"
            "              1234 \xBA");
  EXPECT_EQ(list[24],
            "F2-Verbose  F4-Delete  F10-Exit  CALLER history                 "
            "     30 entries ");
  // Closed: the screen is as it was.
  EXPECT_EQ(f.Screen(), [&] {
    Rows rows;
    for (int row = 1; row <= 25; ++row) rows.push_back(ReadRowText(pattern.screen, 1, row, 80));
    return rows;
  }());
}

TEST(CallerHistory, CursorRowIsHighlighted) {
  CallerFixture f;
  f.WriteRecords("sem/LASTCALL.BBS", RaCalls(3));
  uint8_t select = f.screen().palette()[slot::kWindowSelect];
  // If the palette gave both the same colour, the comparisons below could not tell the cursor row
  // from the others.
  ASSERT_NE(select, f.screen().palette()[slot::kWindowText]);
  std::vector<uint8_t> row_attributes;
  f.screen_fixture.screen.hooks().idle = [&] {
    if (!f.keyboard().KeyWaiting()) return;
    for (int row = 3; row <= 5; ++row) row_attributes.push_back(f.AttributeAt(2, row));
  };
  f.Run("{Up}{Esc}");
  // Two keys were read and each added the attributes of rows 3 to 5: indexes 0 to 2 are from
  // before the Up, 3 to 5 from after it.
  ASSERT_EQ(row_attributes.size(), 6u);
  EXPECT_NE(row_attributes[0], select);
  EXPECT_NE(row_attributes[1], select);
  EXPECT_EQ(row_attributes[2], select);
  EXPECT_EQ(row_attributes[4], select);  // after Up: the second call
  EXPECT_NE(row_attributes[5], select);
}

TEST(CallerHistory, ScrollingKeys) {
  struct Case {
    const char* keys;
    int first_shown;  // caller on row 3
    int cursor;       // caller under the cursor
  };
  // A page step moves the cursor by 20, so PgUp goes from 30 to 10. Single steps scroll only at
  // the edge: 21 times Up from 30 gives 9, one above the first row shown, and 21 times Down from 1
  // gives 22, one below the last.
  const Case cases[] = {
      {"", 10, 30},
      {"{Down}", 10, 30},
      {"{Home}", 1, 1},
      {"{Home}{Up}", 1, 1},
      {"{Home}{End}", 10, 30},
      {"{PgUp}", 1, 10},
      {"{PgUp}{PgDn}", 10, 30},
      {"{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}{Up}", 9,
       9},
      {"{Home}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}"
       "{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Down}",
       2, 22},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CallerFixture f;
    f.WriteRecords("sem/LASTCALL.BBS", RaCalls(30));
    uint8_t select = f.screen().palette()[slot::kWindowSelect];
    int cursor = 0;
    // This runs before each key is read, so the values left at the end are from just before the
    // Esc and show the effect of all the keys under test.
    f.screen_fixture.screen.hooks().idle = [&] {
      if (!f.keyboard().KeyWaiting()) return;
      f.shots.push_back(f.Screen());
      // Looks for the highlighted row and takes the caller from it, so the cursor is found as a
      // user sees it and not from the list's own state.
      for (int row = 3; row <= 23; ++row) {
        if (f.AttributeAt(2, row) == select) cursor = CallerOnRow(f.shots.back(), row);
      }
    };
    f.Run(std::string(c.keys) + "{Esc}");
    EXPECT_EQ(CallerOnRow(f.shots.back(), 3), c.first_shown);
    EXPECT_EQ(cursor, c.cursor);
  }
}

TEST(CallerHistory, ClosingKeysAndTheIdleTimeOut) {
  struct Case {
    const char* keys;
    int64_t min_ms;
    int64_t max_ms;
  };
  // A key starts the thirty seconds again: Up after 20 s makes the list close at 20 + 30 = 50 s.
  // The small margin covers the steps of the idle wait.
  const Case cases[] = {
      {"{Esc}", 0, 10}, {"{F10}", 0, 10}, {"", 30000, 30200}, {"{wait:20000}{Up}", 50000, 50200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CallerFixture f;
    f.WriteRecords("sem/LASTCALL.BBS", RaCalls(2));
    int64_t start = ClockMilliseconds(f.clock());
    f.Run(c.keys);
    int64_t spent = ClockMilliseconds(f.clock()) - start;
    EXPECT_GE(spent, c.min_ms);
    EXPECT_LE(spent, c.max_ms);
    EXPECT_EQ(f.keyboard().pending_keys(), 0);
  }
}

TEST(CallerHistory, ConcordListWithTimesFromSeconds) {
  CallerFixture f(bbs_software::kConcord);
  FieldRecord r(kConcordLastCallRecordSize);
  r.Set(concord_lastcall_field::kUserName, "Jane Roe");
  r.Set(concord_lastcall_field::kLocation, "Shelbyville");
  r.Set(concord_lastcall_field::kLine, 3);
  // Concord stores seconds where RemoteAccess stores text, so the list has to work out the time
  // itself. It shows the hour padded with a blank, as in " 7:05".
  r.Set(concord_lastcall_field::kLogin,
        static_cast<int32_t>(DateToSeconds(LocalTime{1996, 12, 25, 7, 5, 0})));
  r.Set(concord_lastcall_field::kLogout,
        static_cast<int32_t>(DateToSeconds(LocalTime{1996, 12, 25, 13, 50, 0})));
  f.WriteRecords("sem/LASTCALL.DAT", {r});
  f.Run("{Esc}");
  ASSERT_EQ(f.shots.size(), 1u);
  EXPECT_EQ(f.shots[0][0],
            "  Login Logout Line Name                         Location                       ");
  // This record has no call count, so the location gets the room of that column.
  EXPECT_EQ(f.shots[0][2],
            "\xBA  7:05 13:50    3  Jane Roe                     Shelbyville"
            "                   \xBA");
  EXPECT_EQ(Cut(f.shots[0], 67, 25, 13), "    1 entries");
}

// A user with nearly each field filled in. The data phone, the subscription date and the comment
// stay empty, to be shown as "n/a".
FieldRecord RaUser(const std::string& name) {
  namespace u = ra_user_field;
  FieldRecord r(kRaUserRecordSize);
  r.Set(u::kName, name);
  r.Set(u::kHandle, "Sparky");
  r.Set(u::kLocation, "Springfield");
  r.Set(u::kVoicePhone, "555-1234");
  r.Set(u::kSecurity, 100);
  r.SetU8(u::kFlagsOffset + 1, 0x81);  // set B: bits 0 and 7
  r.Set(u::kMessages, 42);
  r.Set(u::kCalls, 1500);
  r.Set(u::kCredits, 20);
  r.Set(u::kPending, 3);
  r.Set(u::kUploads, 12);
  r.Set(u::kUploadKb, 1234567);
  r.Set(u::kDownloads, 30);
  r.Set(u::kDownloadKb, 4000);
  r.Set(u::kTodayKb, 250);
  r.Set(u::kLastTime, "14:05");
  // Stored with slashes, unlike the other dates, to show that the window writes dashes for them.
  r.Set(u::kLastDate, "12/25/96");
  r.Set(u::kFirstDate, "01-02-94");
  r.Set(u::kBirthDate, "07-04-60");
  r.Set(u::kAddress1, "742 Evergreen Terrace");
  return r;
}

TEST(CallerHistory, RemoteAccessUserInformationOfTheChosenCaller) {
  CallerFixture f;
  f.WriteRecords("sem/LASTCALL.BBS", {RaCall("Homer Simpson"), RaCall("Bart Simpson")});
  // The users stand in another order than the calls, and Homer is in capitals here, so the lookup
  // has to go by name without regard to case and not by position.
  f.WriteRecords("sem/USERS.BBS", {RaUser("Bart Simpson"), RaUser("HOMER SIMPSON")});
  f.Run("{Up}{Enter}{wait:1000}x{wait:1000}{Esc}");

  // One shot each before Up, Enter, x and Esc. The third is the user information, and the second
  // and fourth are the list before and after it.
  ASSERT_EQ(f.shots.size(), 4u);
  const Rows& info = f.shots[2];
  EXPECT_EQ(Cut(info, 3, 4, 64),
            "Name     HOMER SIMPSON                    Location   Springfield");
  EXPECT_EQ(Cut(info, 3, 5, 61), "Handle   Sparky                           Birthdate  07-04-60");
  EXPECT_EQ(Cut(info, 3, 7, 69),
            "Voice    555-1234                         Last       12-25-96 (14:05)");
  EXPECT_EQ(Cut(info, 3, 8, 61), "Data     n/a                              First      01-02-94");
  EXPECT_EQ(Cut(info, 45, 9, 14), "Sub date   n/a");
  EXPECT_EQ(Cut(info, 3, 10, 12), "Seclvl   100");
  EXPECT_EQ(Cut(info, 3, 11, 17), "Flags    --------");
  EXPECT_EQ(Cut(info, 12, 12, 8), "X------X");
  EXPECT_EQ(Cut(info, 45, 12, 20), "UploadK    1,234,567");
  EXPECT_EQ(Cut(info, 45, 14, 16), "DownloadK  4,000");
  EXPECT_EQ(Cut(info, 3, 16, 11), "Msgs     42");
  EXPECT_EQ(Cut(info, 3, 18, 62), "Address  742 Evergreen Terrace            Calls      1,500    ");
  EXPECT_EQ(Cut(info, 45, 19, 13), "Credits    20");
  EXPECT_EQ(Cut(info, 3, 22, 15), "Comment  n/a   ");
  // Back to the list afterwards.
  EXPECT_EQ(f.shots[3], f.shots[1]);
}

TEST(CallerHistory, ConcordUserInformation) {
  namespace u = concord_user_field;
  CallerFixture f(bbs_software::kConcord);
  // The Concord user base is looked for in the configured directory and not beside the call log in
  // sem.
  f.state.config.record.Set(cfg::kUserbase, f.dir().Path("users"));
  FieldRecord call(kConcordLastCallRecordSize);
  call.Set(concord_lastcall_field::kUserName, "Jane Roe");
  f.WriteRecords("sem/LASTCALL.DAT", {call});
  FieldRecord user(kConcordUserRecordSize);
  user.Set(u::kName, "Jane Roe");
  user.Set(u::kLocation, "Shelbyville");
  user.Set(u::kDataPhone, "555-9876");
  user.Set(u::kMessages, 10);
  user.Set(u::kMoreMessages, 5);
  // A packed DOS date: years since 1980 from bit 9, the month from bit 5, then the day. 9 March
  // 1990 is 10 << 9 | 3 << 5 | 9 = 5225 and is shown day first, as 09-03-90.
  user.Set(u::kBirthDate, static_cast<uint16_t>((1990 - 1980) << 9 | 3 << 5 | 9));
  user.Set(u::kLastCall, static_cast<int32_t>(DateToSeconds(LocalTime{1997, 1, 2, 8, 7, 0})));
  user.Set(u::kFirstCall, static_cast<int32_t>(DateToSeconds(LocalTime{1995, 6, 30, 0, 0, 0})));
  user.Set(u::kCalls, 3);
  f.dir().MakeDir("users");
  // The record starts behind the file header; read from offset 0, the name would not match and the
  // user would not be found.
  f.WriteRecords("users/USERINFO.DAT", {user}, kConcordUsersHeaderSize);
  f.Run("{Enter}{wait:1000}x{wait:1000}{Esc}");

  ASSERT_EQ(f.shots.size(), 3u);
  const Rows& info = f.shots[1];
  EXPECT_EQ(Cut(info, 12, 4, 8), "Jane Roe");
  EXPECT_EQ(Cut(info, 56, 4, 11), "Shelbyville");
  EXPECT_EQ(Cut(info, 56, 5, 8), "09-03-90");
  EXPECT_EQ(Cut(info, 56, 7, 16), "02-01-97 ( 8:07)");
  EXPECT_EQ(Cut(info, 56, 8, 8), "30-06-95");
  EXPECT_EQ(Cut(info, 56, 9, 3), "n/a");
  EXPECT_EQ(Cut(info, 12, 8, 8), "555-9876");
  // The two message counts are added: 10 + 5 = 15.
  EXPECT_EQ(Cut(info, 12, 16, 3), "15 ");
  EXPECT_EQ(Cut(info, 56, 18, 2), "3 ");
  EXPECT_EQ(Cut(info, 56, 19, 10), std::string(10, ' '));  // Concord keeps no credits
}

TEST(CallerHistory, UserNotFoundForThreeSeconds) {
  // No user base at all, a user base without the caller, and one that is too short.
  for (int variant = 0; variant < 3; ++variant) {
    SCOPED_TRACE(variant);
    CallerFixture f;
    f.WriteRecords("sem/LASTCALL.BBS", {RaCall("Ned Flanders")});
    if (variant == 1) f.WriteRecords("sem/USERS.BBS", {RaUser("Homer Simpson")});
    // The name would match, but the record lacks its last byte, so an incomplete record must not
    // be used.
    if (variant == 2) {
      std::vector<uint8_t> short_user = RaUser("Ned Flanders").raw();
      short_user.pop_back();
      f.dir().WriteBytes("sem/USERS.BBS", short_user);
    }
    int64_t shown_at = -1;
    int64_t gone_at = -1;
    // Notes the first time the text is seen and the first time it is gone again. It replaces the
    // fixture's hook, because here the moments without a key count.
    f.screen_fixture.screen.hooks().idle = [&] {
      bool shown = ReadRowText(f.screen(), 34, 10, 47) == "User not found";
      int64_t now = ClockMilliseconds(f.clock());
      if (shown && shown_at < 0) shown_at = now;
      if (!shown && shown_at >= 0 && gone_at < 0) gone_at = now;
    };
    // The Esc comes only after five seconds, so the message has to go away by itself. F2 opens the
    // user information just as Enter does.
    f.Run("{F2}{wait:5000}{Esc}");
    ASSERT_GE(shown_at, 0);
    EXPECT_GE(gone_at - shown_at, 3000);
    EXPECT_LT(gone_at - shown_at, 3200);
  }
}

TEST(CallerHistory, UnsupportedBbsSoftwareSaysSo) {
  struct Case {
    uint8_t bbs;
    int column;
    int row;
    std::string text;
  };
  const Case cases[] = {
      {bbs_software::kDisabled, 5, 8,
       "It is impossible to use this feature if no BBS software has been defined"},
      {bbs_software::kProBoard, 5, 8,
       "It is impossible to use this feature if no BBS software has been defined"},
      {bbs_software::kPcBoard, 31, 13, "Feature not finished"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CallerFixture f(c.bbs);
    // A valid log is present in each case, so the message is due to the BBS software and not to a
    // missing file.
    f.WriteRecords("sem/LASTCALL.BBS", RaCalls(2));
    ConnectCallerHistory(f.context);
    // A single key closes the message, and the one shot shows that no list came after it.
    f.keyboard().Type("x");
    CallHook(f.hooks.caller_activity);
    ASSERT_EQ(f.shots.size(), 1u);
    EXPECT_EQ(Cut(f.shots[0], c.column, c.row, c.text.size()), c.text);
  }
}

TEST(CallerHistory, MissingShortAndHostileCallerLogs) {
  {
    CallerFixture f;  // no LASTCALL.BBS: nothing shown, no key read
    Rows before = f.Screen();
    f.Run("x");
    EXPECT_TRUE(f.shots.empty());
    // The key was not read, so it stays for whoever reads the keyboard next.
    EXPECT_EQ(f.keyboard().pending_keys(), 1);
    EXPECT_EQ(f.Screen(), before);
  }
  {
    CallerFixture f;  // a FIFO: as if there were none, and nothing waits for a writer
    test::TestFifo fifo(f.dir().Path("sem/LASTCALL.BBS"));
    ASSERT_TRUE(fifo.ok());
    // Opening a FIFO for reading normally blocks until something opens it for writing. The time
    // limit turns such a hang into a failed test.
    EXPECT_TRUE(fifo.FinishesInTime([&] { f.Run("x"); }));
    EXPECT_TRUE(f.shots.empty());
    EXPECT_EQ(f.keyboard().pending_keys(), 1);
  }
  {
    CallerFixture f;  // shorter than one record: an empty list on which F2 does nothing
    // A record has 118 bytes, so 117 make none.
    f.dir().WriteBytes("sem/LASTCALL.BBS", std::vector<uint8_t>(117, 'A'));
    f.Run("{F2}{Esc}");
    ASSERT_EQ(f.shots.size(), 2u);
    EXPECT_EQ(Cut(f.shots[1], 67, 25, 13), "    0 entries");
    EXPECT_EQ(f.shots[1][2], "\xBA" + std::string(78, ' ') + "\xBA");
  }
  {
    CallerFixture f;  // every byte FFh, and a trailing part of a record
    // 2 * 118 + 50 bytes hold two whole records, and the remaining 50 must not be counted as a
    // third.
    f.dir().WriteBytes("sem/LASTCALL.BBS", std::vector<uint8_t>(2 * 118 + 50, 0xFF));
    // The names in both files consist of the same bytes, so the user is found and its window is
    // drawn from nothing but extreme values.
    f.dir().WriteBytes("sem/USERS.BBS", std::vector<uint8_t>(1016, 0xFF));
    f.Run("{Enter}{wait:1000}x{wait:1000}{Esc}");
    ASSERT_EQ(f.shots.size(), 3u);
    const Rows& list = f.shots[0];
    EXPECT_EQ(Cut(list, 67, 25, 13), "    2 entries");
    EXPECT_EQ(list[3].size(), 80u);
    EXPECT_EQ(Cut(list, 80, 4, 1), "\xBA");
    // The line number is a single byte, so 255 is the largest value that its three columns have to
    // hold.
    EXPECT_EQ(Cut(list, 16, 4, 3), "255");
    // The user information keeps inside the frame.
    const Rows& info = f.shots[1];
    for (int row = 3; row <= 23; ++row) EXPECT_EQ(Cut(info, 80, row, 1), "\xBA") << row;
    EXPECT_EQ(Cut(info, 12, 12, 8), "XXXXXXXX");
    EXPECT_EQ(Cut(info, 45, 4, 8), "Location");
  }
}

TEST(CallerHistory, DeleteAsksFirst) {
  struct Case {
    const char* keys;
    bool removed;
  };
  // The first Esc answers the question and the second closes the list. After Y no key follows, so
  // the list has to close by itself once the file is gone.
  const Case cases[] = {{"{F4}n{Esc}", false}, {"{F4}{Esc}{Esc}", false}, {"{F4}Y", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    CallerFixture f;
    f.WriteRecords("sem/LASTCALL.BBS", RaCalls(2));
    bool asked = false;
    bool told = false;
    f.screen_fixture.screen.hooks().idle = [&] {
      // The flags are only ever switched on, as each text is on the screen for just a part of the
      // run.
      asked |= ReadRowText(f.screen(), 8, 14, 69) ==
               "This will remove the current history file. Continue (y,n,Esc)?";
      told |= ReadRowText(f.screen(), 30, 14, 49) == "History data removed";
    };
    f.Run(c.keys);
    EXPECT_TRUE(asked);
    EXPECT_EQ(told, c.removed);
    EXPECT_EQ(f.dir().Exists("sem/LASTCALL.BBS"), !c.removed);
    EXPECT_EQ(f.keyboard().pending_keys(), 0);
  }
}

TEST(CallerHistory, ProtectedByTheUtilitiesBit) {
  CallerFixture f;
  f.state.config.record.Set(cfg::kProtectUtilities, true);
  f.state.config.record.Set(cfg::kPassword, static_cast<int32_t>(PasswordCheckValue("SECRET")));
  f.WriteRecords("sem/LASTCALL.BBS", RaCalls(2));
  int lists_seen = 0;
  // Counts the idle calls that see the list's own status line. The number itself means nothing;
  // above zero tells that the list was opened.
  f.screen_fixture.screen.hooks().idle = [&] {
    if (ReadRowText(f.screen(), 34, 25, 47) == "CALLER history") ++lists_seen;
  };
  // The wrong password must not open the list even for a moment, and the Esc after three seconds
  // leaves the prompt.
  f.Run("wrong{Enter}{wait:3000}{Esc}");
  EXPECT_EQ(lists_seen, 0);

  // The count was still zero, so whatever is seen now comes from this second run, in which the
  // password is accepted in small letters.
  f.Run("secret{Enter}{wait:1000}{Esc}");
  EXPECT_GT(lists_seen, 0);
  EXPECT_EQ(f.keyboard().pending_keys(), 0);
}

}  // namespace
}  // namespace zpm
