// The task manager's status file as zpmweb serves it: read again only when the
// manager has replaced it, and shared by every request thread.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/files/change_stamp.h"

namespace zpm::web {

// More than any status file holds: a larger one is not read.
inline constexpr size_t kMaxStatusBytes = 1 << 20;

struct StatusSnapshot {
  bool present = false;     // the file could be read
  std::string text;         // as the manager wrote it
  nlohmann::json document;  // parsed; null when the text is no JSON object
};

class StatusSource {
 public:
  // directory: the manager directory, a host path.
  explicit StatusSource(std::string directory);

  // The file as it is now; the same snapshot while the file is unchanged.
  std::shared_ptr<const StatusSnapshot> Current();

 private:
  std::shared_ptr<const StatusSnapshot> Read(const std::string& host_path);

  std::string directory_;
  std::mutex mutex_;
  std::string host_path_;  // found without regard to case once it exists
  std::optional<ChangeStamp> stamp_;
  std::shared_ptr<const StatusSnapshot> snapshot_;
};

}  // namespace zpm::web
