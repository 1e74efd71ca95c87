/*
 * Builds the editing window for one external program from a form that says which optional items
 * and texts it has. Semaphore, disk space and drives replace the runner's editing with functions
 * of their own. The last two depend on each other: a nonzero disk space unlocks the drives item
 * and may mark the program's own drive. A program can be edited in place or fetched from the
 * configuration by slot, edited as a copy and stored again.
 */
#include "setup/screens/program_entry_editor.h"

#include "foundation/records/external_program.h"
#include "foundation/ui/ui_keys.h"
#include "platform/files/dos_path.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/drive_selector.h"
#include "setup/screens/item_builders.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

namespace pf = program_field;

constexpr int kLabelColumn = 6;
constexpr int kValueColumn = 25;
constexpr int kTextWidth = 50;
constexpr int kTitleWidth = 35;
// The length of a DOS 8.3 name: eight characters, the dot and three more.
constexpr int kSemaphoreWidth = 12;
// The largest number that fits the six digits of the disk space field.
constexpr int32_t kLargestDiskspace = 999999;

// Esc (or a field that timed out) keeps the name as it was, also when it was empty.
void EditCreateSemaphore(ScreenRun& run, bool add_extension) {
  std::string name = run.record.Get(pf::kCreateSemaphore);
  // The proposal goes into the local name only, so opening the field and leaving it without Enter
  // stores nothing.
  if (name.empty()) name = ProposedSemaphore(run.record.Get(pf::kProgramFile));
  UiKey key = EditText(run.screen(), run.def.value_column, run.row(), kSemaphoreWidth,
                       FieldType::kFileNameAsTyped, name);
  if (key != ui_key::kEnter) return;
  // "TOSS" becomes "TOSS.SEM". The cut keeps the result within 12 characters, so a ten-character
  // name is left with ".S". A name the user emptied stays empty and gets no extension.
  if (add_extension && !name.empty() && SplitPath(name).ext.empty()) {
    name = (name + ".SEM").substr(0, kSemaphoreWidth);
  }
  run.record.Set(pf::kCreateSemaphore, name);
}

// The program's own drive is the natural one to check; only a program named with its
// drive ("D:\UTIL\TOSS.EXE") tells which drive that is.
void SelectProgramDrive(FieldRecord& program) {
  const std::string file = program.Get(pf::kProgramFile);
  // Drives that are already marked win over the program's own, so a choice made by the user is not
  // changed.
  if (file.size() < 2 || file[1] != ':' || !CheckDriveLetters(program).empty()) return;
  MarkCheckDrive(program, UpperAscii(file[0]));
}

void EditMinimumDiskspace(ScreenRun& run) {
  int32_t value = run.record.Get(pf::kMinimumDiskspace);
  UiKey key = EditLong(run.screen(), run.def.value_column, run.row(), 6, value);
  // Only Esc discards the number; another key that ends the field stores it.
  if (key == ui_key::kEsc) return;
  run.record.Set(pf::kMinimumDiskspace, value);
  // Going back to 0 leaves the marked drives in the record; DrivesItem merely shows them as
  // disabled.
  if (value != 0) SelectProgramDrive(run.record);
}

// Out-of-range values switch the check off instead of being clamped: both -5 and 1000000 become 0.
void Normalise(FieldRecord& program) {
  const int32_t space = program.Get(pf::kMinimumDiskspace);
  if (space < 0 || space > kLargestDiskspace) program.Set(pf::kMinimumDiskspace, 0);
}

// Gives an item its own editing while its label, field and other settings stay as the builder made
// them. It takes a copy, so calls can be nested around a builder.
ScreenItem Own(ScreenItem item, std::function<void(ScreenRun&)> action) {
  item.action = std::move(action);
  return item;
}

ScreenItem MemoryItem(int row) {
  ScreenItem memory =
      NumberItem(row, "\xC3Memory", "Memory requirements (~0~-Never swap, ~640~-Swap always)",
                 ItemKind::kWord, pf::kMemory, 3, 640);
  memory.shown = NumberOr(pf::kMemory, 0, "No swapping", " kB");
  return memory;
}

ScreenItem DiskspaceItem(int row) {
  ScreenItem diskspace =
      Own(NumberItem(row, "Minimum diskspace", "Minimum available diskspace to execute program",
                     ItemKind::kLong, pf::kMinimumDiskspace, 6, 0),
          EditMinimumDiskspace);
  diskspace.shown = NumberOr(pf::kMinimumDiskspace, 0, "Disabled", " kB");
  return diskspace;
}

ScreenItem DrivesItem(int row) {
  // The label is split because a hex escape swallows every hex digit after it: in one literal the
  // C of "Check" would join the escape and make it too large for a char.
  ScreenItem drives = ActionItem(row,
                                 "\xC0"
                                 "Check drives",
                                 "Check available diskspace from these drives",
                                 [](ScreenRun& run) { SelectDrives(run.session, run.record); });
  // Without a minimum there is nothing to compare the drives with, so the item stays locked until
  // disk space is nonzero.
  drives.editable = [](const FieldRecord& p) { return p.Get(pf::kMinimumDiskspace) != 0; };
  drives.shown = [](const FieldRecord& p) {
    std::string letters = CheckDriveLetters(p);
    // Marks can outlive the minimum: with drives marked and disk space 0 this reads "Disabled",
    // and the letters return when a number is typed.
    return letters.empty() || p.Get(pf::kMinimumDiskspace) == 0 ? std::string("Disabled") : letters;
  };
  return drives;
}

}  // namespace

std::string ProposedSemaphore(std::string_view program_file) {
  if (program_file.empty()) return {};
  return UpperAscii(SplitPath(program_file).name) + ".SEM";
}

ProgramEntryForm UtilityEntryForm(std::string_view label) {
  ProgramEntryForm form;
  form.frame = WindowFrame{Rect{4, 8, 76, 20}, std::string(label)};
  form.section = help_section::kExternalUtilities;
  return form;
}

ScreenDef ProgramEntryScreen(const ProgramEntryForm& form) {
  ScreenDef def{form.frame, kLabelColumn, kValueColumn, form.first_row, form.section};
  // Counting rows as items are added leaves no gap when an optional one is absent: "Program file"
  // is row 0 without a title item and row 1 with it.
  int row = 0;
  if (form.title_item) {
    def.items.push_back(
        TextItem(row++, "Program title", "Program title", pf::kProgramTitle, kTitleWidth));
  }
  // A ScreenItem holds its help as a string_view, so the form's help texts must outlive the
  // returned table.
  def.items.push_back(
      TextItem(row++, "Program file", form.program_file_help, pf::kProgramFile, kTextWidth));
  def.items.push_back(TextItem(row++, "\xC3Switches", "Optional command line parameters",
                               pf::kSwitches, kTextWidth));
  def.items.push_back(MemoryItem(row++));
  def.items.push_back(ToggleItem(row++, "\xC0New task",
                                 "Open a new task if running under a multitasker", pf::kNewTask));
  def.items.push_back(ToggleItem(row++, "Disable rescan", "Disable rescan before executing program",
                                 pf::kDisableRescan));
  def.items.push_back(ToggleItem(row++, "Freeze ZenoPost", form.freeze_help, pf::kFreezeZenoPost));
  // Copied so that the action captures a plain bool: it runs after this function has returned,
  // when a reference to form could be dangling.
  const bool extension = form.semaphore_extension;
  def.items.push_back(
      Own(TextItem(row++, "Create semaphore", "Create semaphore before executing program",
                   pf::kCreateSemaphore, kSemaphoreWidth, FieldType::kFileNameAsTyped),
          [extension](ScreenRun& run) { EditCreateSemaphore(run, extension); }));
  def.items.push_back(DiskspaceItem(row++));
  def.items.push_back(DrivesItem(row++));
  if (form.pause_item) {
    def.items.push_back(
        ToggleItem(row++, "Pause execution",
                   "Ask user to press any key before returning to ZenoPost Task Manager",
                   pf::kPauseExecution));
  }
  def.normalise = Normalise;
  return def;
}

void EditProgramEntry(SetupSession& session, const ProgramEntryForm& form, FieldRecord& program,
                      const WindowFrame& parent) {
  RunConfigScreen(session, ProgramEntryScreen(form), program, parent);
}

void EditProgramEntry(SetupSession& session, ProgramSlot slot, std::string_view label,
                      const WindowFrame& parent) {
  // The window edits this copy, and the slot changes only at the Set below, which runs however the
  // window was left.
  ExternalProgram program = session.config.Get(slot);
  EditProgramEntry(session, UtilityEntryForm(label), program, parent);
  session.config.Set(slot, program);
}

}  // namespace zpm
