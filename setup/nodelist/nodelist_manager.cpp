// The "Nodelist manager": NODELIST.MGR one entry at a time, with the keys to page
// through the entries, edit one, add one and delete one.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "foundation/ui/field_editor.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "setup/editors/list_help_line.h"
#include "setup/editors/list_window.h"
#include "setup/nodelist/nodelist_file.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/item_builders.h"
#include "setup/session/entry_points.h"
#include "setup/session/go_back_timer.h"
#include "setup/session/help_sections.h"
#include "setup/session/save_question.h"

namespace zpm {

namespace {
namespace nf = nodelist_field;
const WindowFrame kWindow{Rect{2, 5, 78, 22}, "Nodelist manager"};
constexpr char kKeys[] = "~Enter~-Edit  ~Ins~-New  ~Del~-Delete";
constexpr int kLabelColumn = 5;
constexpr int kValueColumn = 23;
constexpr int kNameWidth = 8;
// Screen rows of the two names; item rows count from kListRow, so the second name is item row 3
// and the options lines fall on 9 and 12.
constexpr int kListRow = 8, kDiffRow = 11;

// The two names and the reserved option bytes: what the change test compares.
bool SameEntry(const NodelistListEntry& a, const NodelistListEntry& b) {
  return a.Get(nf::kNodelistName) == b.Get(nf::kNodelistName) &&
         a.Get(nf::kNodediffName) == b.Get(nf::kNodediffName) &&
         a.Get(nf::kReserved) == b.Get(nf::kReserved);
}

// Pages through a copy of the file's entries. The file leads: an edit or removal is written there
// and the copy read again. shown_ counts from 1 and must stay within 1..count(), because DrawView
// indexes with it unchecked; count() is at least 1 after Reload, as ReadNodelistEntries gives at
// least the default entry.
class NodelistManager {
 public:
  explicit NodelistManager(SetupSession& session)
      : session_(session), file_name_(session.home + "NODELIST.MGR") {}
  void Run();

 private:
  Screen& screen() { return session_.screen; }
  size_t count() const { return entries_.size(); }
  void Reload() { entries_ = ReadNodelistEntries(file_name_); }
  void DrawView();
  void FrameText(const std::string& text);
  bool Handle(UiKey key);  // false when the manager is left
  void Edit(size_t number);
  ScreenDef EntryScreen() const;

  SetupSession& session_;
  const std::string file_name_;
  std::vector<NodelistListEntry> entries_;
  size_t shown_ = 1;
};

void NodelistManager::FrameText(const std::string& text) {
  ShowFrameActive(screen(), kWindow);
  // Written after the frame, over its top side from column 4; the other way round the frame would
  // cover it.
  WriteAt(screen(), kWindow.rect.left + 2, kWindow.rect.top, screen().palette()[slot::kTitles],
          text);
}

// The entry's window; the option items are shown, never selected.
ScreenDef NodelistManager::EntryScreen() const {
  ScreenDef def{kWindow, kLabelColumn, kValueColumn, kListRow, help_section::kNodelistManager};
  def.value_width = kNameWidth + 1;
  auto name_item = [](int row, std::string_view label, std::string_view help, StringField field) {
    return TextItem(row, label, help, field, kNameWidth, FieldType::kName);
  };
  auto options_item = [](int row, std::string_view label, std::string_view help) {
    ScreenItem item{row, label, help};
    item.shown = [](const FieldRecord&) { return std::string("Default"); };
    item.available = [](const FieldRecord&) { return false; };
    return item;
  };
  def.items = {
      name_item(0, "Nodelist name   ", "Nodelist base filename", nf::kNodelistName),
      options_item(1, "Nodelist options", "Nodelist options"),
      name_item(kDiffRow - kListRow, "Nodediff name   ", "Nodelist difference file base filename",
                nf::kNodediffName),
      options_item(kDiffRow - kListRow + 1, "Nodediff options", "Nodelist difference options")};
  return def;
}

void NodelistManager::DrawView() {
  FrameText(" View " + std::to_string(shown_) + "/" + std::to_string(count()) + " ");
  const NodelistListEntry& entry = entries_[shown_ - 1];
  const ScreenDef def = EntryScreen();
  for (const ScreenItem& item : def.items) {
    const int row = def.first_row + item.row;
    WriteAt(screen(), kLabelColumn - 1, row, 0x07, " " + std::string(item.label) + " ");
    // Padding to 9 columns wipes what the entry shown before left behind: a name of 3 letters gets
    // 6 blanks.
    WriteAt(screen(), kValueColumn, row, 0x03, PadRight(ShownValue(item, entry), kNameWidth + 1));
  }
  ListHelpLine(screen(), kKeys);
}

void NodelistManager::Edit(size_t number) {
  const bool is_new = number > count();
  // A new entry starts from an empty one, so leaving it untouched compares as equal and writes
  // nothing.
  const NodelistListEntry original = is_new ? NodelistListEntry() : entries_[number - 1];
  NodelistListEntry entry = original;
  ScreenDef def = EntryScreen();
  std::string text = is_new
                         ? std::string(" New entry ")
                         : " Edit " + std::to_string(number) + "/" + std::to_string(count()) + " ";
  def.on_frame = [this, text](ScreenRun&) { FrameText(text); };
  // The step refers to locals of this function, which live until RunConfigScreen has returned.
  // entry is the record the screen edits, so the test sees the current values. The timer flag is
  // not used: both ways out put the question.
  def.may_leave = [&](ScreenRun& run, bool) {
    if (SameEntry(original, entry)) return true;
    SaveAnswer answer = AskSaveChanges(session_);
    if (answer == SaveAnswer::kBack) run.ShowHelp();
    if (answer == SaveAnswer::kYes) WriteNodelistEntry(file_name_, number, entry);
    return answer != SaveAnswer::kBack;
  };
  RunConfigScreen(session_, def, entry, std::nullopt);
  Reload();
  // With 3 entries, a saved fourth is shown at once; one that was not saved still has number 4 > 3
  // and leaves shown_ where it was.
  if (number <= count()) shown_ = number;
}

bool NodelistManager::Handle(UiKey key) {
  switch (key) {
    case ui_key::kHome: shown_ = 1; break;
    case ui_key::kEnd: shown_ = count(); break;
    case ui_key::kLeft: shown_ = shown_ > 1 ? shown_ - 1 : count(); break;
    case ui_key::kRight: shown_ = shown_ < count() ? shown_ + 1 : 1; break;
    case ui_key::kEnter:
      if (shown_ > 1) Edit(shown_);
      break;
    case ui_key::kIns: Edit(count() + 1); break;
    case ui_key::kDel:
      if (shown_ > 1 && DeleteNodelistEntry(file_name_, shown_)) {
        Reload();
        shown_ = std::min(shown_, count());
      }
      break;
    case ui_key::kF1: ShowDocumentation(session_, help_section::kNodelistManager, kKeys); break;
    case ui_key::kF3: EditFileFrom(session_, kWindow); break;
    case ui_key::kEsc: return false;
    default: break;
  }
  return true;
}

void NodelistManager::Run() {
  // Comes before the first read, so that an existing file and the copy start with the same first
  // entry.
  FixFirstNodelistEntry(file_name_);
  Reload();
  RunListWindow(session_, ListWindow{std::nullopt, kWindow, "", [this] { DrawView(); },
                                     [this](const SetupKey& key) { return Handle(key.key); }});
}
}  // namespace

void ManageNodelists(SetupSession& session) { NodelistManager(session).Run(); }

}  // namespace zpm
