// The mail history files and their viewers: records read from sound, short and
// hostile files, the list as the screen shows it, its keys, the password, the
// report and the removal of a history file.
#include "manager/history/mail_history.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/text/crc32.h"
#include "foundation/text/number_texts.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/files/dos_path.h"
#include "platform/terminal/scan_codes.h"
#include "tests/manager/manager_fixture.h"

namespace zpm {
namespace {

using test::ManagerFixture;

// Two different attributes, so Observe() can find the highlighted line by the attribute of one
// cell; with equal values each list row would look selected.
constexpr uint8_t kTextAttribute = 0x1F;
constexpr uint8_t kSelectAttribute = 0x70;

// Defaults for one history entry, so a test names just the values it checks. Designated
// initialisers must follow the order of these members, so a new member belongs where the callers'
// lists still compile.
struct EntryValues {
  int day = 1;
  int hour = 12;
  int minute = 0;
  std::string name = "Fido Central";
  int32_t sent = 0;
  int32_t received = 0;
  uint16_t cost = 0;
  uint8_t task = 1;
};

// Builds a raw record by setting fields directly, without range checks, so a value such as hour 99
// reaches the reader as it stands. The rest is fixed: March 2027, address 2:280/1, Amsterdam and a
// session of 125 seconds, which the detail view shows as 2.5.
HistoryRecord Record(const EntryValues& v) {
  namespace f = history_field;
  HistoryRecord r;
  r.Set(f::kYear, 2027);
  r.Set(f::kMonth, 3);
  r.Set(f::kDay, static_cast<uint16_t>(v.day));
  r.Set(f::kHour, static_cast<uint16_t>(v.hour));
  r.Set(f::kMinute, static_cast<uint16_t>(v.minute));
  r.Set(f::kZone, 2);
  r.Set(f::kNet, 280);
  r.Set(f::kNode, 1);
  r.Set(f::kSystemName, v.name);
  r.Set(f::kLocation, "Amsterdam");
  r.Set(f::kTask, v.task);
  r.Set(f::kSessionSeconds, 125);
  r.Set(f::kBytesSent, v.sent);
  r.Set(f::kBytesReceived, v.received);
  r.Set(f::kCost, v.cost);
  return r;
}

std::vector<uint8_t> FileOf(const std::vector<HistoryRecord>& entries) {
  // The filler is not a plausible entry, so a reader that took the first record for one would show
  // up at once. FileOf({}) therefore gives a file of exactly one record and no entries.
  std::vector<uint8_t> bytes(kHistoryRecordSize, 0xAA);  // the mailer's own first record
  for (const HistoryRecord& r : entries) bytes.insert(bytes.end(), r.raw().begin(), r.raw().end());
  return bytes;
}

// "System 01" .. on days 1.. of March, one a day.
std::vector<HistoryRecord> Numbered(int count) {
  std::vector<HistoryRecord> entries;
  for (int i = 1; i <= count; ++i) {
    // The day wraps after 28 to stay valid in any month: entry 29 gets (29 - 1) % 28 + 1 = 1.
    // Padding keeps each number up to 99 at two digits, which fits the nine columns Observe()
    // reads.
    entries.push_back(Record({.day = (i - 1) % 28 + 1, .name = "System " + PadLeft(i, 2, '0')}));
  }
  return entries;
}

// What the list showed before each of its keys: the entry on the first line (the
// number in its name) and the row of the highlighted line.
struct ListState {
  // Stays 0 when the top line holds no name from Numbered(), as in an empty list or one with other
  // system names.
  int first = 0;
  // A screen row from 3 to 23, the 21 lines of the list, or 0 when none of them is highlighted.
  int cursor_row = 0;
  bool operator==(const ListState&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which would
// otherwise show the struct as raw bytes.
void PrintTo(const ListState& s, std::ostream* os) {
  *os << "{first " << s.first << ", row " << s.cursor_row << "}";
}

// Runs a viewer against typed keys and the fixture's clock, and records what is on the screen
// through the idle hook. ShowMailHistory() returns only when the viewer has closed, so a test can
// judge the screens in between only by what Observe() stored.
class MailHistoryTest : public ::testing::Test {
 protected:
  MailHistoryTest() {
    // The report prints this moment as "5-03-27, 14:30", so the expected report text depends on
    // it.
    m_.clock().Set(2027, 3, 5, 14, 30, 0);
    Palette& palette = screen().palette();
    palette.Set(slot::kWindowText, kTextAttribute);
    palette.Set(slot::kWindowSelect, kSelectAttribute);
    // The hook keeps a pointer to this object; the screen it is set on belongs to m_, so the two
    // go away together.
    screen().hooks().idle = [this] { Observe(); };
  }

  Screen& screen() { return m_.screen_fixture.screen; }
  // Columns count from 1 and both ends are included: Row(3, 21, 29) reads nine characters, as long
  // as "System 10".
  std::string Row(int row, int first = 1, int last = 80) {
    return ReadRowText(screen(), first, row, last);
  }
  void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    m_.dir().WriteBytes("zp/" + name, bytes);
  }
  // All keys are queued before the viewer starts. None may be left when it returns, which shows
  // that it did not close earlier than the key sequence expects.
  void Show(HistoryKind kind, const std::string& keys) {
    m_.keyboard().Type(keys);
    ShowMailHistory(m_.context, kind, m_.state.dirs.mailer);
    EXPECT_EQ(m_.keyboard().pending_keys(), 0) << keys;
  }
  bool ListShowing() { return Row(25).starts_with("F2-Verbose"); }

  // Called in every key wait: notes the list, each detail view and the first problem.
  void Observe() {
    if (ListShowing() && screen().windows().size() == 1) {  // not behind a question
      ListState state;
      // The name column starts at screen column 21. "System " has seven characters, so substr(7)
      // leaves the number; std::stoi throws if there is none, so test names starting that way must
      // carry one.
      std::string name = Row(3, 21, 29);
      state.first = name.starts_with("System ") ? std::stoi(name.substr(7)) : 0;
      for (int row = 3; row <= 23; ++row) {
        // The cell in column 2 stands for its whole line. There is no break, so the lowest
        // highlighted row would win if there were several.
        if (ReadCell(screen(), 2, row).attribute == kSelectAttribute) state.cursor_row = row;
      }
      // Added on each wait even if nothing changed, so a key without effect shows as a repeated
      // state and the number of states equals the number of waits on the list.
      states_.push_back(state);
      // Only the first view of the list is kept; index 0 is screen row 1, so the bottom line is
      // list_rows_[24].
      if (list_rows_.empty()) {
        for (int row = 1; row <= 25; ++row) list_rows_.push_back(Row(row));
      }
    }
    if (Row(17).find(" Verbose ") != std::string::npos) {  // each detail view once
      std::vector<std::string> rows;
      for (int row : {17, 19, 21, 23}) rows.push_back(Row(row));
      // Views are stored flat in groups of four rows: title, call, system and task line. The
      // second view thus starts at index 4. The size test comes first because end() - 4 would
      // otherwise lie before the beginning of an empty vector.
      if (detail_rows_.size() < 4 ||
          !std::equal(rows.begin(), rows.end(), detail_rows_.end() - 4)) {
        detail_rows_.insert(detail_rows_.end(), rows.begin(), rows.end());
      }
    }
    // Keeps the first message alone, so later waits while it is up, or later messages, do not
    // replace it.
    if (Row(10).find("Unable") != std::string::npos && problem_.empty()) problem_ = Row(10);
  }

  // Gives the first log line that contains the text, or an empty string, which tests use to show
  // that nothing was logged.
  std::string LogLine(const std::string& text) {
    for (const std::string& line : m_.installation.LogLines()) {
      if (line.find(text) != std::string::npos) return line;
    }
    return {};
  }

  ManagerFixture m_;
  // Grows over all Show() calls of one test; call clear() before a second run whose states are to
  // be compared from the start.
  std::vector<ListState> states_;
  std::vector<std::string> list_rows_;
  std::vector<std::string> detail_rows_;
  std::string problem_;
};

// Tasks 0 and 1 share the .HIS file. Other numbers become the extension, padded to three digits,
// so 3 gives .003 and 255 gives .255.
TEST_F(MailHistoryTest, FileNamesOfTheTasks) {
  struct Case {
    HistoryKind kind;
    int task;
    const char* name;
  } cases[] = {{HistoryKind::kInbound, 0, "INBOUND.HIS"},
               {HistoryKind::kInbound, 1, "INBOUND.HIS"},
               {HistoryKind::kInbound, 3, "INBOUND.003"},
               {HistoryKind::kOutbound, 0, "OUTBOUND.HIS"},
               {HistoryKind::kOutbound, 255, "OUTBOUND.255"}};
  for (const Case& c : cases) EXPECT_EQ(HistoryFileName(c.kind, c.task), c.name) << c.task;
}

// The count is the number of whole records less the first one. A file of 10 bytes must give 0 and
// not a negative count, and the 50 extra bytes after two entries must not make a third.
TEST_F(MailHistoryTest, EntriesAreTheWholeRecordsAfterTheFirst) {
  std::vector<uint8_t> two = FileOf({Record({.day = 2}), Record({.day = 3})});
  std::vector<uint8_t> with_tail = two;
  with_tail.resize(two.size() + 50, 0x55);  // a record the mailer is still writing
  struct Case {
    std::vector<uint8_t> bytes;
    int64_t entries;
  } cases[] = {
      {{}, 0}, {std::vector<uint8_t>(10, 1), 0}, {FileOf({}), 0}, {two, 2}, {with_tail, 2}};
  for (const Case& c : cases) {
    Write("INBOUND.HIS", c.bytes);
    std::optional<HistoryFile> file =
        HistoryFile::Open(m_.state.dirs.mailer + "INBOUND.HIS", HistoryKind::kInbound, 1);
    ASSERT_TRUE(file) << c.bytes.size();
    EXPECT_EQ(file->entries(), c.entries) << c.bytes.size();
    // Entry() counts from 0, so entries() is already one past the end; -1 checks the other side.
    // Entry(1) below is the second record, the one of day 3.
    EXPECT_FALSE(file->Entry(c.entries)) << c.bytes.size();
    EXPECT_FALSE(file->Entry(-1)) << c.bytes.size();
    if (c.entries > 0) {
      EXPECT_EQ(file->Entry(1)->day, 3);
    }
  }
  int error = 0;
  // No test file has this name, so opening gives no object and the reason comes back through the
  // last argument as a DOS error code.
  EXPECT_FALSE(
      HistoryFile::Open(m_.state.dirs.mailer + "INBOUND.007", HistoryKind::kInbound, 20, &error));
  EXPECT_EQ(error, dos_error::kFileNotFound);
}

TEST_F(MailHistoryTest, AFileCutShortWhileOpenGivesNoEntry) {
  Write("OUTBOUND.HIS", FileOf(Numbered(3)));
  std::optional<HistoryFile> file =
      HistoryFile::Open(m_.state.dirs.mailer + "OUTBOUND.HIS", HistoryKind::kOutbound, 1);
  ASSERT_TRUE(file);
  // Leaves the first record, one whole entry and 7 bytes of the second. The count stays at the 3
  // found on opening, so callers cannot rely on it alone: Entry(1) is below entries() and still
  // gives nothing.
  std::filesystem::resize_file(m_.dir().Path("zp/OUTBOUND.HIS"), 2 * kHistoryRecordSize + 7);
  EXPECT_EQ(file->entries(), 3);
  EXPECT_TRUE(file->Entry(0));
  EXPECT_FALSE(file->Entry(1));
}

// Each date and time field is judged on its own: year 0 becomes 1970, a bad month or day becomes
// 1, a bad hour, minute or second becomes 0. The second half sets the highest accepted values,
// which must pass unchanged.
TEST_F(MailHistoryTest, HostileFieldsAreBroughtIntoRange) {
  namespace f = history_field;
  HistoryRecord r;
  r.Set(f::kYear, 0);
  r.Set(f::kMonth, 13);
  r.Set(f::kDay, 32);
  r.Set(f::kHour, 99);
  r.Set(f::kMinute, 60);
  r.Set(f::kSecond, 65535);
  // The strings begin with a length byte, and this overwrites just that byte. The reader must
  // limit it to the field, 30 characters for the name and 37 for the location, or it would run
  // into the fields behind.
  r.SetU8(f::kSystemName.offset, 255);  // lengths beyond their fields
  r.SetU8(f::kLocation.offset, 200);
  HistoryEntry e = SanitisedEntry(r);
  EXPECT_EQ((std::vector<int>{e.year, e.month, e.day, e.hour, e.minute, e.second}),
            (std::vector<int>{1970, 1, 1, 0, 0, 0}));
  EXPECT_EQ(e.name.size(), 30u);
  EXPECT_EQ(e.location.size(), 37u);

  r.Set(f::kYear, 9999);
  r.Set(f::kMonth, 12);
  r.Set(f::kDay, 31);
  r.Set(f::kHour, 23);
  r.Set(f::kMinute, 59);
  r.Set(f::kSecond, 59);
  // An empty name is replaced with a marker, so a line in the list is never without one.
  r.Set(f::kSystemName, "");
  e = SanitisedEntry(r);
  EXPECT_EQ((std::vector<int>{e.year, e.month, e.day, e.hour, e.minute, e.second}),
            (std::vector<int>{9999, 12, 31, 23, 59, 59}));
  EXPECT_EQ(e.name, "-Unlisted-");
}

TEST_F(MailHistoryTest, ListShowsTheEntriesOfSeveralDays) {
  Write("INBOUND.HIS", FileOf({Record({.day = 3,
                                       .hour = 23,
                                       .minute = 59,
                                       .name = "Fido Central",
                                       .sent = 1234567,
                                       .received = 0,
                                       .cost = 12,
                                       .task = 2}),
                               Record({.day = 4,
                                       .hour = 99,
                                       .minute = 5,
                                       .name = "",
                                       .sent = 0,
                                       .received = 4096,
                                       .cost = 0,
                                       .task = 14}),
                               Record({.day = 15,
                                       .hour = 8,
                                       .minute = 0,
                                       .name = "A system with a name of thirty",
                                       .sent = 99999999,
                                       .received = 1,
                                       .cost = 1500,
                                       .task = 255})}));
  std::vector<Cell> before = m_.screen_fixture.buffer.cells();
  Show(HistoryKind::kInbound, "{Enter}{Esc}");
  ASSERT_EQ(list_rows_.size(), 25u);
  EXPECT_EQ(list_rows_[0],
            " Date  Time   Task Node                               Sent      Rcvd     Cost   ");
  // Columns 2..79 of rows 3..6.
  auto inner = [&](int row) { return list_rows_[static_cast<size_t>(row - 1)].substr(1, 78); };
  EXPECT_EQ(inner(3),
            "  3.03 23.59    2  Fido Central                   1,234,567"
            "        -       12 ");
  EXPECT_EQ(inner(4),
            "  4.03  0.05   14  -Unlisted-                           -  "
            "      4,096     -  ");
  EXPECT_EQ(inner(5),
            " 15.03  8.00  255  A system with a name of thirt 99,999,999"
            "          1  1,500 ");
  EXPECT_EQ(inner(6), std::string(78, ' '));
  EXPECT_EQ(list_rows_[24],
            "F2-Verbose  F3-Export  F4-Delete  F10-Exit  INBOUND mail history      3 entries ");
  EXPECT_EQ(states_, (std::vector<ListState>{{0, 5}}));
  EXPECT_EQ(m_.screen_fixture.buffer.cells(), before);
}

TEST_F(MailHistoryTest, KeysMoveAndScrollTheList) {
  Write("INBOUND.HIS", FileOf(Numbered(30)));
  // These keys have no character, just a scan code, and are added as events. That is why this test
  // feeds the keyboard itself and does not go through Show().
  KeyEvent ctrl_page_up{0, scan::kCtrlPgUp};
  KeyEvent ctrl_page_down{0, scan::kCtrlPgDn};
  m_.keyboard().Type("{Enter}{Up}{Home}{Up}{PgUp}{Up}{End}{Down}{PgDn}{Down}");
  m_.keyboard().Add(ctrl_page_up).Add(ctrl_page_down).Type("{Esc}");
  ShowMailHistory(m_.context, HistoryKind::kInbound, m_.state.dirs.mailer);
  // Each state is what the list showed before a key, so the twelve states belong to the twelve
  // keys after the first Enter, Esc included. With 30 entries and 21 lines the last page starts at
  // 30 - 21 + 1 = 10. PgUp from 9 would pass the start and stops at 1; PgDn from 2 would reach 23
  // and stops at 10.
  EXPECT_EQ(states_, (std::vector<ListState>{
                         {10, 23},  // the last 21 entries, the cursor on the last
                         {10, 22},  // Up
                         {10, 3},   // Home
                         {9, 3},    // Up scrolls
                         {1, 3},    // PgUp: the page before, as far as there is one
                         {1, 3},    // Up at the first entry
                         {1, 23},   // End
                         {2, 23},   // Down scrolls
                         {10, 23},  // PgDn: the page after, the last line
                         {10, 23},  // Down at the last entry
                         {1, 3},    // Ctrl-PgUp: the first 21
                         {10, 23},  // Ctrl-PgDn: the last 21
                     }));
}

TEST_F(MailHistoryTest, AFileWithOnlyItsFirstRecordShowsNoEntries) {
  Write("OUTBOUND.HIS", FileOf({}));
  Show(HistoryKind::kOutbound, "{Enter}{Down}{F2}{End}{Esc}");
  ASSERT_FALSE(list_rows_.empty());
  EXPECT_EQ(list_rows_[24].substr(44, 35), "OUTBOUND mail history     0 entries");
  EXPECT_TRUE(detail_rows_.empty());
  EXPECT_EQ(states_, (std::vector<ListState>(4, ListState{0, 0})));
}

TEST_F(MailHistoryTest, DetailViewOfTheCurrentEntry) {
  HistoryRecord r = Record({.day = 4,
                            .hour = 9,
                            .minute = 7,
                            .name = "Fido Central",
                            .sent = 1234567,
                            .received = 2048,
                            .cost = 3,
                            .task = 2});
  r.Set(history_field::kPoint, 5);
  HistoryRecord wide = Record({.name = std::string(30, 'N'), .task = 7});
  // The largest numbers make the longest address, 25 characters with its brackets. The text has 76
  // columns, 3 to 78: 30 for the name, 2 for the comma and blank, 1 blank before the address,
  // which leaves 76 - 30 - 2 - 1 - 25 = 18 of the 37 letters of the location.
  for (WordField part :
       {history_field::kZone, history_field::kNet, history_field::kNode, history_field::kPoint}) {
    wide.Set(part, 65535);
  }
  wide.Set(history_field::kLocation, std::string(37, 'L'));
  // 3599 seconds are 59 minutes and 59 seconds, shown as 59.59. Seconds are not padded, as the 2.5
  // of the other entry shows.
  wide.Set(history_field::kSessionSeconds, 3599);
  Write("INBOUND.002", FileOf({Record({}), r, wide}));
  // The list opens on the last entry, so Up reaches r for the first view and Down goes back to
  // wide for the second. The eight stored rows are these two views.
  Show(HistoryKind::kInbound, "2{Enter}{Up}{F2}x{Down}{Enter}{Esc}{Esc}");
  ASSERT_EQ(detail_rows_.size(), 8u);
  EXPECT_EQ(detail_rows_[0].substr(69, 9), " Verbose ");
  EXPECT_EQ(detail_rows_[1].substr(2),
            "[2]     4.03.27  9.07     Sent 1,234,567b.  Received 2,048b." + std::string(17, ' ') +
                "\xBA");
  EXPECT_EQ(detail_rows_[2].substr(2),
            "Fido Central, Amsterdam (2:280/1.5)" + std::string(42, ' ') + "\xBA");
  EXPECT_EQ(detail_rows_[3].substr(2, 30), "Task 2, session cost 3 (2.5)  ");
  // The location gives way so that the line ends at column 78.
  EXPECT_EQ(detail_rows_[6].substr(2),
            std::string(30, 'N') + ", " + std::string(18, 'L') + " (65535:65535/65535.65535) \xBA");
  EXPECT_EQ(detail_rows_[7].substr(2, 31), "Task 7, session cost 0 (59.59) ");
}

TEST_F(MailHistoryTest, UtilitiesProtectionAsksForThePassword) {
  m_.state.config.record.Set(cfg::kProtectUtilities, true);
  // The configuration holds a check value and not the password itself. It is made from capitals
  // while the test types small letters, so case must not matter.
  m_.state.config.record.Set(cfg::kPassword, static_cast<int32_t>(PasswordCheckValue("SECRET")));
  Write("INBOUND.HIS", FileOf(Numbered(2)));
  std::vector<Cell> before = m_.screen_fixture.buffer.cells();
  // A wrong password followed by Esc, and Esc alone, must both end without showing the list and
  // with the screen restored.
  for (const char* keys : {"wrong{Enter}{Esc}", "{Esc}"}) {
    Show(HistoryKind::kInbound, keys);
    EXPECT_TRUE(states_.empty()) << keys;
    EXPECT_EQ(m_.screen_fixture.buffer.cells(), before) << keys;
  }
  // The first Enter ends the password, the second answers the task question.
  Show(HistoryKind::kInbound, "secret{Enter}{Enter}{Esc}");
  EXPECT_EQ(states_, (std::vector<ListState>{{1, 4}}));
}

TEST_F(MailHistoryTest, AMissingTaskFileIsReportedAndLogged) {
  std::vector<Cell> before = m_.screen_fixture.buffer.cells();
  int64_t start = ClockMilliseconds(m_.clock());
  // No key follows the task number, so the message has to go away by itself, after at least five
  // seconds on the fixture's clock.
  Show(HistoryKind::kInbound, "3{Enter}");
  EXPECT_EQ(problem_.substr(18, 44), "Unable to open 'INBOUND.003': File not found");
  EXPECT_GE(ClockMilliseconds(m_.clock()) - start, 5000);
  EXPECT_EQ(LogLine("Unable to open").substr(0, 2), "? ");
  // The screen names the bare file, while the log line also holds the mailer directory.
  EXPECT_NE(LogLine("INBOUND.003': File not found").find(m_.installation.MailerDir()),
            std::string::npos);
  EXPECT_EQ(m_.screen_fixture.buffer.cells(), before);
  // Esc at the task question opens nothing.
  Show(HistoryKind::kInbound, "{Esc}");
  // INBOUND.HIS does not exist in this test, so an attempt to open it would have left a line like
  // the one for INBOUND.003.
  EXPECT_EQ(LogLine("INBOUND.HIS"), "");
}

TEST_F(MailHistoryTest, TheListClosesAfterThirtySecondsWithoutAKey) {
  Write("INBOUND.HIS", FileOf(Numbered(2)));
  int64_t start = ClockMilliseconds(m_.clock());
  // Without Esc the list can end only by its own timeout. The upper limit below allows less than
  // one second beyond the thirty.
  Show(HistoryKind::kInbound, "{Enter}");
  EXPECT_FALSE(states_.empty());
  EXPECT_GE(ClockMilliseconds(m_.clock()) - start, 30000);
  EXPECT_LT(ClockMilliseconds(m_.clock()) - start, 31000);
}

class MailHistoryExportTest : public MailHistoryTest {
 protected:
  // Writing a file creates the directory that stands for drive E:. The file also counts as one of
  // the two that the report test finds there at the end.
  MailHistoryExportTest() { m_.dir().Write("out/keep", ""); }
  void Export(const std::string& answer) {
    // The answer goes to the question asked when the report exists already; pass an empty one if
    // it does not. The last Esc closes the list, which stays open after an export.
    Show(HistoryKind::kInbound, "{Enter}{F3}E:\\REPORT.TXT{Enter}" + answer + "{Esc}");
  }
  std::string Report() { return m_.dir().Read("out/REPORT.TXT"); }

  // Maps drive E: to the "out" directory as long as the fixture lives. The base class, and with it
  // m_, is built first, so the path is available here.
  test::ScopedEnv drive_e_{"ZPM_DRIVE_E", m_.dir().Path("out")};
};

TEST_F(MailHistoryExportTest, ReportWithTotalsIsWrittenReplacedOrAppended) {
  Write("INBOUND.HIS", FileOf({Record({.day = 4,
                                       .hour = 23,
                                       .minute = 59,
                                       .name = "Fido Z\x81rich",  // CP437, as the mailer writes it
                                       .sent = 1234567,
                                       .received = 4096,
                                       .cost = 0,
                                       .task = 1}),
                               Record({.day = 5,
                                       .hour = 99,
                                       .minute = 5,
                                       .name = "A very long system name that is cut",
                                       .sent = 0,
                                       .received = 100,
                                       .cost = 1500,
                                       .task = 12})}));
  const std::string report =
      "INBOUND mail history.\r\n"
      "\r\n"
      "Report created 5-03-27, 14:30\r\n"
      "\r\n"
      " Date      Time   Task Node                            Sent      Rcvd     Cost\r\n"
      " " +
      std::string(78, '-') +
      "\r\n"
      " 4.03.27  23.59    1 Fido Z\u00FCrich                  1,234,567      4,096      -\r\n"
      " 5.03.27   0.05   12 A very long system name t           -         100    1,500\r\n"
      " " +
      std::string(78, '-') +
      "\r\n"
      "\r\n"
      "                                  Totals:               Sent      1,234,567\r\n"
      "\r\n"
      "                                                         Rcvd          4,196\r\n";
  Export("");
  EXPECT_EQ(Report(), report);
  Export("a");
  EXPECT_EQ(Report(), report + report);
  for (const char* keep : {"n", "{Esc}"}) {
    Export(keep);
    EXPECT_EQ(Report(), report + report) << keep;
  }
  Export("x?y");  // other keys are not answers
  EXPECT_EQ(Report(), report);
  EXPECT_EQ(m_.dir().List("out").size(), 2u);  // no temporary file left beside it
}

TEST_F(MailHistoryExportTest, TotalsBeyondTwoGigabytesAreAddedUp) {
  // Both sums pass 2,147,483,647, the largest signed 32-bit value: sent reaches 4,000,000,000,
  // received goes beyond it by exactly one. The fields are 32 bits wide, so the totals need a
  // wider type.
  Write("INBOUND.HIS", FileOf({Record({.sent = 2000000000, .received = 2147483647}),
                               Record({.sent = 2000000000, .received = 1})}));
  Export("");
  std::string text = Report();
  EXPECT_NE(text.find("Sent  4,000,000,000\r\n"), std::string::npos);
  EXPECT_NE(text.find("Rcvd  2,147,483,648\r\n"), std::string::npos);
}

TEST_F(MailHistoryExportTest, AReportThatCannotBeWrittenIsReported) {
  Write("INBOUND.HIS", FileOf(Numbered(1)));
  // The wait holds Esc back for six seconds, longer than the five a message is known to stay up at
  // least, so Esc is meant for the list and not for the message.
  Show(HistoryKind::kInbound, "{Enter}{F3}E:\\NO\\SUCH\\REPORT.TXT{Enter}{wait:6000}{Esc}");
  // Shown as the host path: drive E: is the fixture's "out" directory.
  EXPECT_NE(problem_.find("/out/NO/SUCH/REPORT.TXT'"), std::string::npos) << problem_;
}

TEST_F(MailHistoryTest, DeleteRemovesTheHistoryFileAfterTheQuestion) {
  Write("INBOUND.HIS", FileOf(Numbered(2)));
  // Both n and Esc refuse the deletion. The three states are the waits before the first F4, the
  // second F4 and the last Esc; waits in the question are not counted, since a second window is
  // open then.
  Show(HistoryKind::kInbound, "{Enter}{F4}n{F4}{Esc}{Esc}");
  EXPECT_TRUE(m_.dir().Exists("zp/INBOUND.HIS"));
  EXPECT_EQ(states_.size(), 3u);  // the list stayed open

  states_.clear();
  // The counter runs on from the first half of the test, so only the difference tells how long
  // this run slept.
  long long slept = m_.clock().slept_ms();
  Show(HistoryKind::kInbound, "{Enter}{F4}y");  // the viewer closes by itself
  EXPECT_FALSE(m_.dir().Exists("zp/INBOUND.HIS"));
  EXPECT_EQ(states_.size(), 1u);
  EXPECT_EQ(m_.clock().slept_ms() - slept, 500);
}

TEST_F(MailHistoryTest, SharedOutboundFileIsOpenedWithoutTheTaskQuestion) {
  m_.state.switches.shh = true;
  Write("OUTBOUND.HIS", FileOf(Numbered(2)));
  Write("OUTBOUND.003", FileOf(Numbered(5)));
  // F4 is the first key and must reach the list directly; a task question would have taken it. The
  // task's own file has to survive the deletion.
  Show(HistoryKind::kOutbound, "{F4}y");
  EXPECT_FALSE(m_.dir().Exists("zp/OUTBOUND.HIS"));
  EXPECT_TRUE(m_.dir().Exists("zp/OUTBOUND.003"));
  // Without the switch the task is asked.
  m_.state.switches.shh = false;
  states_.clear();
  Show(HistoryKind::kOutbound, "3{Enter}{Esc}");
  // Five entries put the cursor on row 3 + 5 - 1 = 7, which shows that OUTBOUND.003 was opened.
  EXPECT_EQ(states_, (std::vector<ListState>{{1, 7}}));
}

TEST_F(MailHistoryTest, ConnectSetsBothKeys) {
  ConnectMailHistory(m_.context);
  Write("INBOUND.HIS", FileOf(Numbered(1)));
  Write("OUTBOUND.HIS", FileOf(Numbered(4)));
  // The keys for both viewers are queued together, and each run takes one Enter and one Esc. The
  // files differ in length, so the cursor rows 3 and 6 tell which hook opened which file.
  m_.keyboard().Type("{Enter}{Esc}{Enter}{Esc}");
  m_.hooks.inbound_activity();
  m_.hooks.outbound_activity();
  EXPECT_EQ(states_, (std::vector<ListState>{{1, 3}, {1, 6}}));
}

}  // namespace
}  // namespace zpm
