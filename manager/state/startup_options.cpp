/*
 * Turns option text and command-line parameters into StartupSwitches. Both entry points convert
 * their input to upper case first, then match it differently: ApplyOptionString looks for whole
 * words, while ApplyCommandLine strips the switch character and has ApplySwitch compare prefixes.
 * Flags are only ever set here, so the two can run one after the other on the same object and add
 * up.
 */
#include "manager/state/startup_options.h"

#include <array>

#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr size_t kMaxParameters = 10;
constexpr size_t kMaxLockPassword = 15;

bool IsWordEdge(char c) { return c == ' ' || c == ','; }

// True when the first occurrence of `keyword` stands as a word of its own.
bool HasKeyword(std::string_view text, std::string_view keyword) {
  // With "SDEBUG" the search for "DEBUG" hits position 1, where the preceding 'S' is no word edge,
  // so the general flag stays off.
  size_t at = text.find(keyword);
  if (at == std::string_view::npos) return false;
  size_t end = at + keyword.size();
  bool starts = at == 0 || IsWordEdge(text[at - 1]);
  bool ends = end == text.size() || IsWordEdge(text[end]);
  return starts && ends;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Only the start of the switch is compared, so text after a flag's name is ignored, and an unknown
// switch changes nothing. The password and file name switches take what follows the colon; a
// repeated one replaces the earlier value.
void ApplySwitch(std::string_view sw, StartupSwitches& s) {
  if (StartsWith(sw, "L:")) {
    // Cuts the password to 15 characters; a bare "L:" yields an empty one, which means no lock.
    s.lock_password = std::string(sw.substr(2, kMaxLockPassword));
  } else if (StartsWith(sw, "LOCK:")) {
    s.lock_password = std::string(sw.substr(5, kMaxLockPassword));
  } else if (StartsWith(sw, "NOSHADOW")) {
    s.noshadow = true;
  } else if (StartsWith(sw, "SHH")) {
    s.shh = true;
  } else if (StartsWith(sw, "NOMULD")) {
    s.nomuld = true;
  } else if (StartsWith(sw, "SDEBUG")) {
    s.sdebug = true;
  } else if (StartsWith(sw, "DEBUG")) {
    s.debug = true;
  } else if (StartsWith(sw, "NOSHARE")) {
    s.noshare = true;
  } else if (StartsWith(sw, "NOVIDEO")) {
    s.novideo = true;
  } else if (StartsWith(sw, "INDICATOR")) {
    s.indicator = true;
  } else if (StartsWith(sw, "C:")) {
    s.config_file = std::string(sw.substr(2));
  } else if (StartsWith(sw, "CONFIG:")) {
    s.config_file = std::string(sw.substr(7));
  } else if (StartsWith(sw, "?") || StartsWith(sw, "HELP") || StartsWith(sw, "HLP")) {
    s.show_usage = true;
  }
}

}  // namespace

void ApplyOptionString(std::string_view options, StartupSwitches& s) {
  std::string text = UpperAscii(options);
  s.shh |= HasKeyword(text, "SHH");
  s.noshare |= HasKeyword(text, "NOSHARE");
  s.novideo |= HasKeyword(text, "NOVIDEO");
  s.noshadow |= HasKeyword(text, "NOSHADOW");
  s.nomuld |= HasKeyword(text, "NOMULD");
  s.sdebug |= HasKeyword(text, "SDEBUG");
  s.debug |= HasKeyword(text, "DEBUG");
  s.indicator |= HasKeyword(text, "INDICATOR");
}

void ApplyCommandLine(const std::vector<std::string>& parameters, StartupSwitches& s) {
  if (parameters.size() > kMaxParameters) return;
  for (const std::string& raw : parameters) {
    // Values are raised along with the names, so the configuration file name is stored in upper
    // case too.
    std::string parameter = UpperAscii(raw);
    if (parameter == "?") {
      s.show_usage = true;
    } else if (!parameter.empty() && (parameter[0] == '-' || parameter[0] == '/')) {
      ApplySwitch(std::string_view(parameter).substr(1), s);
    }
  }
}

// Built on the first call; the reference stays valid for the rest of the run.
const std::vector<std::string>& UsageLines() {
  static const std::vector<std::string> lines = {
      "Usage: ZPMGR.EXE [switches]",
      "       zpmgr [switches]",
      "Switches:",
      "   -Lock:<password>   Lock the keyboard with <password>",
      "   -Noshadow          Disable the usage of shadows with boxes",
      "   -Config:<file>     Use <file> as a configuration file",
      "   -SHH               Share OUTBOUND.HIS for all tasks",
      "   -Nomuld            Disable multitasking detecting and support",
      "   -Noshare           Disable detecting of share",
      "   -Novideo           Disable enhanced video routines",
      "   -Debug             Enable general debugging",
      "   -sDebug            Enable semaphore debugging",
      "   -h, --help         Show this text",
      "   --version          Show the version",
  };
  return lines;
}

}  // namespace zpm
