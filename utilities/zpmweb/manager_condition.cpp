/*
 * Judges from a parsed status file, the current time and a process check whether the manager runs.
 * Small readers fetch the fields and give an empty value for one that is absent or of the wrong
 * type. JudgeManager asks the file's own running flag first, then the process id, and the age of
 * the last poll last.
 */
#include "utilities/zpmweb/manager_condition.h"

#include "foundation/records/status_file_names.h"

namespace zpm::web {
namespace {

// A time of the file: {"unix": seconds, "local": text}; no value when absent.
std::optional<std::time_t> UnixOf(const nlohmann::json& document, const char* key) {
  auto time = document.find(key);
  if (time == document.end() || !time->is_object()) return std::nullopt;
  auto unix = time->find("unix");
  if (unix == time->end() || !unix->is_number_integer()) return std::nullopt;
  return unix->get<std::time_t>();
}

std::string LocalOf(const nlohmann::json& document, const char* key) {
  auto time = document.find(key);
  if (time == document.end() || !time->is_object()) return {};
  auto local = time->find("local");
  return local != time->end() && local->is_string() ? local->get<std::string>() : std::string();
}

bool SaysRunning(const nlohmann::json& document) {
  auto running = document.find("running");
  return running != document.end() && running->is_boolean() && running->get<bool>();
}

int PidOf(const nlohmann::json& document) {
  auto pid = document.find("pid");
  return pid != document.end() && pid->is_number_integer() ? pid->get<int>() : 0;
}

}  // namespace

std::string ConditionName(Condition condition) {
  switch (condition) {
    case Condition::kRunning: return "running";
    case Condition::kNotPolling: return "not-polling";
    case Condition::kNotRunning: return "not-running";
    case Condition::kNoStatus: break;
  }
  return "no-status";
}

ManagerCondition JudgeManager(const nlohmann::json& document, std::time_t now,
                              const std::function<bool(int pid)>& process_exists) {
  ManagerCondition result;
  // A null document keeps the defaults: kNoStatus, no age and an empty since.
  if (!document.is_object()) return result;
  std::optional<std::time_t> last_poll = UnixOf(document, "last_poll");
  // A poll time ahead of now gives 0, not a negative age: now 100 and a last poll at 130 give 0.
  // poll_age is set exactly when last_poll is, which the dereference further down relies on.
  if (last_poll) result.poll_age = now > *last_poll ? now - *last_poll : 0;
  result.since = LocalOf(document, "last_poll");
  if (!SaysRunning(document)) {
    result.condition = Condition::kNotRunning;
    if (!LocalOf(document, "stopped").empty()) result.since = LocalOf(document, "stopped");
    return result;
  }
  int pid = PidOf(document);
  // PidOf gives 0 when the file names no process; the check is then skipped and the poll's age
  // decides.
  if (pid > 0 && !process_exists(pid)) {
    result.condition = Condition::kNotRunning;
  } else if (!last_poll || *result.poll_age > status_file::kStaleSeconds) {
    result.condition = Condition::kNotPolling;
  } else {
    result.condition = Condition::kRunning;
  }
  return result;
}

}  // namespace zpm::web
