/*
 * Names the file that takes a detached program's output and afterwards logs where it is. Both
 * steps build on the program's base name, and an empty file name carries "no file" from the first
 * to the second.
 */
#include "manager/runner/program_output.h"

#include "foundation/run/log.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "platform/files/file_status.h"

namespace zpm {
namespace {

constexpr const char* kOutputDirectory = "ZPMOUT";

std::string BaseName(const std::string& program) {
  PathParts parts = SplitPath(program);
  // A path without a name part still gets a usable file, PROGRAM.LOG.
  return parts.name.empty() ? std::string("PROGRAM") : parts.name;
}

}  // namespace

std::string ProgramOutputFile(ManagerContext& context, const std::string& program) {
  std::string directory = AsDirectory(context.state.dirs.manager) + kOutputDirectory;
  std::string host = HostPath(directory);
  // The directory is made only when it is not there yet. Failure is told by the empty name alone.
  if (KindOfFile(host) != FileKind::kDirectory && !MakeDirectory(host)) return "";
  return AsDirectory(directory) + BaseName(program) + ".LOG";
}

void LogProgramOutput(ManagerContext& context, const std::string& program, int errorlevel,
                      const std::string& output_file) {
  if (output_file.empty()) return;
  context.log.WriteLog(log_char::kBrief, "Errorlevel " + std::to_string(errorlevel) + " from " +
                                             BaseName(program) + ", its output is in " +
                                             HostPath(output_file));
}

}  // namespace zpm
