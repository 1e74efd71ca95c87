/*
 * Edits one event record in a window and writes it back to its place in the event file. The screen
 * items read and change a working copy, while an untouched original serves for comparison. When
 * the user leaves or the time runs out, the leave callback in Run compares the two, asks about
 * saving and decides whether the window closes and a record is handed out. EditEvent then resets
 * the last-started time, writes the record and reports the outcome.
 */
#include "setup/events/event_edit_window.h"

#include <algorithm>
#include <vector>

#include "foundation/ui/field_editor.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/ui_keys.h"
#include "platform/files/dos_path.h"
#include "setup/events/event_file.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/item_builders.h"
#include "setup/session/help_sections.h"
#include "setup/session/save_question.h"

namespace zpm {

namespace {
namespace ef = event_field;
const Rect kEditFrame{2, 7, 79, 17};
constexpr int kLabelColumn = 4;
constexpr int kValueColumn = 17;
constexpr int kFirstRow = 9;
constexpr int kFilenameWidth = 61;
constexpr uint8_t kLowestErrorlevel = 31;

// The hour and minute bytes of one clock value, paired so that the same display and edit code
// serves both the start time and the length.
struct TimeFields {
  ByteField hours;
  ByteField minutes;
};
constexpr TimeFields kStart{ef::kStartHour, ef::kStartMinute};
constexpr TimeFields kLength{ef::kLengthHours, ef::kLengthMinutes};

// The bytes the change test looks at: everything but the deletion mark, the flags
// and the last-started time.
bool SameSettings(const EventRecord& a, const EventRecord& b) {
  // Compares the bytes from "from" up to but not including "to", so each call passes the offset
  // just behind its last byte.
  auto same = [&](size_t from, size_t to) {
    return std::equal(a.raw().begin() + from, a.raw().begin() + to, b.raw().begin() + from);
  };
  // These ranges rest on the field order in the record: whatever lies between the tag and the
  // errorlevel is compared too, and the filename range ends where the position field begins.
  return same(ef::kTag.offset, ef::kErrorlevel.offset + 1) &&
         same(ef::kDelay.offset, ef::kDelay.offset + 2) &&
         same(ef::kFilename.offset, ef::kPosition.offset);
}

// Holds the session, both copies of the record and the screen definition. The callbacks in the
// definition capture this, so the object must stay in place while the screen runs.
class EventEditor {
 public:
  EventEditor(SetupSession& session, EventRecord record, bool is_new)
      : session_(session),
        original_(record),
        record_(std::move(record)),
        def_{WindowFrame{kEditFrame, is_new ? "New" : "Edit"}, kLabelColumn, kValueColumn,
             kFirstRow, help_section::kEventManager} {
    // One column more than the filename field: from column 17 the value reaches column 78, just
    // inside the frame's right edge at 79.
    def_.value_width = kFilenameWidth + 1;
    def_.items = Items();
  }

  // The record to save, or none.
  std::optional<EventRecord> Run(const WindowFrame& list, bool& changed);

 private:
  std::vector<ScreenItem> Items();
  void EditTag(int row);
  void EditClock(int row, TimeFields fields, bool at_least_a_minute);
  void EditErrorlevel(int row);
  void EditDelay(int row);
  void EditFilename(int row);
  std::string Clock(TimeFields fields) const {
    return ClockText(record_.Get(fields.hours), record_.Get(fields.minutes));
  }

  SetupSession& session_;
  // Must stay declared before record_: members are initialised in declaration order, and the
  // constructor copies its argument here before moving it into record_.
  const EventRecord original_;
  EventRecord record_;
  ScreenDef def_;
};

void EventEditor::EditTag(int row) {
  std::string text(1, record_.tag());
  // A tag byte of 0 means no tag and is edited as an empty field, not as a NUL character.
  if (text[0] == 0) text.clear();
  EditText(session_.screen, kValueColumn, row, 1, FieldType::kUpperText, text);
  char tag = text.empty() ? 0 : UpperAscii(text[0]);
  // An "@" record stays the default event: a schedule without one stops the task
  // manager at its next start.
  if (original_.tag() == '@') return;
  // Other input, an emptied field included, leaves the tag as it was. "@" is not accepted either,
  // so an ordinary event cannot be turned into the default event.
  if (tag == 'E' || tag == 'S' || tag == 'X') record_.Set(ef::kTag, static_cast<uint8_t>(tag));
}

// Edits an hour and minute pair as one text. Both bytes change together, and only when the edit
// ends with Enter.
void EventEditor::EditClock(int row, TimeFields fields, bool at_least_a_minute) {
  std::string text = Clock(fields);
  if (EditTime(session_.screen, kValueColumn, row, text) != ui_key::kEnter) return;
  // The digits are taken from fixed positions with a separator at index 2: "07:45" gives 7 and 45.
  int hours = std::stoi(text.substr(0, 2)), minutes = std::stoi(text.substr(3, 2));
  // Only the length asks for this: 00:00 is a valid start time, but an event of no length becomes
  // one of a minute.
  if (at_least_a_minute && hours == 0 && minutes == 0) minutes = 1;
  record_.Set(fields.hours, static_cast<uint8_t>(hours));
  record_.Set(fields.minutes, static_cast<uint8_t>(minutes));
}

void EventEditor::EditErrorlevel(int row) {
  uint8_t level = record_.Get(ef::kErrorlevel);
  if (EditByte(session_.screen, kValueColumn, row, 3, level, 255) != ui_key::kEnter) return;
  // Lower entries are raised, not refused: 5 is stored as 31. Pressing Enter on an unchanged lower
  // value raises it as well.
  record_.Set(ef::kErrorlevel, std::max(level, kLowestErrorlevel));
}

void EventEditor::EditDelay(int row) {
  uint16_t delay = record_.Get(ef::kDelay);
  // The limit is the largest value the two-byte field can hold.
  EditWord(session_.screen, kValueColumn, row, 5, delay, 65535);
  record_.Set(ef::kDelay, delay);
}

void EventEditor::EditFilename(int row) {
  std::string text = record_.Get(ef::kFilename);
  EditText(session_.screen, kValueColumn, row, kFilenameWidth, FieldType::kText, text);
  record_.Set(ef::kFilename, text);
}

// Builds the items in row order. Their texts and edits go straight to record_, which is why the
// FieldRecord argument of the callbacks is ignored.
std::vector<ScreenItem> EventEditor::Items() {
  auto own = [this](int row, std::string_view label, std::string_view help,
                    std::function<std::string()> shown, void (EventEditor::*edit)(int row)) {
    // shown and edit are captured by value because they are parameters of own, gone by the time
    // the screen calls the item.
    return OwnItem(
        row, label, help, [shown](const FieldRecord&) { return shown(); },
        [this, edit](ScreenRun& run) { (this->*edit)(run.row()); });
  };
  ScreenItem days = ActionItem(1, "Days", "Days to execute the event on", [this](ScreenRun&) {
    // SelectDays returns the old byte when its window is cancelled, so the result can be stored
    // without a check.
    record_.Set(ef::kDays, SelectDays(session_, record_.Get(ef::kDays)));
  });
  days.shown = [this](const FieldRecord&) { return DaysText(record_.Get(ef::kDays)); };
  ScreenItem start = OwnItem(
      2, "Start time", "Starting time of the event",
      [this](const FieldRecord&) { return Clock(kStart); },
      [this](ScreenRun& run) { EditClock(run.row(), kStart, false); });
  ScreenItem length = OwnItem(
      3, "Length", "Length of the event", [this](const FieldRecord&) { return Clock(kLength); },
      [this](ScreenRun& run) { EditClock(run.row(), kLength, true); });
  ScreenItem delay = own(
      5, "Delay", "Execute filename every xxx seconds (available only in the @-event)",
      [this] { return std::to_string(record_.Get(ef::kDelay)); }, &EventEditor::EditDelay);
  // Whether this item can be reached is settled when the window opens, since EditTag neither gives
  // nor takes away "@".
  delay.available = [this](const FieldRecord&) { return record_.tag() == '@'; };
  return {
      own(
          0, "Tag", "X=eXternal (errorlevel required), E=Execute or S=Script (filename required)",
          [this] { return record_.tag() ? std::string(1, record_.tag()) : std::string(); },
          &EventEditor::EditTag),
      days,
      start,
      length,
      own(
          4, "Errorlevel", "Errorlevel to exit with eXternal events",
          [this] { return std::to_string(record_.Get(ef::kErrorlevel)); },
          &EventEditor::EditErrorlevel),
      delay,
      own(
          6, "Filename", "Full path to the filename to execute with Execute and Script events",
          [this] { return record_.Get(ef::kFilename); }, &EventEditor::EditFilename),
  };
}

std::optional<EventRecord> EventEditor::Run(const WindowFrame& list, bool& changed) {
  std::optional<EventRecord> to_save;
  changed = false;
  // The callback captures the locals of Run by reference and stays in def_ afterwards, so it may
  // be called only while RunConfigScreen below is running.
  def_.may_leave = [&](ScreenRun& run, bool timed_out) {
    // The comparison is by value: a setting changed and then typed back to what it was raises no
    // question.
    if (SameSettings(original_, record_)) return true;
    changed = true;
    SaveAnswer answer = AskSaveChanges(session_);
    // A record without a known tag ends the event list and the scheduler skips it:
    // saved, it would hide itself and every event added after it.
    if (answer == SaveAnswer::kYes && !IsKnownEventTag(record_.tag())) {
      if (timed_out) return true;  // nothing that could be saved: the new record goes again
      ShowMessageBox(session_.screen, Rect{27, 9, 53, 13}, 29, "Tag required: X, E or S",
                     "Press any key to continue", 10000);
      // Treated like Esc at the question, so the branch below restores the help line and keeps the
      // window open for a tag to be entered.
      answer = SaveAnswer::kBack;
    }
    if (answer == SaveAnswer::kBack) {
      run.ShowHelp();
      return false;
    }
    // Only a record with a known tag gets this far with kYes; after N to_save stays empty.
    if (answer == SaveAnswer::kYes) to_save = record_;
    return true;
  };
  RunConfigScreen(session_, def_, record_, list);
  return to_save;
}
}  // namespace

EventEditResult EditEvent(SetupSession& session, const WindowFrame& list,
                          const std::string& file_name, size_t position, EventRecord record,
                          bool is_new) {
  bool changed = false;
  // The temporary editor lives until the end of this statement, so its callbacks remain valid for
  // the whole run of the window.
  std::optional<EventRecord> saved = EventEditor(session, record, is_new).Run(list, changed);
  if (!changed) return EventEditResult::kUnchanged;
  if (!saved) return EventEditResult::kDiscarded;
  // SameSettings ignores this time, so opening an event and leaving it untouched does not reset
  // it; only a save does.
  saved->Set(ef::kLastStarted, 0);
  if (!WriteEventAt(file_name, position, *saved)) {
    ShowMessageBox(session.screen, Rect{20, 9, 60, 13}, 22, "Unable to write the event",
                   "Press any key to continue", 10000);
    // A failed write is reported like a discarded edit, so kSaved is returned only after
    // WriteEventAt has succeeded.
    return EventEditResult::kDiscarded;
  }
  return EventEditResult::kSaved;
}

}  // namespace zpm
