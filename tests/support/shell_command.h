// Runs a shell command line for a test and collects what it printed.
#pragma once

#include <string>

namespace zpm::test {

struct ShellResult {
  int status = -1;     // the exit status; -1 when the shell did not exit normally
  std::string output;  // standard output and standard error together
};

// Runs command through /bin/sh and waits for it.
ShellResult RunShell(const std::string& command);

}  // namespace zpm::test
