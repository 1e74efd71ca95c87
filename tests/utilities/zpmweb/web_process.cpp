/*
 * Picks a loopback port the kernel has just given out, passes it to a zpmweb child and polls until
 * an HTTP reply comes or ten seconds have passed. A failed start shows only in answering(), so
 * tests check that before they send requests. The child is signalled and reaped once, by Stop() or
 * else by the destructor.
 */
#include "tests/utilities/zpmweb/web_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/utilities/child_program.h"

namespace zpm::test {

// The zeroed address asks for port 0, which lets the kernel choose; getsockname then reads the
// choice back. If either call fails the result is 0.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

WebProcess::WebProcess(const std::string& listen_host, std::vector<std::string> arguments)
    : port_(FreePort()) {
  arguments.push_back("--listen");
  arguments.push_back(listen_host + ":" + std::to_string(port_));
  pid_ = StartChild(UtilityPath("zpmweb"), arguments, "/");
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!answering_ && std::chrono::steady_clock::now() < deadline) {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(0, 200000);
    // Any reply counts, even a 401, so a server that demands a token is also seen as up.
    answering_ = static_cast<bool>(client.Get("/metrics"));
    if (!answering_) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

WebProcess::~WebProcess() { Stop(); }

int WebProcess::Stop() {
  // After the first stop pid_ is -1, and kill() with -1 would signal every process the user may
  // reach.
  if (pid_ <= 0) return -1;
  kill(pid_, SIGTERM);
  int code = WaitChild(pid_);
  pid_ = -1;
  return code;
}

std::string WebProcess::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::unique_ptr<httplib::Client> WebProcess::Client() const {
  auto client = std::make_unique<httplib::Client>("127.0.0.1", port_);
  client->set_connection_timeout(2);
  client->set_read_timeout(5);
  return client;
}

// The "local" texts are fixed and do not follow now, so tests can compare them exactly.
nlohmann::json RunningDocument(std::time_t now) {
  return {{"format", 1},
          {"pid", static_cast<int>(getpid())},
          {"running", true},
          {"activity", "polling"},
          {"started", {{"unix", now - 600}, {"local", "2027-01-03 11:50:00"}}},
          {"last_poll", {{"unix", now}, {"local", "2027-01-03 12:00:00"}}},
          {"stopped", nullptr},
          {"nodes",
           {{{"node", 1}, {"line", "Node 1  Waiting"}, {"state", "waiting"}},
            {{"node", 2}, {"line", "Node 2  Mail session"}, {"state", "mail_session"}},
            {{"node", 3}, {"line", "Node 3  Waiting"}, {"state", "waiting"}}}},
          {"lights", {{"mail", true}, {"fax", false}}},
          {"counters", {{"tosses", 7}, {"scans", 3}, {"sessions_started", 12}}},
          {"screen", nlohmann::json::array()}};
}

}  // namespace zpm::test
