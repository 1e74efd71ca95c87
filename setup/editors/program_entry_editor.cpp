/*
 * Builds and runs the item window in which one ExternalProgram is edited in place: an item's edit
 * writes to the program as soon as it ends, so leaving the window undoes nothing. EditProgramEntry
 * first resets a disk space that is out of range, then ProgramItems turns the layout into items in
 * row order, whose callbacks reach the session, layout and program by reference. Two items depend
 * on others: the drives are available only while a disk space is set, and the semaphore proposal
 * comes from the program file.
 */
#include "setup/editors/program_entry_editor.h"

#include <vector>

#include "foundation/field_editor.h"
#include "foundation/ui_keys.h"
#include "platform/dos_path.h"
#include "setup/screens/drive_selector.h"

namespace zpm {

namespace {
namespace pf = program_field;

constexpr int kTextWidth = 50;
constexpr int kTitleWidth = 35;
constexpr int kSemaphoreWidth = 12;
constexpr uint16_t kMaxMemory = 640;
// The largest number that fits the six-character input field of the disk space.
constexpr int32_t kMaxDiskspace = 999999;

std::string YesNo(bool on) { return on ? "Yes" : "No"; }

// Zero is shown as a word because it switches the feature off: 0 gives zero_text, 512 gives "512
// kB".
std::string KilobytesOr(int64_t value, const char* zero_text) {
  return value == 0 ? std::string(zero_text) : std::to_string(value) + " kB";
}

// Builds the items of one editor; every item edits the program in place.
class ProgramItems {
 public:
  // Keeps references to layout and program, so both must outlive the items that Build returns.
  ProgramItems(SetupSession& session, const ProgramEntryLayout& layout, ExternalProgram& program)
      : session_(session), layout_(layout), program_(program), row_(layout.first_row) {}

  std::vector<EditorItem> Build();

 private:
  void Add(std::string label, std::string help, std::function<std::string()> value,
           std::function<void(int row)> edit, std::function<bool()> available = {});
  void AddText(std::string label, std::string help, StringField field, int width);
  void AddToggle(std::string label, std::string help, ByteFlagField flag);
  void AddMemory();
  void AddSemaphore();
  void AddDiskspace();
  void AddDrives();
  void EditSemaphore(int row);

  SetupSession& session_;
  const ProgramEntryLayout& layout_;
  ExternalProgram& program_;
  // The row the next added item gets.
  int row_;
  std::vector<EditorItem> items_;
};

// Gives the item the next free row and binds that row into its edit callback. The row is used up
// even if the item is unavailable, so the rows below do not shift. With first_row 5 and no title
// item, the program file is on row 5 and the switches on row 6.
void ProgramItems::Add(std::string label, std::string help, std::function<std::string()> value,
                       std::function<void(int row)> edit, std::function<bool()> available) {
  int row = row_++;
  items_.push_back(EditorItem{std::move(label), row, std::move(help), std::move(value),
                              [edit, row] { edit(row); }, std::move(available)});
}

// The value callback reads the program anew at each call, so it shows changes that other items
// made.
void ProgramItems::AddText(std::string label, std::string help, StringField field, int width) {
  Add(
      std::move(label), std::move(help), [this, field] { return program_.Get(field); },
      [this, field, width](int row) {
        std::string text = program_.Get(field);
        // The key that ended the input is not looked at: whatever EditText leaves in text is
        // stored.
        EditText(session_.screen, layout_.value_column, row, width, FieldType::kText, text);
        program_.Set(field, text);
      });
}

void ProgramItems::AddToggle(std::string label, std::string help, ByteFlagField flag) {
  // Enter flips the flag at once; no input field opens.
  Add(
      std::move(label), std::move(help), [this, flag] { return YesNo(program_.Get(flag)); },
      [this, flag](int) { program_.Set(flag, !program_.Get(flag)); });
}

void ProgramItems::AddMemory() {
  Add(
      "\xC3"
      "Memory",
      "Memory requirements (~0~-Never swap, ~640~-Swap always)",
      [this] { return KilobytesOr(program_.Get(pf::kMemory), "No swapping"); },
      [this](int row) {
        uint16_t memory = program_.Get(pf::kMemory);
        EditWord(session_.screen, layout_.value_column, row, 3, memory, kMaxMemory);
        program_.Set(pf::kMemory, memory);
      });
}

// Offers a name when none is set, so that Enter alone accepts it: for D:\UTIL\TOSS.EXE the field
// opens with TOSS.SEM. Without a program file there is nothing to propose and the field opens
// empty.
void ProgramItems::EditSemaphore(int row) {
  std::string old = program_.Get(pf::kCreateSemaphore);
  std::string name = old.empty() ? ProposedSemaphore(program_.Get(pf::kProgramFile)) : old;
  UiKey key =
      EditText(session_.screen, layout_.value_column, row, kSemaphoreWidth, FieldType::kText, name);
  // Esc must go back to the stored name, or a mere proposal would be saved as if it had been
  // typed.
  if (key == ui_key::kEsc) name = old;
  if (layout_.semaphore_extension && !name.empty() && SplitPath(name).ext.empty()) {
    // A name of eight characters just fits with its extension; a longer one is cut to the field
    // width, so MAILTOSS1 becomes MAILTOSS1.SE. An empty name stays empty.
    name = (name + ".SEM").substr(0, kSemaphoreWidth);
  }
  program_.Set(pf::kCreateSemaphore, name);
}

void ProgramItems::AddSemaphore() {
  Add(
      "Create semaphore", "Create semaphore before executing program",
      [this] { return program_.Get(pf::kCreateSemaphore); },
      [this](int row) { EditSemaphore(row); });
}

void ProgramItems::AddDiskspace() {
  Add(
      "Minimum diskspace", "Minimum available diskspace to execute program",
      [this] { return KilobytesOr(program_.Get(pf::kMinimumDiskspace), "Disabled"); },
      [this](int row) {
        int32_t space = program_.Get(pf::kMinimumDiskspace);
        EditLong(session_.screen, layout_.value_column, row, 6, space);
        // A value outside 0 to 999999 turns the check off instead of being clamped to the nearest
        // limit.
        if (space < 0 || space > kMaxDiskspace) space = 0;
        program_.Set(pf::kMinimumDiskspace, space);
        const std::string file = program_.Get(pf::kProgramFile);
        // A disk space needs a drive to check. If none is marked, the drive of the program file is
        // taken: D:\UTIL\TOSS.EXE marks D. Drives already marked are kept, and a path without a
        // drive letter marks none.
        if (space != 0 && CheckDriveLetters(program_).empty() && file.size() >= 2 &&
            file[1] == ':') {
          MarkCheckDrive(program_, UpperAscii(file[0]));
        }
      });
}

void ProgramItems::AddDrives() {
  Add(
      "\xC0"
      "Check drives",
      "Check available diskspace from these drives",
      [this] {
        std::string letters = CheckDriveLetters(program_);
        return letters.empty() ? std::string("Disabled") : letters;
      },
      [this](int) {
        ShowFrameInactive(session_.screen, layout_.window);
        SelectDrives(session_, program_);
        // Tested on each call, so the item comes and goes with the disk space edited one row above
        // it.
        ShowFrameActive(session_.screen, layout_.window);
      },
      [this] { return program_.Get(pf::kMinimumDiskspace) != 0; });
}

// The order of the calls is the order of the rows on the screen. It can be called once per object,
// since the items are moved out and row_ has advanced.
std::vector<EditorItem> ProgramItems::Build() {
  if (layout_.title_item) AddText("Program title", "Program title", pf::kProgramTitle, kTitleWidth);
  AddText("Program file", layout_.program_file_help, pf::kProgramFile, kTextWidth);
  AddText(
      "\xC3"
      "Switches",
      "Optional command line parameters", pf::kSwitches, kTextWidth);
  AddMemory();
  AddToggle(
      "\xC0"
      "New task",
      "Open a new task if running under a multitasker", pf::kNewTask);
  AddToggle("Disable rescan", "Disable rescan before executing program", pf::kDisableRescan);
  AddToggle("Freeze ZenoPost", layout_.freeze_help, pf::kFreezeZenoPost);
  AddSemaphore();
  AddDiskspace();
  AddDrives();
  if (layout_.pause_item) {
    AddToggle("Pause execution",
              "Ask user to press any key before returning to ZenoPost Task Manager",
              pf::kPauseExecution);
  }
  return std::move(items_);
}
}  // namespace

std::string ProposedSemaphore(const std::string& program_file) {
  if (program_file.empty()) return {};
  return UpperAscii(SplitPath(program_file).name) + ".SEM";
}

void EditProgramEntry(SetupSession& session, const ProgramEntryLayout& layout,
                      ExternalProgram& program) {
  int32_t space = program.Get(pf::kMinimumDiskspace);
  // Done before the window opens, so that the values shown and the availability of the drives
  // start from a valid number. It changes the caller's record even if nothing is edited.
  if (space < 0 || space > kMaxDiskspace) program.Set(pf::kMinimumDiskspace, 0);
  ItemWindowLayout window{layout.window,  layout.label_column, layout.value_column,
                          kTextWidth + 1, layout.section,      layout.parent};
  // The callbacks hold a pointer to this object, so it has to live until Run has returned.
  ProgramItems items(session, layout, program);
  ItemWindow(session, window, items.Build()).Run();
}

}  // namespace zpm
