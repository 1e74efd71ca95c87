#include "setup/screens/program_entry_editor.h"

#include "foundation/records/external_program.h"
#include "foundation/ui_keys.h"
#include "platform/dos_path.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/drive_selector.h"
#include "setup/screens/item_builders.h"

namespace zpm {
namespace {

namespace pf = program_field;

constexpr int32_t kLargestDiskspace = 999999;

void EditCreateSemaphore(ScreenRun& run) {
  std::string name = run.record.Get(pf::kCreateSemaphore);
  if (name.empty()) name = ProposedSemaphore(run.record.Get(pf::kProgramFile));
  UiKey key = EditText(run.screen(), run.def.value_column, run.row(), 12,
                       FieldType::kFileNameAsTyped, name);
  if (key == ui_key::kEnter) run.record.Set(pf::kCreateSemaphore, name);
}

// The program's own drive is the natural one to check; only a program named with its
// drive ("D:\UTIL\TOSS.EXE") tells which drive that is.
void SelectProgramDrive(FieldRecord& program) {
  const std::string file = program.Get(pf::kProgramFile);
  if (file.size() < 2 || file[1] != ':' || !CheckDriveLetters(program).empty()) return;
  MarkCheckDrive(program, UpperAscii(file[0]));
}

void EditMinimumDiskspace(ScreenRun& run) {
  int32_t value = run.record.Get(pf::kMinimumDiskspace);
  UiKey key = EditLong(run.screen(), run.def.value_column, run.row(), 6, value);
  if (key == ui_key::kEsc) return;
  run.record.Set(pf::kMinimumDiskspace, value);
  if (value != 0) SelectProgramDrive(run.record);
}

void Normalise(FieldRecord& program) {
  if (program.Get(pf::kMinimumDiskspace) > kLargestDiskspace) program.Set(pf::kMinimumDiskspace, 0);
}

ScreenItem Own(ScreenItem item, void (*action)(ScreenRun&)) {
  item.action = action;
  return item;
}

}  // namespace

std::string ProposedSemaphore(std::string_view program_file) {
  std::string name = SplitPath(program_file).name;
  const size_t dot = name.find('.');
  if (dot != std::string::npos) name.resize(dot);
  return UpperAscii(name) + ".SEM";
}

ScreenDef ProgramEntryScreen(std::string_view label) {
  ScreenDef def{WindowFrame{Rect{4, 8, 76, 20}, std::string(label)}, 6, 25, 10, "4.4.6"};
  ScreenItem memory =
      NumberItem(2, "\xC3Memory", "Memory requirements (~0~-Never swap, ~640~-Swap always)",
                 ItemKind::kWord, pf::kMemory, 3, 640);
  memory.shown = NumberOr(pf::kMemory, 0, "No swapping", " kB");
  ScreenItem diskspace =
      Own(NumberItem(7, "Minimum diskspace", "Minimum available diskspace to execute program",
                     ItemKind::kLong, pf::kMinimumDiskspace, 6, 0),
          EditMinimumDiskspace);
  diskspace.shown = NumberOr(pf::kMinimumDiskspace, 0, "Disabled", " kB");
  ScreenItem drives = ActionItem(8,
                                 "\xC0"
                                 "Check drives",
                                 "Check available diskspace from these drives",
                                 [](ScreenRun& run) { SelectDrives(run.session, run.record); });
  drives.editable = [](const FieldRecord& p) { return p.Get(pf::kMinimumDiskspace) != 0; };
  drives.shown = [](const FieldRecord& p) {
    std::string letters = CheckDriveLetters(p);
    return letters.empty() || p.Get(pf::kMinimumDiskspace) == 0 ? std::string("Disabled") : letters;
  };
  def.items = {
      TextItem(0, "Program file", "Program file name. It must be found in the DOS path",
               pf::kProgramFile, 50),
      TextItem(1, "\xC3Switches", "Optional command line parameters", pf::kSwitches, 50),
      memory,
      ToggleItem(3, "\xC0New task", "Open a new task if running under a multitasker", pf::kNewTask),
      ToggleItem(4, "Disable rescan", "Disable rescan before executing program",
                 pf::kDisableRescan),
      ToggleItem(5, "Freeze ZenoPost", "Freeze all ZenoPost tasks before executing program",
                 pf::kFreezeZenoPost),
      Own(TextItem(6, "Create semaphore", "Create semaphore before executing program",
                   pf::kCreateSemaphore, 12, FieldType::kFileNameAsTyped),
          EditCreateSemaphore),
      diskspace,
      drives,
  };
  def.normalise = Normalise;
  return def;
}

void EditProgramEntry(SetupSession& session, ProgramSlot slot, std::string_view label,
                      const WindowFrame& parent) {
  ExternalProgram program = session.config.Get(slot);
  RunConfigScreen(session, ProgramEntryScreen(label), program, parent);
  session.config.Set(slot, program);
}

}  // namespace zpm
