/*
 * Turns the command line into WebOptions or an error text, and a listen address into its parts and
 * back. ParseWebOptions walks the arguments once and gives up at the first one it cannot use.
 * IsLoopback goes by the text of the host alone and looks up no name.
 */
#include "utilities/zpmweb/web_options.h"

#include <charconv>

namespace zpm::web {
namespace {

std::optional<int> ParsePort(const std::string& text) {
  int port = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  // from_chars stops at the first character that is no digit, so "80x" is caught by the comparison
  // with the text's end. Empty text gives an error, and 70000 fits an int but fails the range
  // below.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (port < 1 || port > 65535) return std::nullopt;
  return port;
}

bool IsIpv4Loopback(const std::string& host) {
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.')
      ++dots;
    else if (c < '0' || c > '9')
      return false;
  }
  return dots == 3;
}

// The value after an option that takes one; false when the line ends first.
bool TakeValue(const std::vector<std::string>& arguments, size_t& i, std::string& value) {
  if (i + 1 >= arguments.size()) return false;
  // Moves the caller's index onto the value, so that its loop goes on with the argument after it.
  value = arguments[++i];
  return true;
}

}  // namespace

std::optional<ListenAddress> ParseListenAddress(const std::string& text) {
  // The last colon divides, as an IPv6 address has colons of its own: "[::1]:8480" gives "[::1]"
  // and "8480".
  size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  std::string host = text.substr(0, colon);
  if (host.front() == '[') {
    // The length test refuses "[]", which has nothing between its brackets.
    if (host.size() < 3 || host.back() != ']') return std::nullopt;
    host = host.substr(1, host.size() - 2);
  } else if (host.find(':') != std::string::npos) {
    return std::nullopt;  // an IPv6 address needs its brackets
  }
  std::optional<int> port = ParsePort(text.substr(colon + 1));
  if (!port) return std::nullopt;
  return ListenAddress{host, *port};
}

bool IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || IsIpv4Loopback(host);
}

std::string ListenText(const ListenAddress& address) {
  // Only an IPv6 host holds a colon, since ParseListenAddress refuses one outside brackets.
  bool v6 = address.host.find(':') != std::string::npos;
  std::string host = v6 ? "[" + address.host + "]" : address.host;
  return host + ":" + std::to_string(address.port);
}

// An option given twice keeps the later value. The argument after an option is taken as its value
// even if it begins with dashes: "--home --link" sets home to "--link".
ParsedOptions ParseWebOptions(const std::vector<std::string>& arguments) {
  WebOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    std::string value;
    if (argument == "--link") {
      options.print_link = true;
    } else if (argument == "--listen" || argument == "--token-file" || argument == "--home") {
      // argument still names the option after TakeValue has moved i, as it is bound to the element
      // and not to the index.
      if (!TakeValue(arguments, i, value)) return {{}, argument + " needs a value"};
      if (argument == "--token-file") options.token_file = value;
      if (argument == "--home") options.home = value;
      if (argument != "--listen") continue;
      std::optional<ListenAddress> listen = ParseListenAddress(value);
      if (!listen) return {{}, "--listen takes ADDR:PORT (a port 1..65535), not '" + value + "'"};
      options.listen = *listen;
    } else {
      return {{}, "unknown argument '" + argument + "'"};
    }
  }
  return {options, {}};
}

std::string UsageText() {
  return "Usage: zpmweb [--listen ADDR:PORT] [--token-file FILE] [--home DIR]\n"
         "       zpmweb --link [--listen ADDR:PORT] [--token-file FILE] [--home DIR]\n"
         "\n"
         "Serves the task manager's status, read-only: the page at /, the status file\n"
         "at /status.json and Prometheus metrics at /metrics.\n"
         "\n"
         "  --listen ADDR:PORT  where to listen (default 127.0.0.1:8480); an address\n"
         "                      other than the loopback needs the token file\n"
         "  --token-file FILE   the access token (default ZPMWEB.KEY in the manager\n"
         "                      directory); it must be readable by its owner only\n"
         "  --home DIR          the manager directory (default $ZPMGR, else the\n"
         "                      current directory)\n"
         "  --link              print a one-time login link for a browser and end\n"
         "  --version, --help, -h\n";
}

}  // namespace zpm::web
