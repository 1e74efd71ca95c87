// The editor of one ExternalProgram entry: an external utility's, the program a rule
// executes (" Execute external ") and a function key's, all on the screen runner.
#pragma once

#include <string>
#include <string_view>

#include "foundation/config/config_record.h"
#include "setup/screens/screen_item.h"

namespace zpm {

// What sets one kind of program entry apart; the rest of the window is the same.
struct ProgramEntryForm {
  WindowFrame frame;        // the window, titled with the entry's name
  int first_row = 10;       // of the first item
  std::string section;      // of the documentation
  bool title_item = false;  // "Program title" first (function keys)
  bool pause_item = false;  // "Pause execution" last (function keys)
  std::string_view program_file_help = "Program file name. It must be found in the DOS path";
  std::string_view freeze_help = "Freeze all ZenoPost tasks before executing program";
  // A Create semaphore typed without an extension gets ".SEM" (rules).
  bool semaphore_extension = false;
};

// The form of an external utility's entry, titled with its label.
ProgramEntryForm UtilityEntryForm(std::string_view label);

// The editor's table over an ExternalProgram record.
ScreenDef ProgramEntryScreen(const ProgramEntryForm& form);

// Edits the program in place until the window is left; parent is shown inactive
// meanwhile.
void EditProgramEntry(SetupSession& session, const ProgramEntryForm& form, FieldRecord& program,
                      const WindowFrame& parent);
// Edits the utility at slot of the configuration.
void EditProgramEntry(SetupSession& session, ProgramSlot slot, std::string_view label,
                      const WindowFrame& parent);

// "TOSS.SEM" for "D:\UTIL\TOSS.EXE": the proposal for an empty Create semaphore (the
// name part, upper-cased, with ".SEM"); none without a program file.
std::string ProposedSemaphore(std::string_view program_file);

}  // namespace zpm
