#include "tests/support/test_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace zpm::test {

TestFifo::TestFifo(std::string host_path) : path_(std::move(host_path)) {
  ok_ = ::mkfifo(path_.c_str(), 0600) == 0;
}

bool TestFifo::FinishesInTime(const std::function<void()>& work,
                              std::chrono::milliseconds deadline) const {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  bool late = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (ended.wait_for(lock, deadline, [&] { return done; })) return;
    late = true;
    // An open for reading and writing is both ends at once: it lets a waiting open
    // on either side through, and the close gives a waiting read its end of file.
    while (!ended.wait_for(lock, std::chrono::milliseconds(10), [&] { return done; })) {
      int fd = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) ::close(fd);
    }
  });
  work();
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  ended.notify_one();
  watchdog.join();
  return !late;
}

}  // namespace zpm::test
