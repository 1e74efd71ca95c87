/*
 * Builds one JSON object from two sources: the manager's state, and the screen cells beneath any
 * open windows, read back where the displayed text itself is wanted. StatusDocument starts the
 * object, lets AddRun put the run's fields into it and adds a section from each of the other
 * helpers. Screen and state texts pass through Text on their way in, and a value that does not
 * apply is written as null, so its key is still there for a reader.
 */
#include "manager/status/status_document.h"

#include <cctype>
#include <cstdio>

#include "foundation/records/status_file_names.h"
#include "foundation/text/text_trim.h"
#include "foundation/ui/windows.h"
#include "manager/context/version.h"
#include "manager/screen/node_window.h"
#include "platform/terminal/cp437.h"

namespace zpm {
namespace {

using nlohmann::json;

constexpr int kIndicatorColumn = 11;
constexpr int kRecentActivityRow = 18;  // the "From:" and "To:" lines, rows 18..21
constexpr int kTaskAreaLastColumn = 58;

std::string Text(std::string_view cp437) { return Cp437ToUtf8(cp437); }

// Columns first..last of a row beneath the windows, trailing blanks removed.
std::string RowText(Screen& screen, int row, int first, int last) {
  // The row is gathered and trimmed as code page bytes, one per cell, and converted last, because
  // a character can take several bytes in UTF-8.
  std::string text;
  for (int column = first; column <= last; ++column) {
    text += static_cast<char>(ReadBeneath(screen, column, row).character);
  }
  return Text(TrimRight(text));
}

// One row of the screen as runs of one attribute: [[attribute, text], ...].
json ScreenRow(ManagerContext& context, int row, bool blank_indicator) {
  // Cells "A" and "B" in attribute 7 followed by "C" in 15 give [[7, "AB"], [15, "C"]]. Trailing
  // blanks stay, unlike in RowText, since their attribute is part of the picture.
  json runs = json::array();
  std::string run;
  // No run is open yet; the first cell sets the attribute, and the empty run keeps this start
  // value out of the result.
  int attribute = -1;
  for (int column = 1; column <= context.screen.buffer().columns(); ++column) {
    Cell cell = ReadBeneath(context.screen, column, row);
    if (blank_indicator && column == kIndicatorColumn) cell.character = ' ';
    // The finished run must be stored under the old attribute before the run is cleared and the
    // attribute replaced. The pair begins with a number, so the JSON library makes it an array and
    // not an object member.
    if (cell.attribute != attribute && !run.empty()) runs.push_back({attribute, Text(run)});
    if (cell.attribute != attribute) run.clear();
    attribute = cell.attribute;
    run += static_cast<char>(cell.character);
  }
  // The loop stores a run only when the attribute changes, so the last one is still open here.
  if (!run.empty()) runs.push_back({attribute, Text(run)});
  return runs;
}

// The turning indicators of the INDICATOR switch are left out: they would change the
// file on every pass.
json ScreenRows(ManagerContext& context) {
  NodeWindowLayout layout = NodeWindowOf(context.config());
  bool indicator = context.state.switches.indicator;
  json rows = json::array();
  for (int row = 1; row <= context.screen.buffer().rows(); ++row) {
    // With the separator on row 2 and 3 node lines, rows 3 to 5 are node rows.
    bool node_row = row > layout.separator_row && row <= layout.separator_row + layout.lines;
    rows.push_back(ScreenRow(context, row, indicator && layout.lines > 0 && node_row));
  }
  return rows;
}

// The "line" value is what the screen row shows, while "status" is the text the monitor last wrote
// for the node.
json NodeValue(ManagerContext& context, int node, int row) {
  const NodeMonitor& monitor = context.state.monitor.Node(node);
  json value = {{"node", node},
                {"line", RowText(context.screen, row, 3, 79)},
                {"status", Text(monitor.last_shown)},
                {"state", status_file::NodeStateName(static_cast<uint8_t>(monitor.state))}};
  // The remote address outlives its session, so the state decides whether it is current.
  value["with"] =
      monitor.state == NodeState::kMailSession ? json(Text(monitor.remote_address)) : json(nullptr);
  // A caller may be on the line before a name is known; "user" is null until then.
  bool caller = monitor.state == NodeState::kBbsCaller && !monitor.user.user_name.empty();
  value["user"] = caller ? json(Text(monitor.user.user_name)) : json(nullptr);
  return value;
}

json Nodes(ManagerContext& context) {
  NodeWindowLayout layout = NodeWindowOf(context.config());
  json nodes = json::array();
  // Node numbers start at 1, and Node() indexes its array without a check, so the loop must stop
  // at kMonitoredNodes even if the window has more lines.
  for (int i = 1; i <= layout.lines && i <= kMonitoredNodes; ++i) {
    nodes.push_back(NodeValue(context, i, layout.NodeRow(i)));
  }
  return nodes;
}

// Nodes without a named caller are skipped, so an entry's place says nothing about its node:
// callers on nodes 1 and 3 give two entries, told apart by "node".
json BbsUsers(const ManagerContext& context) {
  json users = json::array();
  int lines = NodeWindowOf(context.config()).lines;
  for (int node = 1; node <= lines && node <= kMonitoredNodes; ++node) {
    const NodeMonitor& monitor = context.state.monitor.nodes[static_cast<size_t>(node - 1)];
    if (monitor.state != NodeState::kBbsCaller || monitor.user.user_name.empty()) continue;
    const NodeUser& user = monitor.user;
    users.push_back({{"node", node},
                     {"name", Text(user.user_name)},
                     {"location", Text(user.location)},
                     {"bps", user.speed},
                     {"status", Text(user.status_text)}});
  }
  return users;
}

// The remainders limit the digits of each number, so the text fits the buffer whatever the fields
// hold.
std::string StartText(const LocalTime& start) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", start.year % 10000,
                start.month % 100, start.day % 100, start.hour % 100, start.minute % 100);
  return text;
}

// The current event's position comes from the record's own field, the next one's is its index in
// the list that was searched. The current text is read from the screen, to the right of the recent
// activity.
json Events(ManagerContext& context, const std::optional<NextEvent>& next) {
  const EventRecord& current = context.state.events.announced_event;
  json events = {{"current", nullptr}, {"next", nullptr}};
  if (IsKnownEventTag(current.tag())) {
    events["current"] = {{"position", current.Get(event_field::kPosition)},
                         {"tag", std::string(1, current.tag())},
                         {"text", RowText(context.screen, kRecentActivityRow, 61, 79)}};
  }
  if (next) {
    events["next"] = {{"position", next->position},
                      {"tag", std::string(1, next->tag)},
                      {"start", StartText(next->start)}};
  }
  return events;
}

// The "no_" lights are the inverse of the enabled flags: they are lit while that work is switched
// off.
json Lights(const LoopState& loop) {
  return {{"mail", loop.mail_waiting},     {"fax", loop.fax_waiting},
          {"no_mail", !loop.toss_enabled}, {"no_files", !loop.files_enabled},
          {"no_scan", !loop.scan_enabled}, {"no_nodelist", !loop.nodelist_enabled}};
}

json RecentActivity(Screen& screen) {
  json lines = json::array();
  for (int row = kRecentActivityRow; row < kRecentActivityRow + 4; ++row) {
    lines.push_back(RowText(screen, row, 2, kTaskAreaLastColumn));
  }
  return lines;
}

json LogLines(const std::deque<std::string>& lines) {
  json values = json::array();
  for (const std::string& line : lines) values.push_back(LogLineValue(line));
  return values;
}

json OptionalTime(const std::optional<std::time_t>& time) {
  return time ? TimeValue(*time) : json(nullptr);
}

// A run counts as running for as long as it has no stop time, so "running" and "stopped" cannot
// contradict each other.
void AddRun(json& document, const StatusRun& run) {
  document["pid"] = run.pid;
  document["running"] = !run.stopped.has_value();
  document["activity"] = run.activity;
  document["started"] = TimeValue(run.started);
  document["last_poll"] = OptionalTime(run.last_poll);
  document["stopped"] = OptionalTime(run.stopped);
  document["end_reason"] = run.end_reason.empty() ? json(nullptr) : json(Text(run.end_reason));
  document["poll_seconds"] = status_file::kPollSeconds;
}

}  // namespace

json TimeValue(std::time_t unix_time) {
  LocalTime local = FromUnixTime(unix_time);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", local.year % 10000,
                local.month % 100, local.day % 100, local.hour % 100, local.minute % 100,
                local.second % 100);
  return {{"unix", unix_time}, {"local", text}};
}

json LogLineValue(const std::string& line) {
  // Reads the line without a bounds check; the size test below has to come first in the condition.
  auto digit = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(line[i])) != 0; };
  // In "+ 12:00 text" the log character is at 0, blanks are at 1 and 7, the digits at 2, 3, 5 and
  // 6, and the text starts at 8. A line of exactly 8 characters passes and has empty text.
  bool stamped = line.size() >= 8 && line[1] == ' ' && digit(2) && digit(3) && digit(5) &&
                 digit(6) && line[7] == ' ';
  if (!stamped) return {{"char", ""}, {"time", ""}, {"text", Text(line)}};
  return {{"char", Text(line.substr(0, 1))},
          {"time", line.substr(2, 5)},
          {"text", Text(line.substr(8))}};
}

// The inputs are references and must live through the call; the returned document holds its own
// copies.
json StatusDocument(ManagerContext& context, const StatusInputs& inputs) {
  json document = {{"format", status_file::kFormat},
                   {"program", std::string("zpmgr ") + std::string(kVersionText)}};
  AddRun(document, inputs.run);
  document["nodes"] = Nodes(context);
  document["event"] = Events(context, inputs.next_event);
  document["lights"] = Lights(context.state.loop);
  // The number of log lines the window has room for; "log" carries every line passed in, which can
  // be more.
  document["log_window_rows"] = NodeWindowOf(context.config()).log_slots;
  document["log"] = LogLines(inputs.log_lines);
  document["recent_activity"] = RecentActivity(context.screen);
  document["bbs_users"] = BbsUsers(context);
  document["counters"] = {{"tosses", context.state.counts.tosses},
                          {"scans", context.state.counts.scans},
                          {"sessions_started", context.state.counts.sessions_started}};
  document["screen"] = ScreenRows(context);
  return document;
}

}  // namespace zpm
