// What the task status monitor remembers about every watched node from one pass to
// the next, the working data of the node a pass is processing, and the hooks through
// which the monitor reaches the parts of the task manager built around it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/records/external_program.h"
#include "foundation/records/field_record.h"
#include "foundation/records/task_status_record.h"
#include "foundation/text/fido_address.h"
#include "manager/state/bbs_file_copies.h"
#include "platform/files/change_stamp.h"

namespace zpm {

inline constexpr int kMonitoredNodes = 15;
inline constexpr int kSessionKeyCount = 32;
inline constexpr size_t kStatusTextLength = 69;
inline constexpr size_t kTemplateLength = 68;

// What the monitor found on a node; the rules engine and the nodelist update read it.
enum class NodeState : uint8_t {
  kInactive = 0,
  kWaiting = 1,
  kBbsCaller = 2,
  kMailSession = 3,
  kFrozen = 4,
  kTerminal = 5,
  kRuleStatus = 6,
};

// The caller on a node's BBS line, as the BBS's files describe him.
struct NodeUser {
  std::string user_name;
  std::string handle;
  uint8_t line = 0;
  uint16_t speed = 0;  // bps, 0 = local
  std::string location;
  uint8_t status = 255;   // 255: status_text is shown
  uint8_t attribute = 0;  // bit 0 hidden, bit 3 do not disturb
  std::string status_text = "no status";
  uint16_t calls = 0;
  bool operator==(const NodeUser&) const = default;
};

// The cleared caller of a node: no name, the node's own line, status "no status".
inline NodeUser ClearedNodeUser(int node) {
  NodeUser user;
  user.line = static_cast<uint8_t>(node);
  return user;
}

struct NodeMonitor {
  NodeState state = NodeState::kInactive;
  std::string last_shown;       // the text last written to the node's line
  std::string remote_address;   // the remote system of the current or last session
  bool session_pending = true;  // no session start handled since last outside a session
  NodeUser user;
  NodeUser previous_user;
  bool login_log_pending = false;     // the next caller's arrival is logged
  bool login_notice_pending = false;  // the next caller's login is announced
  bool caller_sound_pending = false;
  // The keys the remote was last identified from, and the result, so that a session
  // shown without its address is not looked up again on every pass.
  std::vector<std::string> identified_keys;
  std::optional<FidoAddress> identified_address;
};

// The seven status templates of a node after the defaults have been applied.
struct StatusTemplates {
  std::string logging_in;
  std::string task_inactive;
  std::string user_online;
  std::string waiting_call;
  std::string task_asleep;
  std::string session;
  std::string zp_terminal;
};

// The node a pass is working on.
struct NodePass {
  int node = 1;
  int task = 0;  // the mailer task number that belongs to the node in this pass
  bool announce = false;
  StatusTemplates templates;
  std::string status_text;
};

// Calls out of the monitor into parts that are wired by the main program. An empty
// hook does nothing (or yields nothing).
struct MonitorHooks {
  // Writes a forced poll to the address (a mail-session rule).
  std::function<void(const FidoAddress&)> forced_poll;
  // Evaluates a "Change node status" rule for a node; the status text it yields.
  std::function<std::optional<std::string>(const FieldRecord& rule, int node)> node_status_rule;
  // Asks the recent-activity display to bring itself up to date.
  std::function<void()> update_recent_activity;
  // Switches a blanked screen on again.
  std::function<void()> wake_screen;
  // Advances the activity indicator of every node line (INDICATOR switch).
  std::function<void()> advance_indicators;
  // Runs an external program the way the utility runner does (change_dir clear).
  std::function<void(const ExternalProgram&)> run_program;
};

// SEMAFORE.MGR as last read, with the stamp taken just before the read: the file is
// read again only when the stamp no longer proves it unchanged.
struct TaskStatusCopy {
  std::string host_path;
  std::optional<ChangeStamp> stamp;
  std::vector<TaskStatusRecord> records;
};

struct MonitorState {
  std::array<NodeMonitor, kMonitoredNodes> nodes;
  std::optional<TaskStatusCopy> task_status;
  // USERON.BBS, NODES.DAT, USERNET and the last-caller files, read on change only.
  FileCopies bbs_files;
  // The session keys found for the session being started.
  std::array<std::string, kSessionKeyCount> session_keys;
  MonitorHooks hooks;

  NodeMonitor& Node(int node) { return nodes[static_cast<size_t>(node - 1)]; }
  void ClearSessionKeys() { session_keys.fill(std::string()); }
};

}  // namespace zpm
