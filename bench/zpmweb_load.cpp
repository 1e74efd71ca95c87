// zpmweb beside a running zpmgr on the demo installation (its simulator playing the
// mailer tasks, so the status changes): first no client for N seconds, then 100
// clients at once for N seconds, each doing what the live page does (the page once,
// then /status.json every second) on a connection of its own. Reported: the latency
// of every request (p50, p99, the longest), the requests served, failures, and the CPU
// of zpmgr and of zpmweb in each half, side by side: zpmgr's must not change.
//   bench_zpmweb_load [--seconds N] [--clients N]
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/demo_root.h"
#include "bench/side_by_side.h"

namespace {

using Clock = std::chrono::steady_clock;

int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);
  return ntohs(address.sin_port);
}

struct Results {
  std::mutex mutex;
  std::vector<double> page_ms;
  std::vector<double> json_ms;
  std::atomic<long> failures{0};
};

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One browser's page: the page, then the status every second until the end.
void Browser(int port, Clock::time_point end, Results& results) {
  httplib::Client client("127.0.0.1", port);
  client.set_keep_alive(true);
  std::vector<double> page, json;
  Clock::time_point start = Clock::now();
  auto got = client.Get("/");
  if (got && got->status == 200)
    page.push_back(MsSince(start));
  else
    ++results.failures;
  Clock::time_point next = Clock::now();
  while (next < end) {
    start = Clock::now();
    got = client.Get("/status.json");
    if (got && got->status == 200)
      json.push_back(MsSince(start));
    else
      ++results.failures;
    next += std::chrono::seconds(1);
    std::this_thread::sleep_until(next);
  }
  std::lock_guard<std::mutex> lock(results.mutex);
  results.page_ms.insert(results.page_ms.end(), page.begin(), page.end());
  results.json_ms.insert(results.json_ms.end(), json.begin(), json.end());
}

void Report(const char* what, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
  };
  std::printf("  %-12s %7zu requests  p50 %7.3f ms  p99 %7.3f ms  longest %7.3f ms\n", what,
              ms.size(), at(0.50), at(0.99), ms.back());
}

bench::Usage Measure(pid_t a, int seconds, bench::Usage& b_usage, pid_t b) {
  bench::Usage a0 = bench::UsageOf(a), b0 = bench::UsageOf(b);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  b_usage = bench::UsageOf(b) - b0;
  return bench::UsageOf(a) - a0;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60, clients = 100;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--clients") == 0) clients = std::atoi(argv[i + 1]);
  }
  std::string root = InstallDemoRoot("zpmweb-load");
  if (root.empty()) return 1;
  int input[2];
  if (pipe(input) != 0) return 1;
  pid_t manager = bench::Start({BesideThisProgram("../manager/zpmgr")}, root + "/mgr", input[0]);
  pid_t simulator = bench::Start(
      {BesideThisProgram("../tools/zpmdemo"), "simulate", root, "--while", std::to_string(manager)},
      root, -1);
  int port = FreePort();
  pid_t web = bench::Start({BesideThisProgram("../utilities/zpmweb"), "--home", root + "/mgr",
                            "--listen", "127.0.0.1:" + std::to_string(port)},
                           "/", -1);
  std::this_thread::sleep_for(std::chrono::seconds(5));  // zpmgr starts, the sessions begin

  bench::Usage web_idle;
  bench::Usage manager_idle = Measure(manager, seconds, web_idle, web);

  Results results;
  Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  bench::Usage web_busy, manager_busy;
  std::thread measure([&] { manager_busy = Measure(manager, seconds, web_busy, web); });
  std::vector<std::thread> browsers;
  for (int i = 0; i < clients; ++i) browsers.emplace_back(Browser, port, end, std::ref(results));
  for (std::thread& browser : browsers) browser.join();
  measure.join();

  std::printf("zpmweb beside zpmgr on the demo installation, %d s each:\n", seconds);
  std::printf("  no client:    zpmgr %.3f s CPU (%ld wake-ups)   zpmweb %.3f s CPU\n",
              manager_idle.cpu, manager_idle.wakeups, web_idle.cpu);
  std::printf("  %d clients:  zpmgr %.3f s CPU (%ld wake-ups)   zpmweb %.3f s CPU\n", clients,
              manager_busy.cpu, manager_busy.wakeups, web_busy.cpu);
  Report("the page", results.page_ms);
  Report("status.json", results.json_ms);
  std::printf("  failed requests: %ld\n", results.failures.load());
  bench::Stop(web);
  bench::Stop(manager);
  bench::Stop(simulator);
  close(input[1]);
  std::filesystem::remove_all(root);
  return results.failures == 0 ? 0 : 1;
}
