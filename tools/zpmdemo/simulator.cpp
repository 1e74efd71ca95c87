/*
 * Plays mailer tasks by leaving the files that real ones would leave. Step, called at regular
 * intervals, stores the time, checks whether the manager still runs and then moves each node's
 * state machine on; nothing here sleeps, since an activity just records the moment at which it
 * ends. A waiting node rolls for a session, a terminal visit or a BBS caller, and ending a session
 * or a call updates the last-call counters. The semaphores that show a node's activity go through
 * owned_, so Stop can remove them whatever state the nodes are in.
 */
#include "tools/zpmdemo/simulator.h"

#include <algorithm>

#include "foundation/records/last_call_record.h"
#include "foundation/records/session_work_file.h"
#include "foundation/run/manager_semaphores.h"
#include "foundation/text/crc32.h"
#include "foundation/text/number_texts.h"
#include "foundation/text/time_texts.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"
#include "tools/zpmdemo/history_append.h"
#include "tools/zpmdemo/packet_file.h"
#include "tools/zpmdemo/users_online_clear.h"

namespace zpm::demo {
namespace {

constexpr int64_t kRouteIntervalMs = 5 * 60 * 1000;
constexpr int64_t kLoginDelayMs = 4 * 1000;

struct Caller {
  std::string_view name;  // LINEMARK wants underscores for blanks
  std::string_view city;
  std::string_view speed;
};
constexpr Caller kCallers[] = {
    {"Jane_Doe", "Springfield", "28800"}, {"Karl_Meier", "Bonn", "14400"},
    {"Olga_Petrova", "Leipzig", "33600"}, {"Tom_Baker", "Aachen", "0"},
    {"Mia_Novak", "Koblenz", "64000"},
};

int64_t Milliseconds(const LocalTime& t) {
  return static_cast<int64_t>(ToUnixTime(t)) * 1000 + t.millisecond;
}

std::string ClockText(const LocalTime& t) {
  return PadLeft(t.hour, 2, '0') + ":" + PadLeft(t.minute, 2, '0') + ":" +
         PadLeft(t.second, 2, '0');
}

// The configured Received name with its wildcards filled in for the task.
std::string ReceivedName(const std::string& mask, int task) {
  // For task 7 the mask IN*.? becomes IN007.0: the star is the task in three digits, the question
  // mark a plain 0.
  std::string name;
  for (char c : mask) {
    if (c == '*') {
      name += PadLeft(task, 3, '0');
    } else {
      name += c == '?' ? '0' : c;
    }
  }
  return name;
}

}  // namespace

// runs_ is sized from setup_ because the parameter has been moved from by then, which needs setup_
// to be declared before runs_. Entry i of runs_ belongs to entry i of setup_.nodes.
Simulator::Simulator(SimulatorSetup setup, Dice dice, LinemarkRunner linemark, std::ostream& out)
    : setup_(std::move(setup)),
      dice_(std::move(dice)),
      linemark_(std::move(linemark)),
      out_(out),
      runs_(setup_.nodes.size()) {}

bool Simulator::Step(const LocalTime& now) {
  now_ = now;
  now_ms_ = Milliseconds(now);
  if (ManagerGone(now_ms_)) return false;
  // Looked up once per step, so all nodes act on the same answer.
  bool sleep_requested = FileExists(setup_.semaphore1 + manager_semaphore::kFreezeMailers);
  for (size_t i = 0; i < runs_.size(); ++i) StepNode(setup_.nodes[i], runs_[i], sleep_requested);
  TouchRoute();
  return true;
}

void Simulator::Stop() {
  for (size_t i = 0; i < runs_.size(); ++i) {
    // The users-online line has to be cleared before the run is reset, since caller_named is what
    // tells that there is one.
    if (runs_[i].caller_named) ClearUsersOnlineLine(setup_.users_online_file, setup_.nodes[i].node);
    runs_[i] = NodeRun{};
  }
  owned_.RemoveAll();
  Say("simulator stopped; its semaphores are removed");
}

bool Simulator::ManagerGone(int64_t now_ms) {
  if (manager_alive_) {
    if (manager_alive_()) return false;
    Say("the task manager has ended");
    return true;
  }
  const std::string& sem = setup_.semaphore1;
  if (FileExists(sem + manager_semaphore::kAlive) || FileExists(sem + manager_semaphore::kShell) ||
      FileExists(sem + manager_semaphore::kAsleep)) {
    if (!manager_seen_) Say("the task manager is running");
    manager_seen_ = true;
    manager_last_seen_ms_ = now_ms;
    return false;
  }
  // A manager never seen is never reported gone, so the simulator may be started first. Later, a
  // gap shorter than kManagerGoneMs is tolerated.
  if (manager_seen_ && now_ms - manager_last_seen_ms_ >= kManagerGoneMs) {
    Say("the task manager has been gone for 30 seconds");
    return true;
  }
  return false;
}

void Simulator::StepNode(const SimulatedNode& node, NodeRun& run, bool sleep_requested) {
  std::string me = "node " + std::to_string(node.node) + ": ";
  switch (run.activity) {
    case Activity::kStarting:
      // When an alive file that is not ours exists, Create leaves it alone and the node still goes
      // on to wait; StartCaller then refuses callers, because it needs to own that file.
      if (owned_.Create(node.alive, now_)) Say(me + "mailer task up, waiting for calls");
      Wait(run);
      return;
    case Activity::kWaiting:
      // Tested ahead of the timer, so a waiting node freezes at once. Nodes in a session, a
      // terminal or a call finish that first.
      if (sleep_requested) {
        owned_.Create(node.asleep, now_);
        run.activity = Activity::kFrozen;
        Say(me + manager_semaphore::kFreezeMailers + " found, mailer task frozen");
        return;
      }
      if (now_ms_ < run.until_ms) return;
      // Of the ten results, 0 to 4 start a session, 5 a terminal, 6 to 8 a caller and 9 nothing.
      // Away from the BBS node 6 to 8 do nothing either, so four in ten just wait again.
      switch (dice_(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: StartSession(node, run); return;
        case 5: StartTerminal(node, run); return;
        case 6:
        case 7:
        case 8:
          if (node.node == setup_.bbs_node) {
            StartCaller(node, run);
            return;
          }
          break;
        default: break;
      }
      Wait(run);
      return;
    case Activity::kSession:
      if (now_ms_ >= run.until_ms) EndSession(node, run);
      return;
    case Activity::kTerminal:
      if (now_ms_ < run.until_ms) return;
      owned_.Remove(TerminalSemaphore(node));
      Say(me + "terminal mode ended");
      Wait(run);
      return;
    case Activity::kCaller:
      if (!run.caller_named && now_ms_ >= run.name_at_ms) NameCaller(node, run);
      if (now_ms_ >= run.until_ms) EndCaller(node, run);
      return;
    case Activity::kFrozen:
      if (sleep_requested) return;
      owned_.Remove(node.asleep);
      Say(me + manager_semaphore::kFreezeMailers + " gone, mailer task awake");
      // The old deadline may have passed during the freeze; a new wait keeps the node from acting
      // right away.
      Wait(run);
      return;
  }
}

void Simulator::Wait(NodeRun& run) {
  run.activity = Activity::kWaiting;
  run.until_ms = now_ms_ + Seconds(8, 30);
}

int64_t Simulator::Seconds(int from, int to) {
  // Both ends are included: Seconds(8, 30) rolls dice_(23), which gives 0 to 22, so 8000 to 30000
  // ms. The upper end must not be below the lower one.
  return (from + static_cast<int64_t>(dice_(static_cast<uint32_t>(to - from + 1)))) * 1000;
}

void Simulator::Say(const std::string& text) {
  out_ << ClockText(now_) << "  " << text << std::endl;
}

std::string Simulator::TerminalSemaphore(const SimulatedNode& node) const {
  return setup_.semaphore1 + manager_semaphore::TaskInTerminal(node.task);
}

void Simulator::StartSession(const SimulatedNode& node, NodeRun& run) {
  if (setup_.remotes.empty()) return Wait(run);
  run.remote = setup_.remotes[dice_(static_cast<uint32_t>(setup_.remotes.size()))];
  run.inbound = dice_(2) == 0;
  run.work_file = SessionWorkFileName(setup_.semaphore1, node.task, run.remote.address);
  // The activity changes only once the file exists; on refusal the node simply waits again. The
  // name is kept in run because EndSession has to remove the very same file.
  if (!owned_.Create(run.work_file, now_)) return Wait(run);
  run.activity = Activity::kSession;
  run.until_ms = now_ms_ + Seconds(8, 20);
  Say("node " + std::to_string(node.node) + ": mail session with " + run.remote.name + " (" +
      AddressText(run.remote.address) + ")" + (run.inbound ? ", they called" : ", we called"));
}

void Simulator::EndSession(const SimulatedNode& node, NodeRun& run) {
  owned_.Remove(run.work_file);
  Say("node " + std::to_string(node.node) + ": session with " + AddressText(run.remote.address) +
      " ended");
  if (run.inbound) ReceivePacket(node, run);
  UpdateLastCall(node, run, false);
  RecordHistory(node, run);
  Wait(run);
}

// The session in the task's inbound or outbound history, as the mailer keeps it.
void Simulator::RecordHistory(const SimulatedNode& node, const NodeRun& run) {
  namespace f = history_field;
  HistoryRecord record;
  record.Set(f::kYear, static_cast<uint16_t>(now_.year));
  record.Set(f::kMonth, static_cast<uint16_t>(now_.month));
  record.Set(f::kDay, static_cast<uint16_t>(now_.day));
  record.Set(f::kHour, static_cast<uint16_t>(now_.hour));
  record.Set(f::kMinute, static_cast<uint16_t>(now_.minute));
  record.Set(f::kSecond, static_cast<uint16_t>(now_.second));
  record.Set(f::kZone, run.remote.address.zone);
  record.Set(f::kNet, run.remote.address.net);
  record.Set(f::kNode, run.remote.address.node);
  record.Set(f::kPoint, run.remote.address.point);
  record.Set(f::kSystemName, run.remote.name);
  record.Set(f::kLocation, run.remote.location);
  record.Set(f::kTask, static_cast<uint8_t>(node.task));
  // Made up: 20 to 299 seconds, unrelated to the 8 to 20 the session was planned to last.
  record.Set(f::kSessionSeconds, static_cast<uint16_t>(20 + dice_(280)));
  record.Set(f::kBytesReceived, static_cast<int32_t>(run.inbound ? 2000 + dice_(60000) : 0));
  record.Set(f::kBytesSent, static_cast<int32_t>(1000 + dice_(30000)));
  HistoryKind kind = run.inbound ? HistoryKind::kInbound : HistoryKind::kOutbound;
  if (AppendHistoryRecord(setup_.mailer, kind, node.task, record)) {
    Say("node " + std::to_string(node.node) + ": session written to " +
        HistoryFileName(kind, node.task));
  }
}

void Simulator::ReceivePacket(const SimulatedNode& node, const NodeRun& run) {
  std::string name;
  do {
    // The serial goes up with each try, so nodes receiving within the same second get different
    // names and a taken name leads to the next.
    name = Hex8(static_cast<uint32_t>(ToUnixTime(now_)) + packet_serial_++) + ".PKT";
  } while (FileExists(setup_.inbound + name));
  ByteRecord packet = EmptyPacket(run.remote.address, setup_.own_address, now_);
  // The packet is written before the Received file appears, so a program waiting for that file
  // finds the packet in place. When the write fails, neither the Received file nor a log line
  // follows.
  if (!ReplaceFileAtomically(setup_.inbound + name, packet.raw())) return;
  std::string text = "node " + std::to_string(node.node) + ": received " + name;
  PathParts received = SplitPath(ReceivedName(setup_.received, node.task));
  // Made with TouchFile rather than through owned_, so this file stays after Stop.
  if (!received.name.empty() && TouchFile(received.dir + received.name + received.ext, now_)) {
    text += ", created " + received.name + received.ext;
  }
  Say(text);
}

void Simulator::UpdateLastCall(const SimulatedNode& node, const NodeRun& run, bool human) {
  std::string file_name = setup_.mailer + LastCallFileName(node.task);
  LastCallFile file = ReadLastCallFile(file_name, kFileOpenAttempts);
  LastCallRecord record = file.result == LastCallOpen::kRead ? file.record : LastCallRecord();
  // The day of the file's own stamp tells which day the counters belong to, which is why a
  // successful write below sets the stamp to now.
  if (file.result == LastCallOpen::kRead) RollOverDay(record, DayOfStamp(file.stamp, now_));
  // This is a copy: changes reach the record only through SetCounters below.
  ActivityCounters today = record.Counters(last_call_field::kTodayOffset);
  if (human) {
    today.human_callers = AddHeld(today.human_callers, 1);
  } else {
    const LastCallHalf& half = run.inbound ? last_call_field::kInbound : last_call_field::kOutbound;
    record.Set(half.system_name, run.remote.name);
    record.Set(half.second_line, run.remote.location);
    record.SetAddress(half, run.remote.address);
    record.Set(half.time, static_cast<int32_t>(DateToSeconds(now_)));
    uint32_t bytes = 2000 + dice_(60000);
    if (run.inbound) {
      today.inbound_mail_calls = AddHeld(today.inbound_mail_calls, 1);
      today.files_received = AddHeld(today.files_received, 1);
      today.bytes_received += bytes;
    } else {
      today.outbound_mail_calls = AddHeld(today.outbound_mail_calls, 1);
      today.files_sent = AddHeld(today.files_sent, 1);
      today.bytes_sent += bytes;
    }
    // One roll in eight counts as failed. Such a session still adds its call, file and bytes,
    // which were counted above.
    if (dice_(8) == 7) {  // now and then a session fails
      today.failed_sessions = AddHeld(today.failed_sessions, 1);
    } else {
      today.completed_sessions = AddHeld(today.completed_sessions, 1);
    }
  }
  record.SetCounters(last_call_field::kTodayOffset, today);
  if (WriteLastCallFile(file_name, record)) {
    SetHostFileTime(HostPath(file_name).c_str(), ToUnixTime(now_));
  }
}

void Simulator::StartTerminal(const SimulatedNode& node, NodeRun& run) {
  if (!owned_.Create(TerminalSemaphore(node), now_)) return Wait(run);
  run.activity = Activity::kTerminal;
  run.until_ms = now_ms_ + Seconds(10, 25);
  Say("node " + std::to_string(node.node) + ": terminal mode");
}

// Refuses when the alive file is not one the simulator made, or when a user-online file is already
// there; the node then waits again.
void Simulator::StartCaller(const SimulatedNode& node, NodeRun& run) {
  // The line passes to the BBS: the mailer task is not alive while a caller is on.
  if (!owned_.Owns(node.alive) || FileExists(node.user_online)) return Wait(run);
  owned_.Remove(node.alive);
  owned_.Create(node.user_online, now_);
  run.activity = Activity::kCaller;
  run.caller_named = false;
  run.name_at_ms = now_ms_ + kLoginDelayMs;
  run.until_ms = now_ms_ + Seconds(25, 60);
  Say("node " + std::to_string(node.node) + ": human caller, the BBS takes the line");
}

void Simulator::NameCaller(const SimulatedNode& node, NodeRun& run) {
  const Caller& caller = kCallers[dice_(static_cast<uint32_t>(std::size(kCallers)))];
  std::vector<std::string> arguments = {
      "-File:" + HostPath(setup_.users_online_file), "-Line:" + std::to_string(node.node),
      "-Name:" + std::string(caller.name),           "-City:" + std::string(caller.city),
      "-Speed:" + std::string(caller.speed),         "-Status:0",
      "-Calls:" + std::to_string(1 + dice_(200))};
  // The runner from LinemarkRunnerFor waits for the program to exit, so all nodes stand still
  // meanwhile. The result also decides whether EndCaller and Stop have a line to clear.
  run.caller_named = linemark_(arguments);
  if (!run.caller_named) {
    Say("node " + std::to_string(node.node) + ": LINEMARK failed; the caller stays unnamed");
    run.name_at_ms = run.until_ms;  // no second try
    return;
  }
  std::string name(caller.name);
  std::replace(name.begin(), name.end(), '_', ' ');
  Say("node " + std::to_string(node.node) + ": " + name + " logged in (LINEMARK)");
}

void Simulator::EndCaller(const SimulatedNode& node, NodeRun& run) {
  if (run.caller_named) ClearUsersOnlineLine(setup_.users_online_file, node.node);
  run.caller_named = false;
  owned_.Remove(node.user_online);
  UpdateLastCall(node, run, true);
  Say("node " + std::to_string(node.node) + ": caller logged out, mailer task back");
  run.activity = Activity::kStarting;
  // Runs the starting state at once, so the alive file is back in the same step that removed the
  // user-online file. That state ignores sleep_requested; a freeze is noticed in the next step.
  StepNode(node, run, false);
}

void Simulator::TouchRoute() {
  // A negative due time means nothing is planned yet. Touches fall about 60 s after the first
  // step, then at 360 s, 660 s and so on; a failed one also waits the full interval.
  if (route_due_ms_ < 0) route_due_ms_ = now_ms_ + 60 * 1000;
  if (now_ms_ < route_due_ms_) return;
  route_due_ms_ = now_ms_ + kRouteIntervalMs;
  if (TouchFile(setup_.mailer + "ROUTE.ZP", now_)) Say("ROUTE.ZP touched");
}

}  // namespace zpm::demo
