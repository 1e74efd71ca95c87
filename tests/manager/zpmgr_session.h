// Runs the real zpmgr in tmux on an installation and reads what it shows.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/manager/installation_fixture.h"
#include "tests/support/tmux_session.h"

namespace zpm::test {

// The command that runs zpmgr with the parameters and afterwards prints its exit
// status as "errorlevel N", keeping the pane open.
std::vector<std::string> ZpmgrCommand(const std::vector<std::string>& parameters = {});

TmuxSession::Options ZpmgrOptions(const Installation& installation,
                                  std::vector<std::pair<std::string, std::string>> extra = {});

// The process id of the zpmgr that ZpmgrCommand started (the only child of the
// pane's shell); 0 when there is none.
int ZpmgrPid(const TmuxSession& session);

// A captured screen as its rows.
std::vector<std::string> ScreenRows(const std::string& screen);

// Waits until the errorlevel line appears; its number, or no value on a time-out.
std::optional<int> WaitForErrorlevel(const TmuxSession& session,
                                     std::chrono::milliseconds timeout = std::chrono::seconds(15));

}  // namespace zpm::test
