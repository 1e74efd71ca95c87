// /metrics: the task manager's status in the Prometheus text exposition format
// (version 0.0.4), for a monitoring system to scrape.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "utilities/zpmweb/manager_condition.h"

namespace zpm::web {

inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

// Every family is written, also without a status file (the manager is then down and
// the rest is zero), so that a dashboard never loses its series.
std::string MetricsText(const nlohmann::json& document, const ManagerCondition& condition);

}  // namespace zpm::web
