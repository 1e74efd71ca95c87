/*
 * Reads the callers' log of the configured BBS into memory and lets the user scroll through it,
 * open a caller's user record or delete the log. ShowCallerHistory checks the BBS type and the
 * protection, saves the screen, loads the whole file through ReadCallerLog and passes the entries
 * to a CallerList. The two record layouts are converted to one CallerEntry form, so the list
 * itself differs between them only in its heading and the calls column. The list works on the
 * entries in memory and touches the file again only to delete it.
 */
#include "manager/history/caller_history.h"

#include <algorithm>

#include "foundation/text/number_texts.h"
#include "foundation/ui/dialog_timeout.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/bbs_files.h"
#include "manager/bbs/bbs_records.h"
#include "manager/history/user_info.h"
#include "manager/screen/protection.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"

namespace zpm {
namespace {

constexpr int kSavedScreenSlot = 1;
constexpr std::string_view kAnyKey = "Press any key to continue";

// The list: a window over rows 2..24 with one entry on each of rows 3..23.
constexpr Rect kListFrame{1, 2, 80, 24};
constexpr int kFirstRow = 3;
constexpr int kPageRows = 21;
// One line less than a page, so a page step keeps one line of the old page in view.
constexpr int kPageStep = 20;
constexpr int kFirstColumn = 2;
constexpr int kLastColumn = 79;
constexpr int kEntriesTextColumn = 73;  // "entries", the count before it

constexpr std::string_view kRaHeading =
    "  Login Logout Line Name                         Location                Calls  ";
constexpr std::string_view kConcordHeading =
    "  Login Logout Line Name                         Location                       ";
constexpr std::string_view kHelp =
    "~F2~-Verbose  ~F4~-Delete  ~F10~-Exit  CALLER history                         entries";

bool IsConcord(const ManagerContext& context) {
  return context.config().Get(cfg::kBbsSoftware) == bbs_software::kConcord;
}

// The directory and the file name are joined as they stand, so dirs.bbs has to end with its
// separator.
std::string CallerLogName(const ManagerContext& context) {
  return context.state.dirs.bbs +
         std::string(IsConcord(context) ? kConcordLastCallFileName : kRaLastCallFileName);
}

// Disabled, ProBoard and PCBoard keep no callers' log we can read: says so and
// gives false.
bool BbsKeepsCallerLog(Screen& screen, uint8_t bbs) {
  if (bbs == bbs_software::kRemoteAccess || bbs == bbs_software::kConcord) return true;
  if (bbs == bbs_software::kPcBoard) {
    ShowMessageBox(screen, Rect{29, 11, 52, 15}, 31, "Feature not finished", kAnyKey, 1000);
  } else {
    ShowMessageBox(screen, Rect{3, 6, 78, 10}, 5,
                   "It is impossible to use this feature if no BBS software has been defined",
                   kAnyKey, 10000);
  }
  return false;
}

// Writes text into a row image of columns 2..79, cut at the row's end.
void Place(std::string& row, int column, std::string_view text) {
  // Screen column 2 is index 0 of the row, so column 21 is index 19; a column past the row is
  // ignored.
  size_t at = static_cast<size_t>(column - kFirstColumn);
  if (at >= row.size()) return;
  row.replace(at, std::min(text.size(), row.size() - at), text.substr(0, row.size() - at));
}

// The texts are cut to their columns before they are placed: a name fills 21 to 48 at most and
// leaves column 49 blank before the location at 50.
std::string EntryRow(const CallerEntry& entry) {
  std::string row(static_cast<size_t>(kLastColumn - kFirstColumn + 1), ' ');
  Place(row, 3, entry.login.substr(0, 5));
  Place(row, 9, entry.logout.substr(0, 5));
  Place(row, 16, PadLeft(entry.line, 3));
  Place(row, 21, entry.name.substr(0, 28));
  Place(row, 50, entry.location.substr(0, 24));
  // Concord entries carry no count, so the columns stay blank there instead of showing a zero.
  if (entry.calls) Place(row, 75, PadLeft(*entry.calls, 4));
  return row;
}

// Keeps cursor_ on an existing entry, or at 0 in an empty list, and top_ so that the cursor's
// entry lies among the 21 rows drawn. Run draws again after each key it handles, so the methods
// that move only change these two numbers.
class CallerList {
 public:
  CallerList(ManagerContext& context, std::vector<CallerEntry> entries)
      : context_(context), screen_(context.screen), entries_(std::move(entries)) {
    // The log runs from oldest to newest, so the list opens on the latest call.
    End();
  }

  // Runs until the list closes.
  void Run() {
    for (;;) {
      Draw();
      // The time limit is worked out anew on each round, so it measures the pause since the last
      // key and not the time the list has been open.
      std::optional<UiKey> key =
          ReadUiKeyUntil(screen_, ClockMilliseconds(screen_.clock()) + kDialogTimeoutMs);
      if (!key || *key == ui_key::kF10 || *key == ui_key::kEsc) return;
      if (!Handle(*key)) return;
    }
  }

 private:
  int count() const { return static_cast<int>(entries_.size()); }

  // False when the key closes the list.
  bool Handle(UiKey key) {
    switch (key) {
      case ui_key::kUp: MoveTo(cursor_ - 1); break;
      case ui_key::kDown: MoveTo(cursor_ + 1); break;
      case ui_key::kPgUp: Page(-kPageStep); break;
      case ui_key::kPgDn: Page(kPageStep); break;
      case ui_key::kHome: MoveTo(0); break;
      case ui_key::kEnd: End(); break;
      case ui_key::kF2:
      case ui_key::kEnter:
        // An empty list has cursor_ 0 but no entry 0, hence the check before indexing.
        if (count() > 0) ShowUserInfo(context_, entries_[static_cast<size_t>(cursor_)].name);
        break;
      // After a confirmed deletion the list closes whether or not the file could be removed; a No
      // returns to it unchanged.
      case ui_key::kF4:
        if (ConfirmDelete()) {
          DeleteLog();
          return false;
        }
        break;
      default: break;
    }
    return true;
  }

  void End() {
    // With 50 entries top_ becomes 29 and cursor_ 49, the last of the 21 rows; with 5 entries they
    // are 0 and 4.
    top_ = std::max(0, count() - kPageRows);
    cursor_ = std::max(0, count() - 1);
  }

  // The cursor to entry, scrolling when it leaves the page.
  void MoveTo(int entry) {
    // A step past either end is ignored, which also covers the empty list, where no entry is
    // valid.
    if (entry < 0 || entry >= count()) return;
    cursor_ = entry;
    if (cursor_ < top_) top_ = cursor_;
    // Scrolls just far enough to make the entry the bottom row: entry 21 with top_ 0 gives top_ 1.
    if (cursor_ >= top_ + kPageRows) top_ = cursor_ - kPageRows + 1;
  }

  void Page(int step) {
    // Without entries the upper bound for the cursor would be -1, below the lower bound, which
    // std::clamp does not allow.
    if (count() == 0) return;
    int last_top = std::max(0, count() - kPageRows);
    // Page and cursor move together and are limited separately. With 50 entries, PgUp from top 29
    // and cursor 49 gives 9 and 29; another gives 0 and 9.
    top_ = std::clamp(top_ + step, 0, last_top);
    cursor_ = std::clamp(cursor_ + step, 0, count() - 1);
    MoveTo(cursor_);
  }

  void Draw() {
    const Palette& palette = screen_.palette();
    std::string heading(IsConcord(context_) ? kConcordHeading : kRaHeading);
    WriteAt(screen_, 1, 1, palette[slot::kHeader], heading);
    // The window is filled again on each draw, so the loop can stop at the last entry without
    // clearing the rows below it.
    DrawFrameAndFill(screen_, kListFrame, palette[slot::kWindowFrames], FrameStyle::kDouble);
    for (int i = 0; i < kPageRows; ++i) {
      int entry = top_ + i;
      if (entry >= count()) break;
      uint8_t attribute = palette[entry == cursor_ ? slot::kWindowSelect : slot::kWindowText];
      WriteAt(screen_, kFirstColumn, kFirstRow + i, attribute,
              EntryRow(entries_[static_cast<size_t>(entry)]));
    }
    HelpLine(screen_, kHelp);
    HelpLineCount(screen_, count(), kEntriesTextColumn);
  }

  // Asks "Continue (y,n,Esc)?"; true for Y. 30 seconds without an answer are a No.
  bool ConfirmDelete() {
    const Palette& palette = screen_.palette();
    OpenWindow(screen_, Rect{6, 12, 73, 16}, palette[slot::kWindowFrames]);
    WriteAt(screen_, 56, 12, palette[slot::kTitles], " CALLER history ");
    WriteAt(screen_, 8, 14, palette[slot::kWindowText],
            "This will remove the current history file. Continue (y,n,Esc)?");
    SetCursorPosition(screen_, 71, 14);
    NormalCursor(screen_);
    // Only a Y counts as consent; N, Esc and the time-out all compare unequal.
    bool yes = ReadAnswerLetter(screen_, "YN", kDialogTimeoutMs) == 'Y';
    if (yes) WriteAt(screen_, 71, 14, palette[slot::kDataEntry], "Y");
    HideCursor(screen_);
    CloseWindow(screen_);
    return yes;
  }

  // The message tells what really happened: removed, or still there.
  void DeleteLog() {
    std::string name = CallerLogName(context_);
    if (!RemoveFile(HostPath(name))) {
      std::string text = "Unable to delete '" + HostPath(name) + "'";
      // The box is four columns wider than its text and at most 80 wide, which is why the text is
      // cut at 76.
      int width = std::min<int>(static_cast<int>(text.size()) + 4, 80);
      ShowMessageBox(screen_, Rect{1, 12, width, 16}, 3, text.substr(0, 76), "", 2000);
      return;
    }
    ShowMessageBox(screen_, Rect{28, 12, 51, 16}, 30, "History data removed", "", 500);
  }

  ManagerContext& context_;
  Screen& screen_;
  std::vector<CallerEntry> entries_;
  int top_ = 0;
  int cursor_ = 0;
};

}  // namespace

CallerEntry RemoteAccessCallerEntry(const FieldRecord& r) {
  namespace f = ra_lastcall_field;
  // The values fill CallerEntry by position, so their order must follow its fields: exchanging
  // login and logout would still compile.
  return CallerEntry{r.Get(f::kLogin),    r.Get(f::kLogout),   r.Get(f::kLine),
                     r.Get(f::kUserName), r.Get(f::kLocation), r.Get(f::kCalls)};
}

CallerEntry ConcordCallerEntry(const FieldRecord& r) {
  namespace f = concord_lastcall_field;
  // The stored times are numbers here and become text now, so that the list can treat both formats
  // alike.
  return CallerEntry{ShortTimeText(static_cast<uint32_t>(r.Get(f::kLogin))),
                     ShortTimeText(static_cast<uint32_t>(r.Get(f::kLogout))),
                     r.Get(f::kLine),
                     r.Get(f::kUserName),
                     r.Get(f::kLocation),
                     std::nullopt};
}

std::optional<std::vector<CallerEntry>> ReadCallerLog(const ManagerContext& context) {
  uint8_t bbs = context.config().Get(cfg::kBbsSoftware);
  // Other BBS types are turned away here too, as this function can be called without the viewer's
  // own check.
  if (bbs != bbs_software::kRemoteAccess && bbs != bbs_software::kConcord) return std::nullopt;
  bool concord = bbs == bbs_software::kConcord;
  std::optional<std::vector<FieldRecord>> records = ReadRecordFile(
      CallerLogName(context), concord ? kConcordLastCallRecordSize : kRaLastCallRecordSize);
  if (!records) return std::nullopt;
  std::vector<CallerEntry> entries;
  entries.reserve(records->size());
  for (const FieldRecord& r : *records) {
    entries.push_back(concord ? ConcordCallerEntry(r) : RemoteAccessCallerEntry(r));
  }
  return entries;
}

void ShowCallerHistory(ManagerContext& context) {
  Screen& screen = context.screen;
  // The BBS check comes before the password question, so nobody is asked for a password only to
  // learn that there is no log.
  if (!BbsKeepsCallerLog(screen, context.config().Get(cfg::kBbsSoftware))) return;
  if (!ProtectionPassed(context, cfg::kProtectUtilities)) return;
  SaveScreen(screen, kSavedScreenSlot);
  HideCursor(screen);
  OpenWindow(screen, Rect{29, 8, 52, 12}, kMessageAttribute);
  WriteAt(screen, 31, 10, kMessageAttribute, "Reading user history");
  std::optional<std::vector<CallerEntry>> entries = ReadCallerLog(context);
  CloseWindow(screen);
  // A log that cannot be opened shows no list, while one without records opens an empty list.
  if (entries) CallerList(context, std::move(*entries)).Run();
  RestoreScreen(screen, kSavedScreenSlot);
  FreeScreen(screen, kSavedScreenSlot);
}

void ConnectCallerHistory(ManagerContext& context) {
  context.hooks.caller_activity = [&context] { ShowCallerHistory(context); };
}

}  // namespace zpm
