/*
 * Builds the command and environment for running zpmgr in a tmux pane and reads results back from
 * that pane. The shell wrapper prints the exit status as text, which WaitForErrorlevel then looks
 * for on the screen. While zpmgr runs, that shell is its parent, which is how ZpmgrPid finds it.
 */
#include "tests/manager/zpmgr_session.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace zpm::test {

std::vector<std::string> ZpmgrCommand(const std::vector<std::string>& parameters) {
  std::vector<std::string> command = {
      "sh", "-c", "cd \"$ZPMGR\" && \"$0\" \"$@\"; echo \"errorlevel $?\"; exec cat", ZPM_ZPMGR};
  command.insert(command.end(), parameters.begin(), parameters.end());
  return command;
}

TmuxSession::Options ZpmgrOptions(const Installation& installation,
                                  std::vector<std::pair<std::string, std::string>> extra) {
  TmuxSession::Options options;
  options.environment = installation.Environment();
  // An extra entry overrides one of the same name, so no variable is listed twice on its account.
  for (auto& entry : extra) {
    bool replaced = false;
    for (auto& existing : options.environment) {
      if (existing.first == entry.first) {
        existing.second = entry.second;
        replaced = true;
      }
    }
    if (!replaced) options.environment.push_back(entry);
  }
  return options;
}

int ZpmgrPid(const TmuxSession& session) {
  std::string shell = session.Format("#{pane_pid}");
  std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
  int pid = 0;
  // A missing or empty list leaves pid at 0.
  children >> pid;
  return pid;
}

std::vector<std::string> ScreenRows(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream in(screen);
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

std::optional<int> WaitForErrorlevel(const TmuxSession& session,
                                     std::chrono::milliseconds timeout) {
  static const std::regex kLine("errorlevel (\\d+)");
  std::optional<int> level;
  session.WaitFor(
      [&](const std::string& screen) {
        std::smatch match;
        if (!std::regex_search(screen, match, kLine)) return false;
        // Set just on a match, so a time-out returns no value.
        level = std::stoi(match[1]);
        return true;
      },
      timeout);
  return level;
}

}  // namespace zpm::test
