#include "platform/files/file_watch.h"

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace zpm {
namespace {

constexpr uint32_t kFileEvents = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
constexpr uint32_t kDirectoryEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE;

// ppoll with every signal let through.
int WaitFor(pollfd* fds, nfds_t count, std::chrono::steady_clock::time_point deadline) {
  auto left =
      std::chrono::ceil<std::chrono::nanoseconds>(deadline - std::chrono::steady_clock::now());
  int64_t ns = std::max<int64_t>(0, left.count());
  timespec timeout{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  sigset_t none;
  sigemptyset(&none);
  return ppoll(fds, count, &timeout, &none);
}

}  // namespace

FileWatch::FileWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FileWatch::~FileWatch() {
  if (fd_ >= 0) close(fd_);
}

void FileWatch::Watch(const std::string& host_path) {
  path_ = host_path;
  size_t slash = host_path.rfind('/');
  directory_ = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
  name_ = slash == std::string::npos ? host_path : host_path.substr(slash + 1);
  if (fd_ < 0) return;
  directory_watch_ = inotify_add_watch(fd_, directory_.c_str(), kDirectoryEvents);
  WatchFile();
}

// A watch follows the file, not its name: a new file under the name needs its own.
void FileWatch::WatchFile() {
  if (fd_ >= 0) file_watch_ = inotify_add_watch(fd_, path_.c_str(), kFileEvents);
}

// Drains the queue; true when an event concerned the watched file or its name.
bool FileWatch::ReadEvents() {
  alignas(inotify_event) char buffer[4096];
  bool changed = false;
  for (;;) {
    ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got <= 0) break;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      bool named = event->wd == directory_watch_ && event->len > 0 && name_ == event->name;
      if (named && (event->mask & (IN_CREATE | IN_MOVED_TO))) WatchFile();
      changed = changed || named || event->wd != directory_watch_;
    }
  }
  return changed;
}

bool FileWatch::Wait(int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  if (fd_ < 0) {
    WaitFor(nullptr, 0, deadline);
    return false;
  }
  // The directory may have been missing when Watch was called.
  if (directory_watch_ < 0) Watch(path_);
  if (file_watch_ < 0) WatchFile();
  for (;;) {
    pollfd ready{fd_, POLLIN, 0};
    int result = WaitFor(&ready, 1, deadline);
    if (result <= 0) return false;  // the time is up, or a signal came
    if (ReadEvents()) return true;
  }
}

}  // namespace zpm
