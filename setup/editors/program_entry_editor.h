// The editor of one program entry (ExternalProgram): the program a rule executes or
// a function key starts, with its switches, memory, flags, semaphore and the disk
// space check.
#pragma once

#include <optional>
#include <string>

#include "foundation/records/external_program.h"
#include "setup/editors/item_window.h"
#include "setup/setup_session.h"

namespace zpm {

struct ProgramEntryLayout {
  WindowFrame window;
  int label_column = 0;
  int value_column = 0;
  int first_row = 0;
  std::string section;
  std::optional<WindowFrame> parent;
  bool title_item = false;  // "Program title" first (function keys)
  bool pause_item = false;  // "Pause execution" last (function keys)
  std::string program_file_help;
  std::string freeze_help;
  // A Create semaphore typed without an extension gets ".SEM" (rules).
  bool semaphore_extension = false;
};

// Edits the entry in place until the window is left.
void EditProgramEntry(SetupSession& session, const ProgramEntryLayout& layout,
                      ExternalProgram& program);

// What a program entry shows for a Create semaphore left empty: the name part of the
// program file with ".SEM", upper-cased ("D:\UTIL\TOSS.EXE": "TOSS.SEM").
std::string ProposedSemaphore(const std::string& program_file);

}  // namespace zpm
