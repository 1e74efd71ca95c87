// What a status file says about its task manager now: running, running but no longer
// polling (a program runs, it sleeps, it hangs), ended, or never seen. A manager that
// was killed cannot say so itself: its process being gone, or a last poll older than
// the limit, tells.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace zpm::web {

enum class Condition {
  kRunning,
  kNotPolling,  // the process is there but has not polled for kStaleSeconds
  kNotRunning,
  kNoStatus,  // no status file (or none that can be read)
};

struct ManagerCondition {
  Condition condition = Condition::kNoStatus;
  // Seconds since the last poll; no value without one.
  std::optional<std::time_t> poll_age;
  std::string since;  // local time text of the stop, or of the last poll
};

// "running", "not-polling", "not-running", "no-status".
std::string ConditionName(Condition condition);

// document: the parsed status file (null when there is none). process_exists tells
// whether the manager's process id is still taken.
ManagerCondition JudgeManager(const nlohmann::json& document, std::time_t now,
                              const std::function<bool(int pid)>& process_exists);

}  // namespace zpm::web
