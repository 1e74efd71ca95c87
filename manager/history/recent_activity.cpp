/*
 * Turns the last-call files of the numbered mailer tasks into two displays: the latest call in
 * each direction and the counters of two days. Two scanning functions read one file per task
 * number and return plain values, and separate drawing functions put those on the screen; the Show
 * functions join the two steps. Nothing is kept between calls, so each display reads the files
 * afresh. Positions are fixed rows and columns, so the widths have to agree with the labels and
 * frames around them.
 */
#include "manager/history/recent_activity.h"
#include "manager/screen/protection.h"

#include <algorithm>

#include "foundation/text/number_texts.h"
#include "foundation/text/text_trim.h"
#include "foundation/text/time_texts.h"
#include "foundation/ui/dialog_timeout.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// Last-call files are shared with running mailer tasks: the window tries harder.

// Palette slots without a name in the shared dialogs.
constexpr int kHighlightSlot = 7;
constexpr int kWindowHighlightSlot = 16;

// The From/To lines: label at column 4, the 47 characters of text at column 10.
constexpr int kLabelColumn = 4;
constexpr int kTextColumn = 10;
constexpr size_t kLineWidth = 47;
constexpr size_t kNameWidth = 30;
constexpr size_t kSecondLineWidth = 30;
// A call takes two rows, so From covers 18 and 19 and To covers 20 and 21; moving the starts
// closer together would make one overwrite the other.
constexpr int kFromRow = 18;
constexpr int kToRow = 20;

// The activity window.
constexpr Rect kWindow{8, 5, 73, 21};
constexpr int kMiddleColumn = 41;
constexpr int kTodayLabel = 11;
constexpr int kYesterdayLabel = 43;
// Distance from a Today position to its Yesterday twin: 43 - 11 = 32, so a value at column 31 on
// the left goes to column 63 on the right.
constexpr int kColumnShift = kYesterdayLabel - kTodayLabel;

// Lets the scans append a file name directly, whether or not the caller's directory ends in a
// separator. The empty test has to come first, because back() on an empty string is undefined.
std::string WithSeparator(std::string directory) {
  if (directory.empty() || !IsSeparator(directory.back())) directory += '\\';
  return directory;
}

std::string Blanks(size_t count) { return std::string(count, ' '); }

// The system name padded to 30 and the address at the end of the line. An address
// too long for the rest of the line shortens the name, so the line never reaches
// the frame at column 59.
std::string CallerLine(const LastCallRecord& record, const LastCallHalf& half) {
  std::string address = AddressText(record.Address(half));
  // One column is held back so that a blank separates name and address. A 10-character address
  // leaves the full 30 for the name and 7 blanks between; a 20-character one cuts the name to 47 -
  // 1 - 20 = 26 with 1 blank.
  size_t name_width = std::min(kNameWidth, kLineWidth - 1 - address.size());
  std::string name = record.Get(half.system_name).substr(0, name_width);
  name.resize(name_width, ' ');
  return name + Blanks(kLineWidth - name.size() - address.size()) + address;
}

// The time of the call and the start of the second text line at the end of the line.
std::string TimeLine(const LastCallRecord& record, const LastCallHalf& half) {
  std::string time = SecondsToText(record.Time(half));
  // The text is cut to 30 characters before trimming, so blanks that end up last after the cut go
  // too and the last visible character sits at the right edge of the line.
  std::string text = TrimRightOf(record.Get(half.second_line).substr(0, kSecondLineWidth), " ");
  return time + Blanks(kLineWidth - time.size() - text.size()) + text;
}

void ShowCall(Screen& screen, int row, std::string_view label,
              const std::optional<LastCallRecord>& record, const LastCallHalf& half) {
  const Palette& palette = screen.palette();
  uint8_t normal = palette[slot::kNormalText];
  constexpr size_t kLabelWidth = kTextColumn - kLabelColumn;
  // A half without a system name counts as no call. Both rows are then overwritten with 6 + 47 =
  // 53 blanks, label included, so that nothing drawn there earlier remains.
  if (!record || record->Get(half.system_name).empty()) {
    for (int r = row; r <= row + 1; ++r) {
      WriteBeneath(screen, kLabelColumn, r, normal, Blanks(kLabelWidth + kLineWidth));
    }
    return;
  }
  std::string padded(label);
  padded.resize(kLabelWidth, ' ');
  uint8_t highlight = palette[kHighlightSlot];
  WriteBeneath(screen, kLabelColumn, row, normal, padded);
  WriteBeneath(screen, kLabelColumn, row + 1, normal, Blanks(kLabelWidth));
  WriteBeneath(screen, kTextColumn, row, highlight, CallerLine(*record, half));
  WriteBeneath(screen, kTextColumn, row + 1, highlight, TimeLine(*record, half));
}

// The window's frame lines and labels; column 0 is Today, column 1 Yesterday.
void DrawWindowFrame(Screen& screen, uint8_t lines, uint8_t labels) {
  for (int row = kWindow.top + 1; row < kWindow.bottom; ++row) {
    WriteAt(screen, kMiddleColumn, row, lines, "\xB3");
  }
  // The rules run from column 9 to 72, inside the frame, and overwrite the middle line, so the
  // crossing has to be written after each rule.
  for (int row : {10, 14, 17}) {
    WriteAt(screen, kWindow.left + 1, row, lines, std::string(64, '\xC4'));
    WriteAt(screen, kMiddleColumn, row, lines, "\xC5");
  }
  uint8_t titles = screen.palette()[slot::kTitles];
  WriteAt(screen, 10, kWindow.top, titles, " Today ");
  WriteAt(screen, 61, kWindow.top, titles, " Yesterday ");
  static constexpr std::pair<int, std::string_view> kLabels[] = {
      {7, "Inbound mail calls"}, {8, "Outbound mail calls"}, {9, "Human callers"},
      {11, "Files sent"},        {12, "Bytes sent"},         {13, "File requests"},
      {15, "Files received"},    {16, "Bytes received"},     {18, "Completed sessions"},
      {19, "Failed sessions"},
  };
  for (const auto& [row, text] : kLabels) {
    WriteAt(screen, kTodayLabel, row, labels, text);
    WriteAt(screen, kYesterdayLabel, row, labels, text);
  }
}

// Draws one day's values, with shift moving them all to that day's column. Every field ends at
// column 39 + shift: 31 + 9, 22 + 18 and 26 + 14 are all 40. Received bytes get a narrower field
// than sent bytes because their label is longer and reaches column 24.
void DrawDay(Screen& screen, const ActivityTotals::Day& day, int shift, uint8_t values) {
  auto counter = [&](int row, int64_t value) {
    WriteAt(screen, 31 + shift, row, values, PadLeft(value, 9));
  };
  auto bytes = [&](int column, int row, size_t width, int64_t value) {
    std::string text = Grouped(value, kThousandsSeparator);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    WriteAt(screen, column + shift, row, values, text);
  };
  counter(7, day.inbound_mail_calls);
  counter(8, day.outbound_mail_calls);
  counter(9, day.human_callers);
  counter(11, day.files_sent);
  bytes(22, 12, 18, day.bytes_sent);
  counter(13, day.file_requests);
  counter(15, day.files_received);
  bytes(26, 16, 14, day.bytes_received);
  counter(18, day.completed_sessions);
  counter(19, day.failed_sessions);
}

// Leaves the window open; the caller has to close it with CloseWindow.
void DrawActivityWindow(Screen& screen, const ActivityTotals& totals) {
  const Palette& palette = screen.palette();
  uint8_t frame = palette[slot::kWindowFrames];
  OpenWindow(screen, kWindow, frame);
  DrawWindowFrame(screen, frame, palette[slot::kWindowText]);
  uint8_t values = palette[kWindowHighlightSlot];
  DrawDay(screen, totals.today, 0, values);
  DrawDay(screen, totals.yesterday, kColumnShift, values);
}

}  // namespace

// Adds to what is already there, so the sums over the tasks rely on a Day starting at zero, as its
// initializers ensure.
void ActivityTotals::Day::Add(const ActivityCounters& c) {
  inbound_mail_calls += c.inbound_mail_calls;
  outbound_mail_calls += c.outbound_mail_calls;
  human_callers += c.human_callers;
  files_received += c.files_received;
  files_sent += c.files_sent;
  completed_sessions += c.completed_sessions;
  failed_sessions += c.failed_sessions;
  file_requests += c.file_requests;
  bytes_received += c.bytes_received;
  bytes_sent += c.bytes_sent;
}

LastCalls FindLastCalls(const std::string& directory) {
  std::string dir = WithSeparator(directory);
  LastCalls calls;
  uint32_t inbound_time = 0;
  uint32_t outbound_time = 0;
  for (int task = 1; task <= kLastCallMaxTask; ++task) {
    LastCallFile file = ReadLastCallFile(dir + LastCallFileName(task), 1);
    // Only task 1 may be missing without ending the scan. A file that exists but cannot be read
    // falls through to the next test and is passed over.
    if (file.result == LastCallOpen::kMissing && task > 1) break;
    if (file.result != LastCallOpen::kRead) continue;
    // The halves compete separately, so the two results can come from different tasks or from the
    // same record. The strict comparison against a start of 0 keeps unused halves out and lets the
    // earlier task win a tie.
    if (file.record.Time(last_call_field::kInbound) > inbound_time) {
      inbound_time = file.record.Time(last_call_field::kInbound);
      calls.inbound = file.record;
    }
    if (file.record.Time(last_call_field::kOutbound) > outbound_time) {
      outbound_time = file.record.Time(last_call_field::kOutbound);
      calls.outbound = file.record;
    }
  }
  return calls;
}

ActivityTotals CountRecentActivity(const std::string& directory, const Clock& clock) {
  std::string dir = WithSeparator(directory);
  // Read once before the loop, so that a scan running past midnight still judges all files against
  // the same day.
  LocalTime now = clock.Now();
  ActivityTotals totals;
  for (int task = 1; task <= kLastCallMaxTask; ++task) {
    LastCallFile file = ReadLastCallFile(dir + LastCallFileName(task), kFileOpenAttempts);
    // A missing file does not end this scan, unlike the one in FindLastCalls; every task number is
    // tried.
    if (file.result != LastCallOpen::kRead) continue;
    StampDay day = DayOfStamp(file.stamp, now);
    if (day == StampDay::kToday) {
      totals.today.Add(file.record.Counters(last_call_field::kTodayOffset));
      totals.yesterday.Add(file.record.Counters(last_call_field::kYesterdayOffset));
    } else if (day == StampDay::kYesterday) {
      // The file has not been rolled over since yesterday, so what it calls today is yesterday by
      // the clock. Its own yesterday counters are two days old and are left out.
      totals.yesterday.Add(file.record.Counters(last_call_field::kTodayOffset));
    }
  }
  return totals;
}

void ShowLastCalls(ManagerContext& context, const std::string& directory) {
  LastCalls calls = FindLastCalls(directory);
  ShowCall(context.screen, kFromRow, "From:", calls.inbound, last_call_field::kInbound);
  ShowCall(context.screen, kToRow, "  To:", calls.outbound, last_call_field::kOutbound);
}

void ShowRecentActivity(ManagerContext& context, const std::string& directory) {
  Screen& screen = context.screen;
  if (!ProtectionPassed(context, cfg::kProtectUtilities)) return;
  DrawActivityWindow(screen, CountRecentActivity(directory, context.clock));
  // Keys typed ahead are dropped, as one of them would close the window at once. The flush after
  // closing keeps leftover keys from reaching the main screen as commands.
  screen.keyboard().Flush();
  WaitForKey(screen, ClockMilliseconds(screen.clock()) + kDialogTimeoutMs);
  CloseWindow(screen);
  screen.keyboard().Flush();
}

}  // namespace zpm
