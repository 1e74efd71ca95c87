/*
 * Forks and executes built programs for the tests. Both ways of starting one share the same
 * child-side step and differ in where standard output goes: a pipe read to its end, or /dev/null.
 * Reaping is shared too, so captured and separately started runs report exit codes alike.
 */
#include "tests/utilities/child_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace zpm::test {
namespace {

// In the child: sets up the directory and standard output, then executes.
[[noreturn]] void ExecIn(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& cwd, int out_fd) {
  // Exit code 126 marks a failed directory change and 127 a failed execv. _exit skips the exit
  // handlers and stream buffers copied from the parent.
  if (chdir(cwd.c_str()) != 0) _exit(126);
  dup2(out_fd, STDOUT_FILENO);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

std::string UtilityPath(const std::string& name) {
  return std::string(ZPM_BINARY_DIR) + "/utilities/" + name;
}

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     const std::string& cwd) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    ExecIn(program, arguments, cwd, pipe_fds[1]);
  }
  // While the parent held this write end open, the read below could never reach end of file.
  close(pipe_fds[1]);
  ChildResult result;
  char buffer[4096];
  ssize_t n;
  // The output is drained before the wait, because a child that fills the pipe blocks until
  // someone reads.
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    result.output.append(buffer, static_cast<size_t>(n));
  }
  close(pipe_fds[0]);
  result.exit_code = pid > 0 ? WaitChild(pid) : -1;
  return result;
}

pid_t StartChild(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& cwd) {
  int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = fork();
  if (pid == 0) ExecIn(program, arguments, cwd, null_fd);
  close(null_fd);
  return pid;
}

int WaitChild(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace zpm::test
