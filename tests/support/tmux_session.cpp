/*
 * Drives tmux by running its command line as a separate child process for each request. Tmux puts
 * the session's socket in front of the arguments, and RunProgram forks, collects standard output
 * and reports the exit status. The constructor starts the server and the session, the other
 * methods address it by socket and session name, and the destructor kills the server. Waiting is
 * done by capturing the pane repeatedly until a condition holds or time runs out.
 */
#include "tests/support/tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>

namespace zpm::test {
namespace {

// Runs a program without a shell and returns its standard output.
std::string RunProgram(const std::vector<std::string>& argv, int* status) {
  // Set first, so that a failed pipe or fork also reports -1.
  if (status) *status = -1;
  int out[2];
  // The flag closes both pipe ends at exec; the copy that dup2 makes on standard output does not
  // inherit it and stays open.
  if (pipe2(out, O_CLOEXEC) != 0) return {};
  pid_t pid = fork();
  if (pid < 0) {
    close(out[0]);
    close(out[1]);
    return {};
  }
  if (pid == 0) {
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(null_fd, STDERR_FILENO);
    unsetenv("TMUX");  // never talk to a tmux the tests run inside
    setenv("LC_CTYPE", "C.UTF-8", 1);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails. The status 127 is then non-zero, so TmuxAvailable returns
    // false without tmux.
    _exit(127);
  }
  // While the parent holds this write end, the read below could never reach end of file.
  close(out[1]);
  std::string output;
  char bytes[4096];
  for (;;) {
    // Output is drained before waitpid; a child blocked on a full pipe would otherwise never exit.
    ssize_t n = read(out[0], bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(bytes, static_cast<size_t>(n));
  }
  close(out[0]);
  int wait_status = 0;
  while (waitpid(pid, &wait_status, 0) < 0 && errno == EINTR) {
  }
  if (status) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return output;
}

std::string UniqueSocketName() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at the same time, the counter separates
  // sessions within one, and the clock digits help when a process id is used again.
  return "zpmtest-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + "-" +
         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 100000);
}

}  // namespace

bool TmuxAvailable() {
  int status = -1;
  RunProgram({"tmux", "-V"}, &status);
  return status == 0;
}

TmuxSession::TmuxSession(const std::vector<std::string>& command)
    : TmuxSession(command, Options{}) {}

TmuxSession::TmuxSession(const std::vector<std::string>& command, const Options& options)
    : socket_(UniqueSocketName()) {
  std::vector<std::string> arguments = {"new-session", "-d",
                                        "-s",          "zpm",
                                        "-x",          std::to_string(options.columns),
                                        "-y",          std::to_string(options.rows)};
  for (const auto& [name, value] : options.environment) {
    arguments.push_back("-e");
    arguments.push_back(name + "=" + value);
  }
  // Ends tmux's own options, so dashes in the command's arguments are left to the command.
  arguments.push_back("--");
  arguments.insert(arguments.end(), command.begin(), command.end());
  // The pane stays when the command ends, so its last screen can still be read.
  for (const char* more : {";", "set-option", "-g", "remain-on-exit", "on"}) {
    // No shell is involved, so the lone ";" reaches tmux and separates two of its commands. Both
    // go in one invocation, leaving no gap between two calls in which a short command could end
    // and take its pane along.
    arguments.push_back(more);
  }
  int status = -1;
  Tmux(arguments, &status);
  started_ = status == 0;
  // tmux 3.3 and later: no "Pane is dead" line over the last screen (older ones ignore it).
  if (started_) Tmux({"set-option", "-g", "remain-on-exit-format", ""});
}

TmuxSession::~TmuxSession() { Tmux({"kill-server"}); }

std::string TmuxSession::Tmux(const std::vector<std::string>& arguments, int* status) const {
  // The socket name selects the private server, and /dev/null as configuration keeps the user's
  // settings out.
  std::vector<std::string> argv = {"tmux", "-u", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return RunProgram(argv, status);
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) const {
  std::vector<std::string> arguments = {"send-keys", "-t", "zpm"};
  arguments.insert(arguments.end(), keys.begin(), keys.end());
  Tmux(arguments);
}

void TmuxSession::SendText(std::string_view text) const {
  // With -l the text "Enter" is typed as five letters; SendKeys would press the key.
  Tmux({"send-keys", "-t", "zpm", "-l", std::string(text)});
}

void TmuxSession::Resize(int columns, int rows) const {
  Tmux({"resize-window", "-t", "zpm", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::string TmuxSession::CapturePane(bool with_escapes) const {
  std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "zpm"};
  if (with_escapes) arguments.push_back("-e");
  return Tmux(arguments);
}

std::string TmuxSession::Format(std::string_view format) const {
  std::string text = Tmux({"display-message", "-p", "-t", "zpm", std::string(format)});
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool TmuxSession::WaitFor(const std::function<bool(const std::string&)>& condition,
                          std::chrono::milliseconds timeout) const {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is tested before the deadline, so it is tried at least once even with a zero
    // timeout, and again after the last sleep.
    if (condition(CapturePane())) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::WaitForText(std::string_view text, std::chrono::milliseconds timeout) const {
  return WaitFor([&](const std::string& screen) { return screen.find(text) != std::string::npos; },
                 timeout);
}

std::optional<int> TmuxSession::ExitStatus() const {
  std::string state = Format("#{pane_dead} #{pane_dead_status}");
  // rfind with position 0 is a prefix test. A pane that ended with status 3 gives "1 3", and atoi
  // reads from offset 2; a running pane starts with 0 and yields nullopt.
  if (state.rfind("1 ", 0) != 0) return std::nullopt;
  return std::atoi(state.c_str() + 2);
}

}  // namespace zpm::test
