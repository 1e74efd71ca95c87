// zpmweb's HTTP server: the three read-only paths, the access rules in front of them
// (the token beyond the loopback, the Host check on it, 401, 404, 405) and the
// headers that keep a browser from doing more with the answers than show them.
#pragma once

#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "utilities/zpmweb/access_token.h"
#include "utilities/zpmweb/manager_condition.h"
#include "utilities/zpmweb/status_source.h"
#include "utilities/zpmweb/web_options.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace zpm::web {

// Requests served at once: a hundred browsers must not wait for each other.
inline constexpr size_t kServerThreads = 128;
inline constexpr int kListenBacklog = 256;

struct ServerSetup {
  ListenAddress listen;
  std::string home;                  // the manager directory, a host path
  std::optional<std::string> token;  // required when set
  // The clock and the process test; the tests give their own.
  std::function<std::time_t()> now;
  std::function<bool(int pid)> process_exists;
};

class WebServer {
 public:
  explicit WebServer(ServerSetup setup);
  ~WebServer();

  // Binds the address; false (and why in error) when it cannot.
  bool Bind(std::string& error);
  // Serves until Stop; call from one thread.
  void Serve();
  // From any thread.
  void Stop();

 private:
  void Route();
  void Login(const httplib::Request& request, httplib::Response& response);
  bool Admitted(const httplib::Request& request, httplib::Response& response) const;
  // In front of every path: true when the request goes on to its path's handler.
  bool Screen(const httplib::Request& request, httplib::Response& response);
  ManagerCondition Judge(const StatusSnapshot& snapshot) const;

  ServerSetup setup_;
  std::unique_ptr<AccessToken> access_;
  StatusSource status_;
  std::unique_ptr<httplib::Server> server_;
  int listening_socket_ = -1;
};

}  // namespace zpm::web
