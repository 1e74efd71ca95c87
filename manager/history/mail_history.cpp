/*
 * Shows a mail history as a scrolling list with a detail window, a text export and deletion.
 * ShowMailHistory checks the protection, settles the task and opens the file, then hands it to a
 * HistoryViewer, whose Run loop turns keys into actions and draws again after each. The list keeps
 * no entries in memory: Draw, ShowDetail and Report read them from the open file, and a failed
 * read in Draw or ShowDetail ends the viewer. The position is held as first_, the entry on the top
 * line, and cursor_, the line within the page, so the current entry is their sum.
 */
#include "manager/history/mail_history.h"

#include <algorithm>
#include <optional>
#include <span>

#include "foundation/run/semaphores.h"
#include "foundation/text/number_texts.h"
#include "foundation/text/text_trim.h"
#include "foundation/text/time_texts.h"
#include "foundation/ui/dialog_timeout.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/screen/protection.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_status.h"
#include "platform/terminal/cp437.h"
#include "platform/terminal/scan_codes.h"

namespace zpm {
namespace {

// History files are shared with the running mailer tasks.
constexpr int kProblemMs = 5 * 1000;
constexpr int kRemovedMs = 500;

// The list: entries on rows 3..23 inside a window over rows 2..24.
constexpr Rect kListWindow{1, 2, 80, 24};
constexpr int kFirstListRow = 3;
constexpr int kPageLines = 21;
constexpr int kLineColumn = 2;  // the list lines fill columns 2..79
constexpr size_t kLineWidth = 78;
constexpr int kEntriesTextColumn = 73;  // "entries", the count before it
// The key names before it fill columns 1 to 44 once the ~ marks are left out, so a change to them
// moves this column.
constexpr int kHelpNameColumn = 45;     // "INBOUND mail history"

constexpr std::string_view kListHeading =
    " Date  Time   Task Node                               Sent      Rcvd     Cost ";
constexpr std::string_view kReportHeading =
    " Date      Time   Task Node                            Sent      Rcvd     Cost";

// The texts in which the two viewers differ.
struct HistoryTexts {
  std::string_view title;  // of the task question
  std::string_view upper;
};

HistoryTexts TextsOf(HistoryKind kind) {
  if (kind == HistoryKind::kInbound) return {" Inbound activity ", "INBOUND"};
  return {" Outbound activity ", "OUTBOUND"};
}

uint8_t Colour(Screen& screen, int palette_slot) { return screen.palette()[palette_slot]; }

void WriteTitle(Screen& screen, int column, int row, std::string_view title) {
  WriteAt(screen, column, row, Colour(screen, slot::kTitles), title);
}

void WriteText(Screen& screen, int column, int row, std::string_view text) {
  WriteAt(screen, column, row, Colour(screen, slot::kWindowText), text);
}

std::string TwoDigits(int value) { return PadLeft(value, 2, '0'); }

std::string DayMonth(const HistoryEntry& e) { return PadLeft(e.day, 2) + "." + TwoDigits(e.month); }

std::string HourMinute(const HistoryEntry& e) {
  return PadLeft(e.hour, 2) + "." + TwoDigits(e.minute);
}

std::string Separated(int64_t value) { return Grouped(value, kThousandsSeparator); }

// One line of the list, for columns 2..79. A number too wide for its column runs into
// the next one, as it would on paper; nothing passes column 79.
std::string ListLine(const HistoryEntry& e) {
  std::string line(kLineWidth, ' ');
  auto put = [&line](int column, std::string_view text) {
    // Line index 0 is screen column 2. The column must lie inside the line, as the subtraction
    // from line.size() below is unsigned.
    size_t at = static_cast<size_t>(column - kLineColumn);
    size_t count = std::min(text.size(), line.size() - at);
    line.replace(at, count, text.substr(0, count));
  };
  put(3, DayMonth(e));
  put(9, HourMinute(e));
  put(16, PadLeft(e.task, 3));
  put(21, PadRight(e.name.substr(0, 29), 30));
  // Zero and negative amounts both show as a dash.
  if (e.bytes_sent > 0) {
    put(51, PadLeft(Separated(e.bytes_sent), 10));
  } else {
    put(52, "      -  ");
  }
  if (e.bytes_received > 0) {
    put(62, PadLeft(Separated(e.bytes_received), 10));
  } else {
    put(63, "      -  ");
  }
  put(73, e.cost > 0 ? PadLeft(Separated(e.cost), 6) : "    - ");
  return line;
}

// Name, location and address; the location gives way when the line would pass 76.
std::string SystemLine(const HistoryEntry& e) {
  constexpr size_t kMaxWidth = 76;
  std::string location = e.location;
  std::string address = " (" + AddressText(e.address) + ")";
  // Name and address are never shortened: with a name of 30 and an address part of 14 characters
  // the location keeps 30, as 30 + 2 + 30 + 14 = 76. The empty check stops the loop when nothing
  // is left to remove.
  while (e.name.size() + 2 + location.size() + address.size() > kMaxWidth && !location.empty()) {
    location.pop_back();
  }
  return e.name + ", " + location + address;
}

std::string ReportLine(const HistoryEntry& e) {
  std::string date =
      std::to_string(e.day) + "." + TwoDigits(e.month) + "." + TwoDigits(e.year % 100);
  // The date is padded to 8 characters, so a one-digit day such as 5.03.97 does not shift the
  // columns after it.
  std::string line = " " + PadRight(date, 8) + " " + HourMinute(e) + "  " + PadLeft(e.task, 3) +
                     " " + PadRight(e.name.substr(0, 25), 25);
  // The dash texts are as wide as the numbers they replace, 13 and 11 characters; only the last
  // column may be shorter, as nothing follows it.
  line += e.bytes_sent > 0 ? " " + PadLeft(Separated(e.bytes_sent), 12) : "           - ";
  line += e.bytes_received > 0 ? " " + PadLeft(Separated(e.bytes_received), 10) : "         - ";
  line += e.cost > 0 ? " " + PadLeft(Separated(e.cost), 8) : "      -";
  return line;
}

// A one-letter answer at (column, row) from allowed (upper-case letters), echoed as
// a word. Esc and 30 seconds without a key answer 'N'.
char AskLetter(Screen& screen, int column, int row, std::string_view allowed) {
  SetCursorPosition(screen, column, row);
  NormalCursor(screen);
  char answer = ReadAnswerLetter(screen, allowed, kDialogTimeoutMs);
  // ReadAnswerLetter gives 0 when no allowed letter was chosen; turning that into N here lets the
  // callers test letters alone.
  if (answer == 0) answer = 'N';
  HideCursor(screen);
  std::string_view echo = answer == 'Y' ? "Yes" : answer == 'A' ? "Append" : "No";
  WriteAt(screen, column, row, Colour(screen, slot::kDataEntry), echo);
  return answer;
}

// The task whose file to show, or none after Esc or a time-out.
std::optional<int> AskTask(Screen& screen, std::string_view title) {
  OpenWindow(screen, {17, 11, 60, 17}, Colour(screen, slot::kWindowFrames));
  WriteTitle(screen, 30, 11, title);
  WriteText(screen, 19, 13, "Task:");
  WriteText(screen, 19, 15, "Press enter for the default history file");
  // Task 0 stands for the default file, so Enter on the untouched field opens the .HIS file.
  uint8_t task = 0;
  UiKey key = EditByte(screen, 25, 13, 3, task, 255);
  CloseWindow(screen);
  HideCursor(screen);
  // Only Enter confirms; leaving the field in another way drops the number typed so far.
  if (key != ui_key::kEnter) return std::nullopt;
  return task;
}

std::optional<HistoryFile> OpenWithNotice(Screen& screen, const std::string& path,
                                          HistoryKind kind) {
  // The notice stays up while the open attempts run, as a file held by another task can make them
  // take a while.
  OpenWindow(screen, {29, 8, 52, 12}, Colour(screen, slot::kWindowFrames));
  WriteText(screen, 31, 10, "Reading mail history");
  std::optional<HistoryFile> file = HistoryFile::Open(path, kind, kFileOpenAttempts);
  CloseWindow(screen);
  return file;
}

// A message in a box from column 17 row 8 (further left for a long text), until a
// key or 5 seconds.
void ShowProblem(Screen& screen, std::string text) {
  constexpr int kWidest = 80 - 4;
  if (static_cast<int>(text.size()) > kWidest) text.resize(kWidest);
  int width = static_cast<int>(text.size()) + 4;
  // Keeps the right edge within column 80: 40 characters give a box over 17 to 60, and 76
  // characters move the left edge to column 1.
  int left = std::min(17, 81 - width);
  ShowMessageBox(screen, {left, 8, left + width - 1, 12}, left + 2, text, "", kProblemMs);
}

void ReportMissing(ManagerContext& context, const std::string& directory, const std::string& name) {
  // The log line names the file with its directory, the message on screen without it.
  context.log.WriteLog(log_char::kError,
                       "Unable to open '" + HostPath(directory + name) + "': File not found");
  ShowProblem(context.screen, "Unable to open '" + name + "': File not found");
}

enum class Target { kMissing, kFile, kDevice };

Target TargetOf(const std::string& dos_name) {
  FileKind kind = KindOfFile(HostPath(dos_name));
  // An unreadable target counts as missing, so Export asks its overwrite question only for kFile.
  if (kind == FileKind::kMissing || kind == FileKind::kUnreadable) return Target::kMissing;
  return kind == FileKind::kDevice ? Target::kDevice : Target::kFile;
}

// A new report replaces a file whole; an appended one, or one sent to a device, is
// written where it goes. Either way it is UTF-8 text.
bool WriteReport(const std::string& dos_name, const std::string& cp437_report, bool append,
                 Target target) {
  // Converted before anything is measured or written: a character outside ASCII takes more than
  // one byte in UTF-8, so the sizes below must be those of the converted text.
  const std::string report = Cp437ToUtf8Text(cp437_report);
  if (!append && target != Target::kDevice) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(report.data());
    return ReplaceFileAtomically(dos_name, std::span<const uint8_t>(bytes, report.size()));
  }
  // While a file is being extended no other program may write to it; a device is opened without
  // that restriction.
  Share share = target == Target::kDevice ? Share::kDenyNone : Share::kDenyWrite;
  DosFile file = DosFile::Open(dos_name, Access::kWrite, share);
  if (!file.is_open()) return false;
  // Without the move to the end the report would overwrite the start of the existing file.
  if (append && !file.SeekToEnd()) return false;
  int64_t written = file.Write(report.data(), report.size());
  // Close runs before the result is worked out, so the file is closed after a short write too, and
  // a failing close also counts as a failed report.
  bool closed = file.Close();
  return written == static_cast<int64_t>(report.size()) && closed;
}

enum class ListAction {
  kNone,
  kUp,
  kDown,
  kPageUp,
  kPageDown,
  kHome,
  kEnd,
  kFirstPage,
  kLastPage,
  kVerbose,
  kExport,
  kDelete,
  kClose,
};

// Home and End map to moves within the page; the first and last page have separate actions that
// ReadAction finds by scan code.
ListAction ActionOf(UiKey key) {
  switch (key) {
    case ui_key::kUp: return ListAction::kUp;
    case ui_key::kDown: return ListAction::kDown;
    case ui_key::kPgUp: return ListAction::kPageUp;
    case ui_key::kPgDn: return ListAction::kPageDown;
    case ui_key::kHome: return ListAction::kHome;
    case ui_key::kEnd: return ListAction::kEnd;
    case ui_key::kF2:
    case ui_key::kEnter: return ListAction::kVerbose;
    case ui_key::kF3: return ListAction::kExport;
    case ui_key::kF4: return ListAction::kDelete;
    case ui_key::kF10:
    case ui_key::kEsc: return ListAction::kClose;
    default: return ListAction::kNone;
  }
}

// The next key of the list; no value after 30 seconds without one. Ctrl-PgUp and
// Ctrl-PgDn are read here, as the dialogs' key set has no code for them.
std::optional<ListAction> ReadAction(Screen& screen) {
  if (!WaitForKey(screen, ClockMilliseconds(screen.clock()) + kDialogTimeoutMs))
    return std::nullopt;
  KeyEvent event = screen.keyboard().ReadKey();
  // Alt-Z is taken out before the key is translated. The cursor is hidden again since the hook may
  // have shown it, and kNone makes Run draw the list afresh.
  if (IsAltZ(event)) {
    if (screen.hooks().alt_z) screen.hooks().alt_z(screen.shell_kind());
    HideCursor(screen);
    return ListAction::kNone;
  }
  // A character of 0 or 0xE0 marks an extended key; without this test an ordinary key with the
  // same scan code could be taken for one.
  if (event.character == 0 || event.character == 0xE0) {
    if (event.scan == scan::kCtrlPgUp) return ListAction::kFirstPage;
    if (event.scan == scan::kCtrlPgDn) return ListAction::kLastPage;
  }
  std::optional<UiKey> key = UiKeyOf(event);
  // A key without a meaning gives kNone and not an empty result, as the empty result stands for
  // the time-out and closes the list.
  return key ? ActionOf(*key) : ListAction::kNone;
}

// Works on a file that the caller has opened and keeps alive, as file_ is only a reference; path_
// is kept because Delete needs the name.
class HistoryViewer {
 public:
  HistoryViewer(ManagerContext& context, HistoryKind kind, HistoryFile& file, std::string path)
      : context_(context),
        screen_(context.screen),
        texts_(TextsOf(kind)),
        file_(file),
        path_(std::move(path)) {}

  void Run() {
    int64_t entries = file_.entries();
    // first_ comes before cursor_, as Visible depends on it. With 50 entries they become 29 and
    // 20, which puts the bar on entry 49, the newest; with 5 entries they are 0 and 4.
    first_ = std::max<int64_t>(0, entries - kPageLines);
    cursor_ = std::max(0, Visible() - 1);
    OpenWindow(screen_, kListWindow, Colour(screen_, slot::kWindowFrames));
    bool open = Draw();
    while (open) {
      std::optional<ListAction> action = ReadAction(screen_);
      if (!action || *action == ListAction::kClose) break;
      if (*action == ListAction::kVerbose) {
        open = ShowDetail();
      } else if (*action == ListAction::kExport) {
        Export();
      } else if (*action == ListAction::kDelete) {
        // Delete returns true when the viewer has to end, the opposite of what open means.
        open = !Delete();
      } else {
        Move(*action);
      }
      // The order matters: once open is false Draw is skipped, as after a deletion there is no
      // open file to read from.
      open = open && Draw();
    }
    CloseWindow(screen_);
  }

 private:
  int Visible() const {
    // The number of lines in use from first_ on: 21 on a full page, fewer in a short history, 0 in
    // an empty one.
    return static_cast<int>(std::clamp<int64_t>(file_.entries() - first_, 0, kPageLines));
  }

  void Move(ListAction action) {
    // The highest first_ that still fills the page: 29 for 50 entries, 0 for 21 or fewer.
    int64_t last_first = std::max<int64_t>(0, file_.entries() - kPageLines);
    switch (action) {
      case ListAction::kUp:
        // The bar moves inside the page first; only at the edge does the list scroll by one entry,
        // with the bar staying on its line.
        if (cursor_ > 0)
          --cursor_;
        else if (first_ > 0)
          --first_;
        break;
      case ListAction::kDown:
        if (cursor_ < Visible() - 1)
          ++cursor_;
        else if (first_ < last_first)
          ++first_;
        break;
      case ListAction::kPageUp:
        first_ = std::max<int64_t>(0, first_ - kPageLines);
        cursor_ = 0;
        break;
      case ListAction::kPageDown:
        // From first_ 21 of 50 entries a page down stops at 29 instead of 42. The bar is placed
        // afterwards, as Visible works with the new first_.
        first_ = std::min(first_ + kPageLines, last_first);
        cursor_ = Visible() - 1;
        break;
      case ListAction::kHome: cursor_ = 0; break;
      case ListAction::kEnd: cursor_ = Visible() - 1; break;
      case ListAction::kFirstPage:
        first_ = 0;
        cursor_ = 0;
        break;
      case ListAction::kLastPage:
        first_ = last_first;
        cursor_ = Visible() - 1;
        break;
      default: break;
    }
    // In an empty history Visible() - 1 is -1, which must not stay as the cursor line.
    cursor_ = std::max(0, cursor_);
  }

  // The heading, the visible entries and the help line; false when an entry cannot be
  // read.
  bool Draw() {
    WriteAt(screen_, 1, 1, Colour(screen_, slot::kHeader), PadRight(kListHeading, 80));
    for (int line = 0; line < kPageLines; ++line) {
      // Lines without an entry are written as blanks, which clears whatever an earlier draw left
      // there.
      std::string text(kLineWidth, ' ');
      if (line < Visible()) {
        std::optional<HistoryEntry> entry = file_.Entry(first_ + line);
        if (!entry) return false;
        text = ListLine(*entry);
      }
      int palette_slot =
          line == cursor_ && line < Visible() ? slot::kWindowSelect : slot::kWindowText;
      WriteAt(screen_, kLineColumn, kFirstListRow + line, Colour(screen_, palette_slot), text);
    }
    std::string history = std::string(texts_.upper) + " mail history";
    HelpLine(screen_, "~F2~-Verbose  ~F3~-Export  ~F4~-Delete  ~F10~-Exit  " +
                          PadRight(history, kEntriesTextColumn - kHelpNameColumn) + "entries");
    // Comes after HelpLine, as the count is written into the line that call has just drawn.
    HelpLineCount(screen_, file_.entries(), kEntriesTextColumn);
    return true;
  }

  bool ShowDetail() {
    // Nothing to show is no failure: true keeps the list open, while false after a failed read
    // closes it.
    if (Visible() == 0) return true;
    int64_t index = first_ + cursor_;
    std::optional<HistoryEntry> entry = file_.Entry(index);
    if (!entry) return false;
    const HistoryEntry& e = *entry;
    OpenWindow(screen_, {1, 17, 80, 25}, Colour(screen_, slot::kWindowFrames));
    WriteTitle(screen_, 70, 17, " Verbose ");
    // People count from 1, so entry 0 is shown as [1].
    WriteText(screen_, 3, 19, "[" + std::to_string(index + 1) + "]");
    WriteText(screen_, 10, 19, DayMonth(e) + "." + TwoDigits(e.year % 100) + " " + HourMinute(e));
    WriteText(
        screen_, 29, 19,
        "Sent " + Separated(e.bytes_sent) + "b.  Received " + Separated(e.bytes_received) + "b.");
    WriteText(screen_, 3, 21, SystemLine(e));
    WriteText(screen_, 3, 23,
              "Task " + std::to_string(e.task) + ", session cost " + std::to_string(e.cost) + " (" +
                  std::to_string(e.session_seconds / 60) + "." +
                  std::to_string(e.session_seconds % 60) + ")");
    // The key that closes the window is read here and its value dropped, so it does not also act
    // on the list.
    ReadUiKeyUntil(screen_, ClockMilliseconds(screen_.clock()) + kDialogTimeoutMs);
    CloseWindow(screen_);
    return true;
  }

  // The whole history as the text report; no value when an entry cannot be read.
  std::optional<std::string> Report() {
    LocalTime now = context_.clock.Now();
    std::string out;
    auto line = [&out](std::string_view text) {
      out += text;
      out += "\r\n";
    };
    std::string dashes = " " + std::string(78, '-');
    line(std::string(texts_.upper) + " mail history.");
    line("");
    line("Report created " + std::to_string(now.day) + kDateSeparator + TwoDigits(now.month) +
         kDateSeparator + TwoDigits(now.year % 100) + ", " + std::to_string(now.hour) +
         kTimeSeparator + TwoDigits(now.minute));
    line("");
    line(kReportHeading);
    line(dashes);
    // The totals have 64 bits, as the sum of many 32-bit byte counts can pass the range of a
    // single one.
    int64_t sent = 0;
    int64_t received = 0;
    for (int64_t index = 0; index < file_.entries(); ++index) {
      std::optional<HistoryEntry> entry = file_.Entry(index);
      // One unreadable entry gives up the whole report, so no list with gaps and wrong totals is
      // written.
      if (!entry) return std::nullopt;
      line(ReportLine(*entry));
      // A negative count, which its line shows as a dash, adds nothing to the total.
      sent += std::max(0, entry->bytes_sent);
      received += std::max(0, entry->bytes_received);
    }
    line(dashes);
    line("");
    line("                                  Totals:               Sent " +
         PadLeft(Separated(sent), 14));
    line("");
    line("                                                         Rcvd " +
         PadLeft(Separated(received), 14));
    return out;
  }

  void Export() {
    OpenWindow(screen_, {1, 12, 80, 20}, Colour(screen_, slot::kWindowFrames));
    WriteText(screen_, 3, 14, "Export to file/device.");
    WriteText(screen_, 3, 16, "Filename: ");
    std::string name;
    UiKey key = EditLine(screen_, 13, 16, 66, FieldType::kPath, name);
    HideCursor(screen_);
    name = std::string(TrimBlanks(name));
    // CloseWindow returns nothing, so returning its call closes the window and leaves the method
    // in one step.
    if (key != ui_key::kEnter || name.empty()) return CloseWindow(screen_);
    Target target = TargetOf(name);
    bool append = false;
    if (target == Target::kFile) {
      WriteText(screen_, 3, 18, "File exists. Overwrite (y,n,Esc) or Append (a)?");
      char answer = AskLetter(screen_, 51, 18, "YNA");
      if (answer == 'N') return CloseWindow(screen_);
      // Only an existing file can be appended to, as the question is not asked for a new file or a
      // device.
      append = answer == 'A';
    }
    // The report is built after the questions, so a cancelled export does not read through the
    // history.
    std::optional<std::string> report = Report();
    // Without a complete report WriteReport is not called, and the target keeps its old content.
    bool written = report && WriteReport(name, *report, append, target);
    CloseWindow(screen_);
    if (report && !written) ShowProblem(screen_, "Unable to write '" + HostPath(name) + "'");
  }

  // True when the file was removed: the viewer then closes.
  bool Delete() {
    OpenWindow(screen_, {6, 12, 73, 16}, Colour(screen_, slot::kWindowFrames));
    WriteTitle(screen_, 50, 12, " " + std::string(texts_.upper) + " mail history ");
    WriteText(screen_, 8, 14, "This will remove the current history file. Continue (y,n,Esc)?");
    if (AskLetter(screen_, 71, 14, "YN") != 'Y') {
      CloseWindow(screen_);
      return false;
    }
    // Our own handle is given up first, so that it cannot stand in the way of the removal. From
    // here on no entry can be read, so both outcomes below return true and end the viewer.
    file_.Close();
    DeleteSemaphore(context_.log, path_);
    // The result is judged by the file itself: a size of 0 or more means that it still exists.
    if (FileSize(path_) >= 0) {
      CloseWindow(screen_);
      ShowProblem(screen_, "Unable to delete '" + HostPath(path_) + "'");
      return true;
    }
    OpenWindow(screen_, {28, 12, 51, 16}, Colour(screen_, slot::kWindowFrames));
    WriteText(screen_, 30, 14, "History data removed");
    context_.clock.Sleep(kRemovedMs);
    // Two windows are open here, the message and the question beneath it, and each needs its own
    // close.
    CloseWindow(screen_);
    CloseWindow(screen_);
    return true;
  }

  ManagerContext& context_;
  Screen& screen_;
  HistoryTexts texts_;
  HistoryFile& file_;
  std::string path_;
  // Stays between 0 and the last full page's first entry, the bound that Move works out as
  // last_first.
  int64_t first_ = 0;  // the entry on the first line
  int cursor_ = 0;     // the line of the current entry
};

}  // namespace

void ShowMailHistory(ManagerContext& context, HistoryKind kind, const std::string& directory) {
  Screen& screen = context.screen;
  // A refused password returns before the screen is saved, so there is nothing to restore on that
  // path.
  if (!ProtectionPassed(context, cfg::kProtectUtilities)) return;
  SaveScreen(screen, 1);
  HideCursor(screen);
  std::string dir = AsDirectory(directory);
  std::optional<int> task = 0;
  // With the shh switch set, the outbound history skips the question and keeps task 0, the default
  // file.
  if (kind == HistoryKind::kInbound || !context.state.switches.shh) {
    task = AskTask(screen, TextsOf(kind).title);
  }
  // Tests whether a task was chosen, not its number: task 0 passes, and only a cancelled question
  // skips the viewer.
  if (task) {
    std::string name = HistoryFileName(kind, *task);
    std::optional<HistoryFile> file = OpenWithNotice(screen, dir + name, kind);
    if (file) {
      // The viewer borrows the open file, which therefore has to live in this function until Run
      // returns.
      HistoryViewer(context, kind, *file, dir + name).Run();
      file->Close();
    } else {
      ReportMissing(context, dir, name);
    }
  }
  RestoreScreen(screen, 1);
}

void ConnectMailHistory(ManagerContext& context) {
  // The mailer directory is looked up when the hook runs, so a change made to it after connecting
  // is respected.
  context.hooks.inbound_activity = [&context] {
    ShowInboundHistory(context, context.state.dirs.mailer);
  };
  context.hooks.outbound_activity = [&context] {
    ShowOutboundHistory(context, context.state.dirs.mailer);
  };
}

}  // namespace zpm
