// Sleeping until a file changes: inotify on the file and on its directory, so that a
// write, a truncation, the name moved away (log rotation) and a new file under the
// name each end the wait. Without inotify the wait sleeps its time out, so a caller
// that looks at the file after every wait still sees every change, only later.
#pragma once

#include <string>

namespace zpm {

class FileWatch {
 public:
  FileWatch();
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;

  // Watches host_path, which need not exist yet, and the entries of its directory.
  void Watch(const std::string& host_path);

  // Blocks until the watched file changed or its name was made, moved or removed, or
  // until timeout_ms passed or a signal arrived; true when a change ended it. Changes
  // to other files of the directory do not end it. Every signal is let through while
  // it waits (ppoll): a program that blocks its stop signals elsewhere takes them only
  // here, so none can come between its look at the stop flag and the wait.
  bool Wait(int timeout_ms);

 private:
  void WatchFile();
  bool ReadEvents();

  int fd_ = -1;
  int file_watch_ = -1;
  int directory_watch_ = -1;
  std::string path_;
  std::string directory_;
  std::string name_;
};

}  // namespace zpm
