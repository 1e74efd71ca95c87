/*
 * Runs the program from parsed arguments to exit status: it either prints a login link and ends,
 * or serves until a stop signal arrives. The listen address decides whether a token is read first,
 * and both outcomes then work from that same token. Usage errors return 2, later failures return
 * 1, and messages about them go to err, so out carries only link output.
 */
#include "utilities/zpmweb/zpmweb.h"

#include <ctime>
#include <optional>
#include <thread>

#include "foundation/config/home_directory.h"
#include "foundation/records/status_file_names.h"
#include "platform/files/dos_path.h"
#include "platform/process/process_identity.h"
#include "platform/process/process_signals.h"
#include "platform/process/random_bytes.h"
#include "utilities/zpmweb/access_token.h"
#include "utilities/zpmweb/web_options.h"
#include "utilities/zpmweb/web_server.h"

namespace zpm::web {
namespace {

std::string HomeOf(const WebOptions& options) {
  std::string home = options.home.empty() ? HomeDirectory() : options.home;
  return HostPath(home);
}

// An explicit token file wins; otherwise the file is looked up inside home, which the caller has
// already resolved.
std::string TokenFileOf(const WebOptions& options, const std::string& home) {
  if (!options.token_file.empty()) return HostPath(options.token_file);
  return HostPath(home + "/" + std::string(status_file::kWebTokenFileName));
}

// Where a browser reaches a wildcard bind is the machine's name, which only the sysop
// knows: the link names localhost, to be replaced.
std::string UrlHost(const ListenAddress& listen) {
  if (listen.host == "0.0.0.0" || listen.host == "::") {
    return ListenText({"localhost", listen.port});
  }
  return ListenText(listen);
}

int PrintLink(const WebOptions& options, const std::string& token, std::ostream& out,
              std::ostream& err) {
  std::optional<std::string> nonce = RandomHex(12);
  if (!nonce) {
    err << "zpmweb: the system gave no random bytes for the link\n";
    return 1;
  }
  // The code is built here from the token, an expiry time and the nonce, without contacting a
  // running server.
  AccessToken access(token);
  std::string code = access.LoginCode(std::time(nullptr) + kLinkLifetimeSeconds, *nonce);
  out << "http://" << UrlHost(options.listen) << "/?login=" << code << "\n";
  // Integer division drops part minutes: 90 seconds would print as 1.
  out << "Open it once within " << kLinkLifetimeSeconds / 60
      << " minutes; the browser keeps a cookie instead.\n";
  return 0;
}

int Serve(const WebOptions& options, const std::string& home, std::optional<std::string> token,
          std::ostream& err) {
  ServerSetup setup{options.listen, home, std::move(token), [] { return std::time(nullptr); },
                    ProcessExists};
  BlockStopSignals();  // before the server's threads start
  WebServer server(std::move(setup));
  std::string error;
  // Binding happens before the serving thread exists, so a failure can still become the exit
  // status.
  if (!server.Bind(error)) {
    err << "zpmweb: " << error << "\n";
    return 1;
  }
  err << "zpmweb: serving http://" << UrlHost(options.listen) << "/ for " << home << "\n";
  // Serve holds its thread until Stop, which leaves this one free to wait. The thread uses server
  // by reference, so it must be joined before server goes out of scope.
  std::thread serving([&server] { server.Serve(); });
  WaitForStopSignal();
  server.Stop();
  serving.join();
  return 0;
}

}  // namespace

int RunZpmweb(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  ParsedOptions parsed = ParseWebOptions(arguments);
  if (!parsed.options) {
    err << "zpmweb: " << parsed.error << "\n" << UsageText();
    return 2;
  }
  const WebOptions& options = *parsed.options;
  std::string home = HomeOf(options);
  bool needs_token = !IsLoopback(options.listen.host);
  // Answered before the token file is read, so a missing file does not matter here.
  if (!needs_token && options.print_link) {
    out << "No link is needed on the loopback: http://" << ListenText(options.listen) << "/\n";
    return 0;
  }
  std::optional<std::string> token;
  if (needs_token) {
    TokenRead read = ReadTokenFile(TokenFileOf(options, home));
    if (!read.token) {
      err << "zpmweb: " << ListenText(options.listen) << " is not the loopback, so a token is "
          << "needed: " << read.error << "\n";
      return 1;
    }
    token = read.token;
  }
  // The token is set here: print_link without needs_token has already returned above.
  if (options.print_link) return PrintLink(options, *token, out, err);
  return Serve(options, home, std::move(token), err);
}

}  // namespace zpm::web
