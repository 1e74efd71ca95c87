// The status file's document: what the status screen shows (every node line with its
// state, the event in force and the next one, the lights, the log window's last 50
// lines, the recent activity, the BBS callers) and what the run knows of itself, as
// one JSON object. Texts are the screen's code page 437 as UTF-8.
#pragma once

#include <deque>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "manager/context/manager_context.h"
#include "manager/status/next_event.h"
#include "manager/status/status_run.h"

namespace zpm {

struct StatusInputs {
  const StatusRun& run;
  const std::deque<std::string>& log_lines;  // the log window's kept lines, oldest first
  const std::optional<NextEvent>& next_event;
};

nlohmann::json StatusDocument(ManagerContext& context, const StatusInputs& inputs);

// "2027-01-03 12:00:05" in local time; {"unix": seconds, "local": that text}.
nlohmann::json TimeValue(std::time_t unix_time);

// A log window line ("+ 12:00 text") as {"char", "time", "text"}; a line without the
// log character and the time (a message of the log itself) has both empty.
nlohmann::json LogLineValue(const std::string& line);

}  // namespace zpm
