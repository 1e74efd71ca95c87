// Runs the built programs as real child processes in a chosen directory.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace zpm::test {

// The path of a built utility, e.g. UtilityPath("linemark").
std::string UtilityPath(const std::string& name);

struct ChildResult {
  int exit_code = -1;  // -1 when the child did not exit normally
  std::string output;  // everything it wrote to standard output
};

// Runs program with arguments in directory cwd and waits for it.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& cwd);

// Starts program with its output discarded; the caller waits with WaitChild.
pid_t StartChild(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& cwd);
// The exit code of a started child, -1 when it did not exit normally.
int WaitChild(pid_t pid);

}  // namespace zpm::test
