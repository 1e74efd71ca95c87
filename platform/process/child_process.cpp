#include "platform/process/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/directory_cache.h"
#include "platform/files/dos_file.h"

extern char** environ;

namespace zpm {
namespace {

// The terminal's job signals are ignored in the parent while a child runs; SIGCHLD
// gets its default action (an ignored SIGCHLD would reap the child before we see
// its exit status) and is blocked, so that no handler reaps it either.
constexpr int kParentSignals[] = {SIGINT, SIGQUIT, SIGTSTP, SIGCHLD};
constexpr int kSignalCount = sizeof(kParentSignals) / sizeof(kParentSignals[0]);

class ParentSignals {
 public:
  ParentSignals() {
    for (int i = 0; i < kSignalCount; ++i) {
      struct sigaction action {};
      action.sa_handler = kParentSignals[i] == SIGCHLD ? SIG_DFL : SIG_IGN;
      sigemptyset(&action.sa_mask);
      sigaction(kParentSignals[i], &action, &saved_[i]);
    }
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, &saved_mask_);
  }
  ~ParentSignals() {
    for (int i = 0; i < kSignalCount; ++i) sigaction(kParentSignals[i], &saved_[i], nullptr);
    sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  }
  ParentSignals(const ParentSignals&) = delete;
  ParentSignals& operator=(const ParentSignals&) = delete;

  // In the child: what the parent ignored before stays ignored, everything else
  // gets its default action.
  void RestoreInChild() const {
    for (int i = 0; i < kSignalCount; ++i) {
      struct sigaction action {};
      action.sa_handler = saved_[i].sa_handler == SIG_IGN ? SIG_IGN : SIG_DFL;
      sigemptyset(&action.sa_mask);
      sigaction(kParentSignals[i], &action, nullptr);
    }
    sigprocmask(SIG_SETMASK, &saved_mask_, nullptr);
  }

 private:
  struct sigaction saved_[kSignalCount] {};
  sigset_t saved_mask_{};
};

std::vector<char*> PointersTo(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  pointers.reserve(strings.size() + 1);
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

void ForceOnto(int fd, int target) {
  if (fd < 0) return;
  if (fd == target) {
    fcntl(fd, F_SETFD, 0);
  } else {
    dup2(fd, target);
  }
}

// Marks every descriptor above 2 close-on-exec, whoever opened it.
void CloseOnExecAbove2() {
#ifdef SYS_close_range
  constexpr unsigned kCloexecFlag = 1u << 2;  // CLOSE_RANGE_CLOEXEC
  if (syscall(SYS_close_range, 3u, ~0u, kCloexecFlag) == 0) return;
#endif
  long max = sysconf(_SC_OPEN_MAX);
  if (max < 0 || max > 65536) max = 65536;
  for (int fd = 3; fd < max; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void BoundFileSizes(rlim_t bytes) {
  struct rlimit files {
    bytes, bytes
  };
  struct rlimit cores {
    0, 0
  };
  setrlimit(RLIMIT_FSIZE, &files);
  setrlimit(RLIMIT_CORE, &cores);
  signal(SIGXFSZ, SIG_DFL);
}

int DosErrorOfStart(int errno_value) {
  if (errno_value == E2BIG || errno_value == ENOMEM || errno_value == EAGAIN) {
    return dos_error::kInsufficientMemory;
  }
  return DosErrorOf(errno_value);
}

[[noreturn]] void ExecChild(const ChildRequest& request, char* const* argv, char* const* envp,
                            char* const* script_argv, const ParentSignals& signals, int report_fd) {
  signals.RestoreInChild();
  if (request.max_file_size > 0) BoundFileSizes(static_cast<rlim_t>(request.max_file_size));
  ForceOnto(request.input, 0);
  ForceOnto(request.output, 1);
  ForceOnto(request.error, 2);
  CloseOnExecAbove2();
  execve(request.program.c_str(), argv, envp);
  // A file without "#!" is a shell script, as execvp treats it.
  if (errno == ENOEXEC) execve("/bin/sh", script_argv, envp);
  int failure = errno;
  ssize_t ignored = write(report_fd, &failure, sizeof failure);
  (void)ignored;
  _exit(127);
}

// Reads the errno a failed exec reported; 0 when the exec succeeded.
int ReadStartFailure(int fd) {
  int failure = 0;
  ssize_t got;
  do {
    got = read(fd, &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  return got == static_cast<ssize_t>(sizeof failure) ? failure : 0;
}

int WaitFor(pid_t pid) {
  for (;;) {
    int status = 0;
    pid_t done = waitpid(pid, &status, WUNTRACED);
    if (done < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (WIFSTOPPED(status)) {
      kill(pid, SIGCONT);
      continue;
    }
    return status;
  }
}

}  // namespace

ChildExit RunChild(const ChildRequest& request) {
  ChildExit result;
  // Everything the child needs is built before the fork.
  std::vector<char*> argv = PointersTo(request.argv);
  std::vector<std::string> script_args = request.argv;
  script_args.insert(script_args.begin(), "/bin/sh");
  if (script_args.size() > 1) script_args[1] = request.program;
  std::vector<char*> script_argv = PointersTo(script_args);
  std::vector<char*> env_pointers;
  char* const* envp = environ;
  if (request.environment) {
    env_pointers = PointersTo(*request.environment);
    envp = env_pointers.data();
  }

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) {
    result.start_error = DosErrorOfStart(errno);
    return result;
  }
  ParentSignals signals;
  pid_t pid = fork();
  if (pid == 0) ExecChild(request, argv.data(), envp, script_argv.data(), signals, report[1]);
  int fork_errno = errno;
  close(report[1]);
  if (pid < 0) {
    close(report[0]);
    result.start_error = DosErrorOfStart(fork_errno);
    return result;
  }
  int failure = ReadStartFailure(report[0]);
  close(report[0]);
  int status = WaitFor(pid);
  // The child may have changed any directory.
  DistrustDirectoryListings();
  if (failure != 0) {
    result.start_error = DosErrorOfStart(failure);
  } else if (status >= 0 && WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
    result.exit_code = 128 + result.signal;
  } else if (status >= 0) {
    result.exit_code = WEXITSTATUS(status);
  } else {
    result.exit_code = 255;  // the status was lost; never report that as success
  }
  return result;
}

void ReclaimTerminal() {
  if (!isatty(STDIN_FILENO)) return;
  pid_t group = getpgrp();
  if (tcgetpgrp(STDIN_FILENO) == group) return;
  struct sigaction ignore {
  }, saved{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &saved);
  tcsetpgrp(STDIN_FILENO, group);
  sigaction(SIGTTOU, &saved, nullptr);
}

}  // namespace zpm
