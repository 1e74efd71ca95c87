// The "Event manager": the scrolling list of EVENT.MGR's events with the keys to
// edit, add, mark for deletion, make inactive and pack.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/event_record.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "platform/terminal/scan_codes.h"
#include "setup/editors/list_help_line.h"
#include "setup/editors/list_window.h"
#include "setup/editors/record_file_pack.h"
#include "setup/events/event_edit_window.h"
#include "setup/events/event_file.h"
#include "setup/session/entry_points.h"
#include "setup/session/go_back_timer.h"
#include "setup/session/help_sections.h"

namespace zpm {

namespace {
namespace ef = event_field;
constexpr char kTitle[] = "Event manager";
constexpr char kHeader[] = "#   Tag  Event type          Days      Start   Length  Exit  Execute";
constexpr char kKeys[] = "~Enter~-Edit  ~Ins~-New  ~Del~-Delete  ~F1~-Inactive ~F2~-Pack";
constexpr int kFirstRow = 4;
constexpr int kLineColumn = 3;
constexpr int kLineWidth = 76;

// The list works on the file, not on its copy in memory: each change is written at once and
// events_ is then read again. This makes selected_ both the index into events_ and the record
// position that Rewrite writes to, so the two must not drift apart. Handle checks that the list is
// not empty before it calls a method that reads events_[selected_].
class EventList {
 public:
  explicit EventList(SetupSession& session)
      : session_(session), file_name_(session.home + "EVENT.MGR") {}

  void Run();

 private:
  Screen& screen() { return session_.screen; }
  WindowFrame Frame() const {
    return WindowFrame{Rect{1, 1, session_.screen.columns(), session_.screen.rows() - 1}, kTitle};
  }
  // The lines run from kFirstRow to the row above the frame's bottom: 25 screen rows give 25 - 2 -
  // 4 + 1 = 20 lines, rows 4 to 23.
  int VisibleLines() const { return session_.screen.rows() - 2 - kFirstRow + 1; }
  void Reload() { events_ = ReadListedEvents(file_name_); }
  void Draw();
  void Move(int step);
  bool Handle(const SetupKey& key);  // false when the list is left
  void Edit(size_t position, bool is_new);
  void Insert();
  void ToggleDeletion();
  void ToggleInactive();
  void Pack();
  void Rewrite(const EventRecord& event) { WriteEventAt(file_name_, selected_, event); }

  SetupSession& session_;
  const std::string file_name_;
  std::vector<EventRecord> events_;
  size_t selected_ = 0;
  // Index of the event on the first visible line; Move keeps selected_ within the lines that
  // follow it.
  size_t top_ = 0;
};

void EventList::Draw() {
  WriteAt(screen(), kLineColumn, 2, 0x07, kHeader);
  FillArea(screen(), Rect{2, 3, screen().columns() - 1, 3}, 0x07, static_cast<char>(0xC4));
  const int lines = VisibleLines();
  for (int i = 0; i < lines; ++i) {
    size_t index = top_ + static_cast<size_t>(i);
    // Lines past the last event are written as blanks, which wipes what a longer list left there.
    std::string text = index < events_.size() ? EventListLine(events_[index], index) : "";
    // The second test keeps the bar away from an empty list, where selected_ is still 0.
    uint8_t attribute = index == selected_ && index < events_.size() ? 0x71 : 0x07;
    WriteAt(screen(), 2, kFirstRow + i, attribute, " " + PadRight(text, kLineWidth) + " ");
  }
  ListHelpLine(screen(), kKeys);
}

void EventList::Move(int step) {
  if (events_.empty()) return;
  const size_t count = events_.size();
  // Wraps at both ends without a negative number: with 5 events, up from 0 gives (0 + 5 + 0 - 1) %
  // 5 = 4, and down from 4 gives (4 + 5 + 2 - 1) % 5 = 0. The cast of step + 1 needs a step of at
  // least -1.
  selected_ = (selected_ + count + static_cast<size_t>(step + 1) - 1) % count;
  const size_t lines = static_cast<size_t>(VisibleLines());
  if (selected_ < top_) top_ = selected_;
  // Scrolls just far enough to make the selection the last visible line: 20 lines and selection 20
  // give top_ 1.
  if (selected_ >= top_ + lines) top_ = selected_ + 1 - lines;
}

void EventList::Edit(size_t position, bool is_new) {
  // Insert comes here before events_ is read again, so the appended position lies past its end and
  // editing starts from a blank record.
  EventRecord record = position < events_.size() ? events_[position] : EventRecord();
  EventEditResult result = EditEvent(session_, Frame(), file_name_, position, record, is_new);
  // A new record left unsaved is taken out again, so no empty record stays behind.
  if (is_new && result != EventEditResult::kSaved) RemoveEventsFrom(file_name_, position);
  Reload();
}

void EventList::Insert() {
  // The record is appended before the edit window opens, because EditEvent saves to an existing
  // position. Edit cuts it off again unless it was saved.
  std::optional<size_t> position = AppendEmptyEvent(file_name_);
  if (!position) return;
  Edit(*position, true);
  // False after an unsaved edit, and also when the new record lies behind one with an unknown tag
  // and so is not listed. The selection then stays where it was.
  if (*position < events_.size()) {
    selected_ = *position;
    // A step of 0 keeps the selection and only scrolls it into view.
    Move(0);
  }
}

void EventList::ToggleDeletion() {
  EventRecord event = events_[selected_];
  bool first_default = FindDefaultEvent(events_) == selected_;
  // The default event that FindDefaultEvent reports cannot be marked, nor can the only event in
  // the list.
  if (first_default || events_.size() < 2) return;
  event.Set(ef::kDeletionMark, event.Get(ef::kDeletionMark) == 0 ? 1 : 0);
  Rewrite(event);
}

void EventList::ToggleInactive() {
  EventRecord event = events_[selected_];
  // A default event cannot be made inactive, whichever "@" record it is.
  if (event.tag() == '@') return;
  event.Set(ef::kInactive, !event.Get(ef::kInactive));
  Rewrite(event);
}

void EventList::Pack() {
  PackRecordFile(file_name_, kEventRecordSize);
  // Packing can shift records to other positions, so the old selection no longer means the same
  // event.
  selected_ = top_ = 0;
}

bool EventList::Handle(const SetupKey& key) {
  const bool any = !events_.empty();
  // F1 marks an event inactive here; the documentation is on Alt-H only.
  if (key.event.extended() && key.event.scan == scan::kAltH) {
    ShowDocumentation(session_, help_section::kEventManager, kKeys);
    return true;
  }
  // Cases that break go on to the reload and the range check below. Cases that return have either
  // changed nothing or, like Edit and Insert, read the file again themselves.
  switch (key.key) {
    case ui_key::kUp: Move(-1); return true;
    case ui_key::kDown: Move(1); return true;
    case ui_key::kEnter:
      if (any) Edit(selected_, false);
      return true;
    case ui_key::kIns: Insert(); return true;
    case ui_key::kDel:
      if (any) ToggleDeletion();
      break;
    case ui_key::kF1:
      if (any) ToggleInactive();
      break;
    case ui_key::kF2: Pack(); break;
    case ui_key::kEsc: return false;
    default: return true;
  }
  Reload();
  // Tests for an empty list first, since size() - 1 would wrap round to a huge index.
  selected_ = std::min(selected_, events_.empty() ? 0 : events_.size() - 1);
  return true;
}

void EventList::Run() {
  // Must come before Reload, so that a new schedule shows its default event and the marks on
  // screen are the reset ones.
  PrepareEventFile(file_name_);
  Reload();
  RunListWindow(session_, ListWindow{std::nullopt, Frame(), "", [this] { Draw(); },
                                     [this](const SetupKey& key) { return Handle(key); }, true});
}
}  // namespace

void ManageEvents(SetupSession& session) { EventList(session).Run(); }

}  // namespace zpm
