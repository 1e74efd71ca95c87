// Drives a program in a real terminal: a detached tmux session on a server of its
// own (its own socket), so tests never meet each other or the user's tmux.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zpm::test {

// True when a tmux program can be run.
bool TmuxAvailable();

class TmuxSession {
 public:
  struct Options {
    int columns = 80;
    int rows = 25;
    std::vector<std::pair<std::string, std::string>> environment;
  };

  // Starts command (program and arguments) in the session's one pane. The pane stays
  // after the command ends, so its last screen and exit status can be read.
  explicit TmuxSession(const std::vector<std::string>& command);
  TmuxSession(const std::vector<std::string>& command, const Options& options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  bool started() const { return started_; }

  // Keys by tmux name ("F1", "S-F5", "M-q", "C-PPage", "Enter").
  void SendKeys(const std::vector<std::string>& keys) const;
  // Text typed as it stands.
  void SendText(std::string_view text) const;
  void Resize(int columns, int rows) const;

  // The visible screen as text lines; with_escapes adds the colour sequences (-e).
  std::string CapturePane(bool with_escapes = false) const;
  // A tmux format of the pane, for example "#{cursor_flag}".
  std::string Format(std::string_view format) const;

  // Polls the screen until it holds text or until timeout; false on timeout.
  bool WaitForText(std::string_view text,
                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;
  bool WaitFor(const std::function<bool(const std::string& screen)>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

  // The exit status once the command has ended.
  std::optional<int> ExitStatus() const;

 private:
  // Runs tmux on this session's socket; its standard output.
  std::string Tmux(const std::vector<std::string>& arguments, int* status = nullptr) const;

  std::string socket_;
  bool started_ = false;
};

}  // namespace zpm::test
