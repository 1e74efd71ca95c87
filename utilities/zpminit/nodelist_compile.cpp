/*
 * Looks for a nodelist in a directory and runs zpmnlc on a directory as a child process, turning
 * each outcome into one line for the sysop. The two are separate calls: CompileNodelist does not
 * look for a nodelist first.
 */
#include "utilities/zpminit/nodelist_compile.h"

#include <cctype>
#include <vector>

#include "platform/files/dos_find.h"
#include "platform/process/child_process.h"

namespace zpm::init {
namespace {

// zpmnlc's exit codes.
constexpr int kCompiled = 0;
constexpr int kNothingCompiled = 1;

bool IsNodelistExtension(const std::string& name) {
  size_t dot = name.rfind('.');
  // The length counts the dot, so the extension has three characters and the first may be
  // anything: NODELIST.123 and NODELIST.Z23 pass, NODELIST.TXT and NODELIST.Z2 do not.
  if (dot == std::string::npos || name.size() - dot != 4) return false;
  return std::isdigit(static_cast<unsigned char>(name[dot + 2])) &&
         std::isdigit(static_cast<unsigned char>(name[dot + 3]));
}

}  // namespace

bool NodelistPresent(const std::string& directory) {
  for (const FoundFile& file : FindFiles(directory + "NODELIST.*", attr::kArchive)) {
    if (IsNodelistExtension(file.name)) return true;
  }
  return false;
}

CompileResult CompileNodelist(const std::string& zpmnlc, const std::string& directory) {
  if (zpmnlc.empty()) return {false, "zpmnlc was not found beside zpminit or on PATH"};
  ChildRequest request;
  request.program = zpmnlc;
  request.argv = {zpmnlc, "--nodelist", directory};
  ChildExit exit = RunChild(request);
  // The start error is looked at first, because an exit code means something only when the child
  // ran.
  if (exit.start_error != 0) return {false, "zpmnlc could not be started: " + zpmnlc};
  if (exit.exit_code == kCompiled) return {true, "compiled   the nodelist in " + directory};
  if (exit.exit_code == kNothingCompiled)
    return {false, "zpmnlc compiled no nodelist in " + directory};
  return {false, "zpmnlc failed with exit code " + std::to_string(exit.exit_code)};
}

}  // namespace zpm::init
