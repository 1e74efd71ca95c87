// The page at /: the task manager's status screen as the console shows it, redrawn
// from /status.json every second without a reload. Everything it needs is in this
// one page (no file from elsewhere, so it works offline), and every text of the
// status file reaches it through textContent, never as markup.
#pragma once

#include <string>

namespace zpm::web {

// The page with nonce in its Content-Security-Policy slots (the one inline style and
// script that may run).
std::string StatusPage(const std::string& nonce);

// The Content-Security-Policy header that goes with it.
std::string PagePolicy(const std::string& nonce);

}  // namespace zpm::web
