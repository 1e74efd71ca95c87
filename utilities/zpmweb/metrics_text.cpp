/*
 * Builds the metrics by appending to one string: first the families drawn from the judged
 * condition, then the node counts, then a fixed table of numbers looked up in the document. Family
 * writes the two header lines and must come before the samples of the same name. Lookups that find
 * nothing give 0, so a null document yields the same families as a full one.
 */
#include "utilities/zpmweb/metrics_text.h"

#include <array>
#include <cstdint>
#include <map>

#include "foundation/records/status_file_names.h"

namespace zpm::web {
namespace {

void Family(std::string& out, const std::string& name, const char* type, const char* help) {
  out += "# HELP " + name + " " + help + "\n";
  out += "# TYPE " + name + " " + type + "\n";
}

// Some callers pass a comparison, which converts to 1 or 0.
void Sample(std::string& out, const std::string& name, int64_t value) {
  out += name + " " + std::to_string(value) + "\n";
}

// A number of the document under document[object][key]; 0 when absent.
int64_t NumberAt(const nlohmann::json& document, const char* object, const char* key) {
  if (!document.is_object()) return 0;
  auto outer = document.find(object);
  if (outer == document.end() || !outer->is_object()) return 0;
  auto inner = outer->find(key);
  if (inner == outer->end()) return 0;
  // A boolean counts as 1 or 0; text and fractions fall through to 0 below.
  if (inner->is_boolean()) return inner->get<bool>() ? 1 : 0;
  return inner->is_number_integer() ? inner->get<int64_t>() : 0;
}

// Starts each known state at 0, so that a state without nodes still gets its sample. A state
// outside kNodeStateNames is skipped, not added: two nodes in a known state and one in an unknown
// state give 2 and no extra line.
std::map<std::string, int64_t> NodesByState(const nlohmann::json& document) {
  std::map<std::string, int64_t> counts;
  for (std::string_view name : status_file::kNodeStateNames) counts[std::string(name)] = 0;
  // The contains test has to come first: on a const document, operator[] may only be used with a
  // key that exists.
  if (!document.is_object() || !document.contains("nodes")) return counts;
  for (const nlohmann::json& node : document["nodes"]) {
    if (!node.is_object() || !node.contains("state") || !node["state"].is_string()) continue;
    std::string state = node["state"].get<std::string>();
    if (counts.count(state) != 0) ++counts[state];
  }
  return counts;
}

void ConditionFamilies(std::string& out, const ManagerCondition& condition) {
  Family(out, "zpmgr_up", "gauge", "1 while the task manager runs, 0 when it does not.");
  // A manager that is there but not polling gives zpmgr_up 1 and zpmgr_polling 0; one that has
  // ended gives 0 for both.
  Sample(
      out, "zpmgr_up",
      condition.condition == Condition::kRunning || condition.condition == Condition::kNotPolling);
  Family(out, "zpmgr_polling", "gauge", "1 while the task manager's last poll is recent.");
  Sample(out, "zpmgr_polling", condition.condition == Condition::kRunning);
  Family(out, "zpmgr_last_poll_age_seconds", "gauge",
         "Seconds since the task manager's last poll (-1: none known).");
  Sample(out, "zpmgr_last_poll_age_seconds", condition.poll_age.value_or(-1));
}

void NodeFamily(std::string& out, const nlohmann::json& document) {
  Family(out, "zpmgr_nodes", "gauge", "Node lines in each state.");
  for (const auto& [state, count] : NodesByState(document)) {
    // The label needs no escaping as long as it comes from kNodeStateNames and not from the file.
    out += "zpmgr_nodes{state=\"" + state + "\"} " + std::to_string(count) + "\n";
  }
}

void DocumentFamilies(std::string& out, const nlohmann::json& document) {
  struct Entry {
    const char* name;
    const char* type;
    const char* object;
    const char* key;
    const char* help;
  };
  // The third and fourth fields are the path NumberAt follows: "lights" and "mail" read
  // document["lights"]["mail"]. A further metric needs its row here and a larger array size.
  static constexpr std::array<Entry, 6> kEntries = {{
      {"zpmgr_mail_waiting", "gauge", "lights", "mail", "1 while netmail for the system waits."},
      {"zpmgr_fax_waiting", "gauge", "lights", "fax", "1 while a new fax waits."},
      {"zpmgr_tosses_total", "counter", "counters", "tosses", "Tosser runs since the start."},
      {"zpmgr_scans_total", "counter", "counters", "scans", "Message-base scans since the start."},
      {"zpmgr_sessions_started_total", "counter", "counters", "sessions_started",
       "Mail sessions started since the start."},
      {"zpmgr_start_time_seconds", "gauge", "started", "unix",
       "When the task manager started, in seconds since 1970."},
  }};
  for (const Entry& entry : kEntries) {
    Family(out, entry.name, entry.type, entry.help);
    Sample(out, entry.name, NumberAt(document, entry.object, entry.key));
  }
}

}  // namespace

std::string MetricsText(const nlohmann::json& document, const ManagerCondition& condition) {
  std::string out;
  ConditionFamilies(out, condition);
  NodeFamily(out, document);
  DocumentFamilies(out, document);
  return out;
}

}  // namespace zpm::web
