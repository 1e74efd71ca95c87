/*
 * Locates the LINEMARK executable once and wraps it in a callable that runs it with the given
 * arguments and waits for its exit. The callable holds its own copies of the program path and log
 * name, so it stays valid after LinemarkRunnerFor returns.
 */
#include "tools/zpmdemo/linemark_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "platform/base/environment.h"
#include "platform/process/child_process.h"

namespace zpm::demo {
namespace {

bool Executable(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

std::string FindLinemark() {
  std::stringstream path(GetEnv("PATH"));
  for (std::string dir; std::getline(path, dir, ':');) {
    if (!dir.empty() && Executable(dir + "/linemark")) return dir + "/linemark";
  }
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // From build/tools/zpmdemo/zpmdemo this gives build/utilities/linemark. When the link cannot be
  // read the path means nothing, so error is tested before it is used.
  std::string beside = (self.parent_path() / "../../utilities/linemark").lexically_normal();
  return !error && Executable(beside) ? beside : "linemark";
}

}  // namespace

bool RunLinemark(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& log_file) {
  int null_input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int log = open(log_file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  ChildRequest request;
  request.program = program;
  request.argv.push_back("linemark");
  request.argv.insert(request.argv.end(), arguments.begin(), arguments.end());
  request.input = null_input;
  // Both streams share one descriptor opened for appending, so the log keeps messages in the order
  // written and earlier runs are preserved.
  request.output = log;
  request.error = log;
  ChildExit result = RunChild(request);
  if (null_input >= 0) close(null_input);
  if (log >= 0) close(log);
  return result.start_error == 0 && result.exit_code == 0;
}

LinemarkRunner LinemarkRunnerFor(const std::string& root) {
  std::string program = FindLinemark();
  std::string log_file = root + "/linemark.log";
  return [program, log_file](const std::vector<std::string>& arguments) {
    return RunLinemark(program, arguments, log_file);
  };
}

}  // namespace zpm::demo
