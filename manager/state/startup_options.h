// The task manager's switches: option keywords from ZPMGROPT and the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zpm {

struct StartupSwitches {
  bool shh = false;  // share OUTBOUND.HIS for all tasks
  bool noshare = false;
  bool novideo = false;
  bool noshadow = false;
  bool nomuld = false;     // do not announce the multitasker
  bool sdebug = false;     // semaphore debugging
  bool debug = false;      // general debugging
  bool indicator = false;  // turning activity indicator on every node line
  bool show_usage = false;
  std::string lock_password;  // upper case, at most 15 characters; empty: no lock
  std::string config_file;    // empty: the manager directory's SETUP.MGR
};

// Applies the keywords of an option string (ZPMGROPT): a keyword counts only where it
// stands as a word of its own, separated by blanks or commas.
void ApplyOptionString(std::string_view options, StartupSwitches& switches);

// Applies the command-line parameters. More than ten parameters are all ignored.
void ApplyCommandLine(const std::vector<std::string>& parameters, StartupSwitches& switches);

// The usage text, one entry per line: the DOS program's, with the name it has here
// and the options every program of the suite answers.
const std::vector<std::string>& UsageLines();

}  // namespace zpm
