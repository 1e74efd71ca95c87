// Runs one child program and waits for it, the way a DOS program ran its children:
// the caller sleeps until the child ends, Ctrl-C and Ctrl-\ reach the child only,
// and the child sees none of the caller's files except standard input, output and
// error.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zpm {

struct ChildRequest {
  std::string program;            // host path; relative to the current directory
  std::vector<std::string> argv;  // argv[0] included
  // NAME=value strings; null lets the child inherit this process's environment.
  const std::vector<std::string>* environment = nullptr;
  // Descriptors forced onto the child's 0, 1 and 2; -1 keeps ours.
  int input = -1;
  int output = -1;
  int error = -1;
  // Bytes that any file the child writes may grow to (0: no bound): a write past it
  // ends the child (SIGXFSZ), so an unpacker fed a hostile archive cannot fill the
  // disk. Such a child writes no core file either.
  int64_t max_file_size = 0;
};

struct ChildExit {
  int start_error = 0;  // DOS error when the child could not be started (2, 3, 5, 8)
  int exit_code = 0;    // its exit status, or 128 + the signal that ended it
  int signal = 0;       // that signal, 0 when it exited
};

// Starts the child and blocks until it ends. A stopped child is continued: DOS
// programs could not be suspended, and the caller would wait for ever.
ChildExit RunChild(const ChildRequest& request);

// Makes this process's group the terminal's foreground group again, in case a
// job-control shell run as a child left another group there.
void ReclaimTerminal();

}  // namespace zpm
