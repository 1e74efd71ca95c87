// zpmweb as a real child process on a free port of the loopback, for the tests that
// talk HTTP to it, and the status documents they give it to serve.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace zpm::test {

// A TCP port of the loopback that nothing listens on just now.
int FreePort();

class WebProcess {
 public:
  // Starts zpmweb with the arguments (--listen ADDR:port added) and waits until it
  // answers on 127.0.0.1:port.
  WebProcess(const std::string& listen_host, std::vector<std::string> arguments);
  ~WebProcess();  // ends it with SIGTERM
  WebProcess(const WebProcess&) = delete;
  WebProcess& operator=(const WebProcess&) = delete;

  bool answering() const { return answering_; }
  int port() const { return port_; }
  std::string Url(const std::string& path = "/") const;
  // A client of 127.0.0.1:port.
  std::unique_ptr<httplib::Client> Client() const;
  // Ends it with SIGTERM; its exit code.
  int Stop();

 private:
  int port_;
  pid_t pid_ = -1;
  bool answering_ = false;
};

// A status document as the manager writes it: running, polled now, by this process.
nlohmann::json RunningDocument(std::time_t now);

}  // namespace zpm::test
