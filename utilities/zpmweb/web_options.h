// zpmweb's command line: where it listens, where its token and the task manager's
// directory are, and whether it only prints a one-time login link.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/records/status_file_names.h"

namespace zpm::web {

inline constexpr int kDefaultPort = status_file::kWebPort;
inline constexpr const char* kDefaultHost = "127.0.0.1";

struct ListenAddress {
  std::string host = kDefaultHost;  // without the brackets of an IPv6 address
  int port = kDefaultPort;
  bool operator==(const ListenAddress&) const = default;
};

struct WebOptions {
  ListenAddress listen;
  std::string token_file;   // empty: the manager directory's ZPMWEB.KEY
  std::string home;         // empty: ZPMGR, else the current directory
  bool print_link = false;  // --link: print a one-time login link and end
};

// "ADDR:PORT" with ADDR a host name, an IPv4 address or a bracketed IPv6 address.
std::optional<ListenAddress> ParseListenAddress(const std::string& text);

// True for the addresses only this machine can reach: 127.0.0.0/8, ::1, localhost.
bool IsLoopback(const std::string& host);

// "127.0.0.1:8480", "[::1]:8480".
std::string ListenText(const ListenAddress& address);

struct ParsedOptions {
  std::optional<WebOptions> options;
  std::string error;  // why there are none
};

ParsedOptions ParseWebOptions(const std::vector<std::string>& arguments);

// The usage text of --help.
std::string UsageText();

}  // namespace zpm::web
