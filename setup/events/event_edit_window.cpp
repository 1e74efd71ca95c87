#include "setup/events/event_edit_window.h"

#include <algorithm>
#include <vector>

#include "foundation/field_editor.h"
#include "foundation/message_box.h"
#include "platform/dos_path.h"
#include "setup/events/event_file.h"
#include "setup/save_question.h"

namespace zpm {

namespace {
namespace ef = event_field;
const Rect kEditFrame{2, 7, 79, 17};
constexpr int kLabelColumn = 4;
constexpr int kValueColumn = 17;
constexpr int kFirstRow = 9;
constexpr int kFilenameWidth = 61;
constexpr uint8_t kLowestErrorlevel = 31;
constexpr char kSection[] = "4.6";

struct TimeFields {
  ByteField hours;
  ByteField minutes;
};
constexpr TimeFields kStart{ef::kStartHour, ef::kStartMinute};
constexpr TimeFields kLength{ef::kLengthHours, ef::kLengthMinutes};

// The bytes the change test looks at: everything but the deletion mark, the flags
// and the last-started time.
bool SameSettings(const EventRecord& a, const EventRecord& b) {
  auto same = [&](size_t from, size_t to) {
    return std::equal(a.raw().begin() + from, a.raw().begin() + to, b.raw().begin() + from);
  };
  return same(ef::kTag.offset, ef::kErrorlevel.offset + 1) &&
         same(ef::kDelay.offset, ef::kDelay.offset + 2) &&
         same(ef::kFilename.offset, ef::kPosition.offset);
}

class EventEditor {
 public:
  EventEditor(SetupSession& session, const FramedTitle& list, EventRecord record, bool is_new)
      : session_(session),
        original_(record),
        record_(std::move(record)),
        layout_{FramedTitle{kEditFrame, is_new ? "New" : "Edit"},
                kLabelColumn,
                kValueColumn,
                kFilenameWidth + 1,
                kSection,
                list} {}

  // The record to save, or none.
  std::optional<EventRecord> Run(bool& changed);

 private:
  std::vector<EditorItem> Items();
  void EditTag(int row);
  void EditClock(int row, TimeFields fields, bool at_least_a_minute);
  void EditErrorlevel(int row);
  void EditDelay(int row);
  void EditFilename(int row);
  std::string Clock(TimeFields fields) const {
    return ClockText(record_.Get(fields.hours), record_.Get(fields.minutes));
  }

  SetupSession& session_;
  const EventRecord original_;
  EventRecord record_;
  ItemWindowLayout layout_;
};

void EventEditor::EditTag(int row) {
  std::string text(1, record_.tag());
  if (text[0] == 0) text.clear();
  EditText(session_.screen, kValueColumn, row, 1, FieldType::kUpperText, text);
  char tag = text.empty() ? 0 : UpperAscii(text[0]);
  // An "@" record stays the default event: a schedule without one stops the task
  // manager at its next start.
  if (original_.tag() == '@') return;
  if (tag == 'E' || tag == 'S' || tag == 'X') record_.Set(ef::kTag, static_cast<uint8_t>(tag));
}

void EventEditor::EditClock(int row, TimeFields fields, bool at_least_a_minute) {
  std::string text = Clock(fields);
  if (EditTime(session_.screen, kValueColumn, row, text) != ui_key::kEnter) return;
  int hours = std::stoi(text.substr(0, 2)), minutes = std::stoi(text.substr(3, 2));
  if (at_least_a_minute && hours == 0 && minutes == 0) minutes = 1;
  record_.Set(fields.hours, static_cast<uint8_t>(hours));
  record_.Set(fields.minutes, static_cast<uint8_t>(minutes));
}

void EventEditor::EditErrorlevel(int row) {
  uint8_t level = record_.Get(ef::kErrorlevel);
  if (EditByte(session_.screen, kValueColumn, row, 3, level, 255) != ui_key::kEnter) return;
  record_.Set(ef::kErrorlevel, std::max(level, kLowestErrorlevel));
}

void EventEditor::EditDelay(int row) {
  uint16_t delay = record_.Get(ef::kDelay);
  EditWord(session_.screen, kValueColumn, row, 5, delay, 65535);
  record_.Set(ef::kDelay, delay);
}

void EventEditor::EditFilename(int row) {
  std::string text = record_.Get(ef::kFilename);
  EditText(session_.screen, kValueColumn, row, kFilenameWidth, FieldType::kText, text);
  record_.Set(ef::kFilename, text);
}

std::vector<EditorItem> EventEditor::Items() {
  auto row = [](int i) { return kFirstRow + i; };
  return {
      {"Tag", row(0), "X=eXternal (errorlevel required), E=Execute or S=Script (filename required)",
       [this] { return record_.tag() ? std::string(1, record_.tag()) : std::string(); },
       [this, row] { EditTag(row(0)); }},
      {"Days", row(1), "Days to execute the event on",
       [this] { return DaysText(record_.Get(ef::kDays)); },
       [this] {
         record_.Set(ef::kDays, SelectDays(session_, layout_.window, record_.Get(ef::kDays)));
       }},
      {"Start time", row(2), "Starting time of the event", [this] { return Clock(kStart); },
       [this, row] { EditClock(row(2), kStart, false); }},
      {"Length", row(3), "Length of the event", [this] { return Clock(kLength); },
       [this, row] { EditClock(row(3), kLength, true); }},
      {"Errorlevel", row(4), "Errorlevel to exit with eXternal events",
       [this] { return std::to_string(record_.Get(ef::kErrorlevel)); },
       [this, row] { EditErrorlevel(row(4)); }},
      {"Delay", row(5), "Execute filename every xxx seconds (available only in the @-event)",
       [this] { return std::to_string(record_.Get(ef::kDelay)); },
       [this, row] { EditDelay(row(5)); }, [this] { return record_.tag() == '@'; }},
      {"Filename", row(6), "Full path to the filename to execute with Execute and Script events",
       [this] { return record_.Get(ef::kFilename); }, [this, row] { EditFilename(row(6)); }},
  };
}

std::optional<EventRecord> EventEditor::Run(bool& changed) {
  std::optional<EventRecord> to_save;
  changed = false;
  ItemWindow window(session_, layout_, Items());
  window.may_close = [&](bool timed_out) {
    if (SameSettings(original_, record_)) return true;
    changed = true;
    SaveAnswer answer = AskSaveChanges(session_);
    // A record without a known tag ends the event list and the scheduler skips it:
    // saved, it would hide itself and every event added after it.
    if (answer == SaveAnswer::kYes && !IsKnownEventTag(record_.tag())) {
      if (timed_out) return true;  // nothing that could be saved: the new record goes again
      ShowMessageBox(session_.screen, Rect{27, 9, 53, 13}, 29, "Tag required: X, E or S",
                     "Press any key to continue", 10000);
      answer = SaveAnswer::kBack;
    }
    if (answer == SaveAnswer::kBack) {
      window.DrawSelection();
      return false;
    }
    if (answer == SaveAnswer::kYes) to_save = record_;
    return true;
  };
  window.Run();
  return to_save;
}
}  // namespace

EventEditResult EditEvent(SetupSession& session, const FramedTitle& list,
                          const std::string& file_name, size_t position, EventRecord record,
                          bool is_new) {
  bool changed = false;
  std::optional<EventRecord> saved = EventEditor(session, list, record, is_new).Run(changed);
  if (!changed) return EventEditResult::kUnchanged;
  if (!saved) return EventEditResult::kDiscarded;
  saved->Set(ef::kLastStarted, 0);
  if (!WriteEventAt(file_name, position, *saved)) {
    ShowMessageBox(session.screen, Rect{20, 9, 60, 13}, 22, "Unable to write the event",
                   "Press any key to continue", 10000);
    return EventEditResult::kDiscarded;
  }
  return EventEditResult::kSaved;
}

}  // namespace zpm
