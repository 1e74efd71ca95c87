// zpmweb: serves the task manager's status read-only over HTTP (the page, the status
// file and metrics), or prints a one-time login link for a browser.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zpm::web {

// The whole program after --version and --help: the exit status.
int RunZpmweb(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace zpm::web
