#include "utilities/zpmweb/web_server.h"

#include <httplib.h>

#include <array>
#include <utility>

#include "platform/process/listen_backlog.h"
#include "platform/process/random_bytes.h"
#include "utilities/zpmweb/manager_condition.h"
#include "utilities/zpmweb/metrics_text.h"
#include "utilities/zpmweb/status_page.h"

namespace zpm::web {
namespace {

using Handled = httplib::Server::HandlerResponse;

constexpr std::array<const char*, 3> kPaths = {"/", "/status.json", "/metrics"};
// A cookie set by a login link lasts this long (the token's change ends it sooner).
constexpr int kCookieSeconds = 30 * 24 * 60 * 60;

bool IsServedPath(const std::string& path) {
  for (const char* served : kPaths) {
    if (path == served) return true;
  }
  return false;
}

// The host name of a Host header: "127.0.0.1:8480" -> "127.0.0.1", "[::1]:8480" -> "::1".
std::string HostName(const std::string& header) {
  if (!header.empty() && header.front() == '[') {
    size_t close = header.find(']');
    return close == std::string::npos ? header : header.substr(1, close - 1);
  }
  return header.substr(0, header.find(':'));
}

void Refuse(httplib::Response& response, int status, const std::string& text) {
  response.status = status;
  response.set_content(text + "\n", "text/plain; charset=utf-8");
}

// Printable ASCII only: a header value never ends early or starts another header.
std::string HeaderText(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c >= ' ' && c <= '~') out += c;
  }
  return out;
}

std::string Nonce() { return RandomHex(16).value_or("0"); }

}  // namespace

WebServer::WebServer(ServerSetup setup)
    : setup_(std::move(setup)),
      access_(setup_.token ? std::make_unique<AccessToken>(*setup_.token) : nullptr),
      status_(setup_.home),
      server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kServerThreads); };
  // One request a connection: the library waits for a kept connection's next request
  // by polling it every few milliseconds, which a hundred idle browsers would turn into
  // thousands of wake-ups a second; a new connection costs less.
  server_->set_keep_alive_max_count(1);
  server_->set_read_timeout(5);
  server_->set_write_timeout(5);
  server_->set_payload_max_length(1024);
  server_->set_default_headers({{"Cache-Control", "no-store"},
                                {"X-Content-Type-Options", "nosniff"},
                                {"X-Frame-Options", "DENY"},
                                {"Referrer-Policy", "no-referrer"}});
  // The library's own options (address reuse), and the socket noted for its queue.
  server_->set_socket_options([this](int sock) {
    httplib::default_socket_options(sock);
    listening_socket_ = static_cast<int>(sock);
  });
  Route();
}

WebServer::~WebServer() = default;

bool WebServer::Bind(std::string& error) {
  if (server_->bind_to_port(setup_.listen.host, setup_.listen.port)) {
    // The library listens with a queue of 5: a hundred browsers that ask at the same
    // moment would lose connections and wait a second to try again.
    WidenListenBacklog(listening_socket_, kListenBacklog);
    return true;
  }
  error = "cannot listen on " + ListenText(setup_.listen);
  return false;
}

void WebServer::Serve() { server_->listen_after_bind(); }

void WebServer::Stop() { server_->stop(); }

// A login link's request: the cookie and a redirect that takes the code out of the
// address bar, or 401 for a code that is wrong, old or used.
void WebServer::Login(const httplib::Request& request, httplib::Response& response) {
  if (!access_->UseLoginCode(request.get_param_value("login"), setup_.now())) {
    Refuse(response, 401, "This login link is not valid (any more).");
    return;
  }
  response.set_header("Set-Cookie", std::string(kCookieName) + "=" + access_->CookieValue() +
                                        "; Path=/; HttpOnly; SameSite=Strict; Max-Age=" +
                                        std::to_string(kCookieSeconds));
  response.set_redirect("/", 303);
}

// The token (or its cookie) beyond the loopback; on the loopback only this machine's
// names, so that a page elsewhere that renames itself to 127.0.0.1 (DNS rebinding)
// reads nothing. False after the refusal has been written.
bool WebServer::Admitted(const httplib::Request& request, httplib::Response& response) const {
  if (!access_) {
    if (IsLoopback(HostName(request.get_header_value("Host")))) return true;
    Refuse(response, 403, "Only this machine's names are served here.");
    return false;
  }
  if (access_->AcceptsBearer(request.get_header_value("Authorization")) ||
      access_->AcceptsCookie(request.get_header_value("Cookie"))) {
    return true;
  }
  response.set_header("WWW-Authenticate", "Bearer realm=\"zpmweb\"");
  Refuse(response, 401, "A token is needed.");
  return false;
}

bool WebServer::Screen(const httplib::Request& request, httplib::Response& response) {
  bool get = request.method == "GET" || request.method == "HEAD";
  if (access_ && get && request.path == "/" && request.has_param("login")) {
    Login(request, response);
    return false;
  }
  if (!Admitted(request, response)) return false;
  if (!get) {
    response.set_header("Allow", "GET, HEAD");
    Refuse(response, 405, "Read-only: GET and HEAD only.");
    return false;
  }
  if (IsServedPath(request.path)) return true;
  Refuse(response, 404, "Not found.");
  return false;
}

ManagerCondition WebServer::Judge(const StatusSnapshot& snapshot) const {
  return JudgeManager(snapshot.document, setup_.now(), setup_.process_exists);
}

void WebServer::Route() {
  server_->set_pre_routing_handler(
      [this](const httplib::Request& request, httplib::Response& response) {
        return Screen(request, response) ? Handled::Unhandled : Handled::Handled;
      });
  server_->Get("/", [](const httplib::Request&, httplib::Response& response) {
    std::string nonce = Nonce();
    response.set_header("Content-Security-Policy", PagePolicy(nonce));
    response.set_content(StatusPage(nonce), "text/html; charset=utf-8");
  });
  server_->Get("/status.json", [this](const httplib::Request&, httplib::Response& response) {
    std::shared_ptr<const StatusSnapshot> snapshot = status_.Current();
    ManagerCondition condition = Judge(*snapshot);
    response.set_header("Zpmgr-Condition", ConditionName(condition.condition));
    response.set_header("Zpmgr-Since", HeaderText(condition.since));
    if (!snapshot->present) {
      response.status = 503;
      response.set_content("{\"running\":false}\n", "application/json");
      return;
    }
    response.set_content(snapshot->text, "application/json");
  });
  server_->Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
    std::shared_ptr<const StatusSnapshot> snapshot = status_.Current();
    ManagerCondition condition = Judge(*snapshot);
    response.set_content(MetricsText(snapshot->document, condition), kMetricsContentType);
  });
}

}  // namespace zpm::web
