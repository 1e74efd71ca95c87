/*
 * Finds a program by trying two places relative to the running one and then the directories in
 * PATH, and takes the first regular file that this user may execute. A script gets the bare name
 * when all of them fail.
 */
#include "utilities/zpminit/suite_programs.h"

#include <filesystem>

#include "platform/base/environment.h"
#include "platform/files/file_status.h"
#include "platform/process/own_program.h"

namespace zpm::init {
namespace {

bool Runnable(const std::string& host_path) {
  return KindOfFile(host_path) == FileKind::kRegular && MayExecute(host_path);
}

std::string AlongPath(std::string_view name) {
  std::string path = GetEnv("PATH");
  // The <= takes in an entry after a final colon. An empty PATH gives a single empty entry, and
  // empty entries are skipped.
  for (size_t start = 0; start <= path.size();) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    std::string dir = path.substr(start, end - start);
    if (!dir.empty() && Runnable(dir + "/" + std::string(name))) {
      return dir + "/" + std::string(name);
    }
    start = end + 1;
  }
  return "";
}

}  // namespace

std::string FindSuiteProgram(std::string_view name, std::string_view build_folder) {
  std::string self = OwnProgramDirectory();
  if (!self.empty()) {
    // name is appended directly, so self has to end with a slash.
    for (std::string candidate :
         {self + std::string(name),
          self + "../" + std::string(build_folder) + "/" + std::string(name)}) {
      // Normalizing takes out the step up: /b/utilities/../manager/zpmgr becomes /b/manager/zpmgr.
      if (Runnable(candidate)) return std::filesystem::path(candidate).lexically_normal();
    }
  }
  return AlongPath(name);
}

std::string SuiteProgramForScript(std::string_view name, std::string_view build_folder) {
  std::string found = FindSuiteProgram(name, build_folder);
  return found.empty() ? std::string(name) : found;
}

}  // namespace zpm::init
