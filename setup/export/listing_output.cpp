/*
 * Delivers a finished listing, either as a file or through the host's print command.
 * DeliverListing converts the text to UTF-8 once, before it chooses, so both ways carry the same
 * bytes. Failures come back as message text and nothing is shown here; an empty string means
 * success.
 */
#include "setup/export/listing_output.h"

#include <array>
#include <span>

#include "foundation/launch/program_search.h"
#include "platform/base/environment.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/files/temporary_file.h"
#include "platform/terminal/cp437.h"

namespace zpm {
namespace {

// A view, not a copy: text has to outlive the span.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The first print command along PATH; empty when the host has none.
std::string FindPrintCommand() {
  for (const char* command : {"lp", "lpr"}) {
    std::string name = command;
    if (FindProgram(name, GetEnv("PATH"), false) == program_kind::kProgram) return name;
  }
  return {};
}

// The print command gets a private copy under $TMPDIR, removed when it returns.
std::string Print(Launcher& launcher, std::string_view text) {
  std::string command = FindPrintCommand();
  if (command.empty()) return "Unable to print: no print command (lp or lpr) found";
  TemporaryFile spool("zpmprint", text);
  if (spool.path().empty()) return "Unable to print: no room for the print file";
  SpawnOptions options;
  options.terminal = ChildTerminal::kDetached;
  // The quotes keep a path with blanks together as one argument.
  int exit_code = launcher.SwapSpawn(command, "\"" + spool.path() + "\"", options);
  if (exit_code == 0) return {};
  // A negative code means that the command could not be run; a positive one is the command's own
  // errorlevel.
  if (exit_code < 0) return "Unable to execute '" + command + "'";
  return "Unable to print: '" + command + "' ended with errorlevel " + std::to_string(exit_code);
}

}  // namespace

bool IsPrinterDevice(std::string_view name) {
  std::string upper = UpperAscii(name);
  // Drops a single colon, so "lpt1:" matches and "LPT1::" does not.
  if (upper.ends_with(':')) upper.pop_back();
  static constexpr std::array<std::string_view, 4> kDevices = {"PRN", "LPT1", "LPT2", "LPT3"};
  for (std::string_view device : kDevices) {
    if (upper == device) return true;
  }
  return false;
}

std::string DeliverListing(Launcher& launcher, std::string_view name, std::string_view text) {
  std::string utf8 = Cp437ToUtf8Text(text);
  // Tested on the whole name, so a device name behind a directory is written as a file.
  if (IsPrinterDevice(name)) return Print(launcher, utf8);
  if (ReplaceFileAtomically(name, Bytes(utf8))) return {};
  return "Unable to create '" + HostPath(name) + "': Access denied";
}

}  // namespace zpm
