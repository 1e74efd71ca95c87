/*
 * Works out from semaphore files what each watched node is doing and shows it on the node's status
 * line. MonitorTasks fetches the status records, builds a NodePass for each node and runs a
 * NodeMonitorPass on it, which tests the states, lets rules replace the text, fills in the macros,
 * then draws and logs the line. What must last between passes sits in the node's NodeMonitor; its
 * session_pending goes false once a session has been started and true again when another state is
 * entered. A false result means that a rule ended the program, and the remaining nodes are
 * skipped.
 */
#include "manager/monitor/task_monitor.h"

#include <algorithm>
#include <array>

#include "foundation/config/rule_record.h"
#include "foundation/nodelist/nodelist_index.h"
#include "foundation/records/task_status_names.h"
#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/run/timers.h"
#include "foundation/text/macros.h"
#include "foundation/text/number_texts.h"
#include "manager/bbs/bbs_lines.h"
#include "manager/bbs/bbs_records.h"
#include "manager/bbs/macro_text.h"
#include "manager/bbs/online_messages.h"
#include "manager/context/exit_program.h"
#include "manager/history/recent_activity.h"
#include "manager/loop/main_loop.h"
#include "manager/monitor/node_status_line.h"
#include "manager/monitor/session_identification.h"
#include "manager/runner/external_runner.h"
#include "platform/files/change_stamp.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// Blackout timer values below this start no blanking timer: 4 is off, 5 is on. WakeBlankedScreen
// uses the same limit, and the two must agree.
constexpr int kBlankingFrom = 5;
// Pause between logging an errorlevel rule and leaving the program.
constexpr int kExitDelayMs = 500;

// The seven templates of a node's record, each cut to 68 characters.
StatusTemplates TemplatesOf(const TaskStatusRecord& record) {
  namespace f = task_status_field;
  // The texts below are matched to the members of StatusTemplates by position, so their order must
  // follow that type.
  auto text = [&](StringField field) { return record.Get(field).substr(0, kTemplateLength); };
  return StatusTemplates{text(f::kLoggingIn),   text(f::kTaskInactive), text(f::kUserOnline),
                         text(f::kWaitingCall), text(f::kTaskAsleep),   text(f::kSession),
                         text(f::kZpTerminal)};
}

bool IsMailSessionRule(const FieldRecord& rule) {
  return StatementKindOf(rule).pass == RulePass::kMailSession;
}

// Everything one node's part of a pass works with.
class NodeMonitorPass {
 public:
  // Keeps references to pass and names, which must outlive this object. The hex form of the task
  // uses its low eight bits only, so task 258 would give the digits of 2.
  NodeMonitorPass(ManagerContext& context, NodePass& pass, const NodeSemaphores& names)
      : context_(context),
        monitor_(context.state.monitor),
        node_(monitor_.Node(pass.node)),
        pass_(pass),
        names_(names),
        semaphore1_(context.Semaphore1()),
        task_hex_(Hex2(static_cast<uint8_t>(pass.task))) {}

  // False when a rule has ended the program.
  bool Run() {
    WriteDebugLines();
    // Every pass starts from "inactive", and the tests that follow replace it; a node for which no
    // test holds therefore falls back to it by itself.
    pass_.status_text = pass_.templates.task_inactive;
    node_.state = NodeState::kInactive;
    node_.user = ClearedNodeUser(pass_.node);
    DetermineState();
    ApplyNodeStatusRules();
    // Outside a session the remembered keys are dropped, so the next session is looked up afresh
    // even if its keys are the same.
    if (node_.state != NodeState::kMailSession) node_.identified_keys.clear();
    if (pass_.status_text == pass_.templates.task_inactive) {
      // Whatever session ran before, the next one on this node must be started anew.
      node_.session_pending = true;
      EndCallerStay(context_, pass_);
    }
    // An empty status, as from an empty template, leaves the line untouched. A session already
    // started is skipped as well: its line was drawn when it started and stays until the state
    // changes.
    if (pass_.status_text.empty() || !node_.session_pending) return true;
    FinishCallerData(context_, pass_);
    return BuildAndShow();
  }

 private:
  const ConfigRecord& config() const { return context_.config(); }
  std::string Task() const { return std::to_string(pass_.task); }

  void WriteDebugLines() {
    Log& log = context_.log;
    if (!log.sdebug()) return;
    log.SDebug("Searching for node " + std::to_string(pass_.node) + "/task " + Task() +
               " semaphores");
    log.SDebug("Mailer alive: '" + names_.mailer_alive + "'");
    log.SDebug("Mail session: '" + names_.mail_session + "'");
    log.SDebug(" Task frozen: '" + names_.mailer_asleep + "'");
    log.SDebug(" User online: '" + names_.user_online + "'");
  }

  void UpdateRecentActivity() {
    if (monitor_.hooks.update_recent_activity) monitor_.hooks.update_recent_activity();
  }

  // A state without a caller and without a session in progress.
  void Enter(NodeState state, const std::string& text) {
    pass_.status_text = text;
    node_.session_pending = true;
    node_.state = state;
    ArmCallerFlags(node_);
  }

  // The tests in their order; a later one that holds overrides the earlier ones.
  void DetermineState() {
    // A user semaphore counts only while the mailer is not alive and BBS support is enabled.
    bool alive = SemaphoreExists(names_.mailer_alive);
    if (!alive && config().Get(cfg::kBbsSoftware) != bbs_software::kDisabled &&
        SemaphoreExists(names_.user_online)) {
      ReadNodeUser(context_, pass_);
    }
    std::string work_files = SessionWorkFileMask(semaphore1_, pass_.task);
    if (alive && !SemaphoreExists(work_files)) MailerWaiting();
    if (alive && SemaphoreExists(work_files)) MailSession(work_files);
    // Tested without regard to the mailer, so a frozen task or an open terminal hides a waiting or
    // session state found above.
    if (SemaphoreExists(names_.mailer_asleep)) {
      Enter(NodeState::kFrozen, pass_.templates.task_asleep);
      UpdateRecentActivity();
    }
    if (SemaphoreExists(semaphore1_ + manager_semaphore::TaskInTerminal(pass_.task))) {
      Enter(NodeState::kTerminal, pass_.templates.zp_terminal);
      UpdateRecentActivity();
    }
  }

  void MailerWaiting() {
    pass_.status_text = pass_.templates.waiting_call;
    UpdateRecentActivity();
    // session_pending is still false here only if a session was started and has now ended. Enter,
    // further down, sets it to true, so the end is logged once: the next waiting pass finds true
    // and stays silent.
    if (!node_.session_pending) {
      monitor_.ClearSessionKeys();
      if (pass_.announce) {
        context_.log.WriteStatus(
            log_char::kSession,
            "Task " + Task() + ": Mail session ended with " + node_.remote_address);
      }
      UpdateRecentActivity();
    }
    // Has to come after the test above, because it resets the flag that the test reads.
    Enter(NodeState::kWaiting, pass_.templates.waiting_call);
  }

  void MailSession(const std::string& work_files) {
    pass_.status_text = pass_.templates.session;
    ArmCallerFlags(node_);
    // The keys are collected only until the session has been started; after that the work files
    // are not listed again. IdentifyRemote reads the keys later in this same pass.
    if (node_.session_pending && CollectSessionKeys(work_files, monitor_.session_keys) == 0) {
      // The work file went between the two looks: the mailer waits again.
      monitor_.ClearSessionKeys();
      Enter(NodeState::kWaiting, pass_.templates.waiting_call);
      return;
    }
    node_.state = NodeState::kMailSession;
  }

  void ApplyNodeStatusRules() {
    const auto& evaluate = monitor_.hooks.node_status_rule;
    if (!evaluate) return;
    // All slots are tried, and each non-empty text replaces the one before: if slots 3 and 8 both
    // give a text, that of slot 8 is shown. It also replaces any state found from the semaphores.
    for (int slot = 0; slot < kRuleCount; ++slot) {
      FieldRecord rule = config().Rule(slot);
      if (PassOf(rule) != RulePass::kNodeStatus) continue;
      std::optional<std::string> text = evaluate(rule, pass_.node);
      if (!text || text->empty()) continue;
      Enter(NodeState::kRuleStatus, text->substr(0, kStatusTextLength));
      UpdateRecentActivity();
    }
  }

  // A rescan wins over an answered call, because its test comes last. The call counts only while
  // no file with the task's hex extension exists.
  std::string WaitingStatus() const {
    std::string status = "Idle";
    if (SemaphoreExists(semaphore1_ + "BLINSESS." + Task()) &&
        !SemaphoreExists(semaphore1_ + "*.`" + task_hex_)) {
      status = "Answering a call";
    }
    if (SemaphoreExists(semaphore1_ + "BLSCAN." + Task())) status = "Rescanning";
    return status;
  }

  // %SYSTEM%, %LOCATION%, %SYSOP%, %BPS% and %PHONE% from the address's nodelist entry.
  void FillSystemMacros(std::string& text, const std::optional<FidoAddress>& address) const {
    // These texts stay when there is no address or the nodelist has no entry for it.
    std::array<std::string, 5> values = {"-Unlisted-", "-Unknown-", "-Unknown-", "-Unknown-",
                                         "-Unpublished-"};
    if (address) {
      NodelistIndex index = OpenNodelistIndex(config().Get(cfg::kNodelist));
      if (FindAddress(index, *address)) {
        ReadEntryLine(index);
        // Runs parallel to values and kMacros, not in ascending order: %BPS% takes field 5 and
        // %PHONE% field 4. The three lists must be changed together.
        constexpr int kFields[5] = {1, 2, 3, 5, 4};
        for (size_t i = 0; i < values.size(); ++i) values[i] = EntryField(index, kFields[i]);
      }
      CloseNodelistIndex(index);
    }
    constexpr const char* kMacros[5] = {"%SYSTEM%", "%LOCATION%", "%SYSOP%", "%BPS%", "%PHONE%"};
    // Replaces one occurrence of each macro; a second %SYSTEM% in the same template is not filled
    // in here.
    for (size_t i = 0; i < values.size(); ++i) {
      ReplaceFirstIgnoringCase(text, kMacros[i], values[i]);
    }
  }

  // Nodes earlier in the pass already have their new state, while later ones still carry that of
  // the previous pass.
  bool AnyNodeInSession() const {
    return std::any_of(monitor_.nodes.begin(), monitor_.nodes.end(),
                       [](const NodeMonitor& n) { return n.state == NodeState::kMailSession; });
  }

  // Outside a session, the semaphores that mail-session rules create for this node's
  // remote go again; a rule for any session keeps its semaphore while some node is
  // still in one.
  void DeleteSessionSemaphores() {
    for (int slot = 0; slot < kRuleCount; ++slot) {
      FieldRecord rule = config().Rule(slot);
      if (!IsMailSessionRule(rule) || ActionOf(rule) != rule_action::kCreateSemaphore) continue;
      std::string argument = rule.Get(rule_field::kStatementArgument);
      bool any = argument == "*";
      // remote_address is kept after a session ends, which is how the rule for that system is
      // still found here.
      if ((any && !AnyNodeInSession()) || (!any && argument == node_.remote_address)) {
        DeleteSemaphore(context_.log, rule.Get(rule_field::kActionArgument));
      }
    }
  }

  // False when a rule has ended the program.
  bool RunSessionRules() {
    // Every matching rule runs in slot order, those for "*" as well as those for this address,
    // until one ends the program.
    for (int slot = 0; slot < kRuleCount; ++slot) {
      FieldRecord rule = config().Rule(slot);
      std::string argument = rule.Get(rule_field::kStatementArgument);
      if (!IsMailSessionRule(rule) || (argument != node_.remote_address && argument != "*")) {
        continue;
      }
      std::string action_argument = rule.Get(rule_field::kActionArgument);
      std::string prefix = "Mail session with: '" + argument + "'; ";
      switch (ActionOf(rule)) {
        case rule_action::kCreateSemaphore: CreateSemaphore(context_.log, action_argument); break;
        case rule_action::kExitWithErrorlevel: {
          std::optional<int64_t> level = ReadNumber(action_argument);
          // Only 0 to 255 is accepted: 256 or a text that is no number is logged, and the loop
          // goes on with the next rule.
          if (!level || *level < 0 || *level > 255) {
            context_.log.WriteStatus(log_char::kPlain, prefix + "invalid errorlevel value");
            break;
          }
          std::string text = prefix + "errorlevel=" + std::to_string(*level) + "; exiting";
          context_.log.WriteStatus(log_char::kPlain, text);
          context_.clock.Sleep(kExitDelayMs);
          ExitProgram(context_, static_cast<int>(*level), text);
          // Passed up through StartSession, BuildAndShow and Run to MonitorTasks, so nothing more
          // is shown or evaluated in this pass.
          return false;
        }
        case rule_action::kForcedPoll: {
          FidoAddress address = ParseAddress(action_argument);
          // An argument that gives zone 0 is no usable address, and the rule is passed over
          // without a log line.
          if (address.zone == 0) break;
          context_.log.WriteStatus(log_char::kPlain, prefix + "forced poll=" + action_argument);
          if (monitor_.hooks.forced_poll) monitor_.hooks.forced_poll(address);
          break;
        }
        default: break;
      }
    }
    return true;
  }

  // Runs once for each session. The address is stored first because the rules compare against it;
  // for a system not found it becomes "an unlisted system", which the closing log line then
  // repeats. The session is counted even when announce is off.
  bool StartSession(const std::string& address_text) {
    node_.remote_address = address_text;
    ++context_.state.counts.sessions_started;
    if (pass_.announce) {
      context_.log.WriteStatus(log_char::kSession,
                               "Task " + Task() + ": Mail session started with " + address_text);
    }
    if (!RunSessionRules()) return false;
    // Cleared only after the rules have run. From here on Run leaves the node's line alone until
    // the session is over.
    node_.session_pending = false;
    return true;
  }

  bool BuildAndShow() {
    const StatusTemplates& t = pass_.templates;
    // Refers to the unexpanded template, which the comparisons below need; the macros are filled
    // into the copy in text.
    const std::string& status = pass_.status_text;
    std::string text = status;
    std::optional<std::string> started_with;
    if (EqualsIgnoringCase(status, t.waiting_call)) {
      ReplaceFirstIgnoringCase(text, "%STATUS%", WaitingStatus());
    }
    if (EqualsIgnoringCase(status, t.session)) {
      std::optional<FidoAddress> address = IdentifyRemote(context_, pass_.node);
      FillSystemMacros(text, address);
      // Only a template with %ADDRESS% starts the session. Without it nothing is counted, logged
      // as started or run by rules, and the node stays pending, so its line is built again on each
      // pass.
      if (FindIgnoringCase(text, "%ADDRESS%") != std::string_view::npos) {
        started_with = address ? AddressText(*address) : "an unlisted system";
        ReplaceFirstIgnoringCase(text, "%ADDRESS%", *started_with);
      }
    } else {
      DeleteSessionSemaphores();
    }
    if (EqualsIgnoringCase(status, t.user_online)) {
      text = ApplyCallerMacros(text, node_.user, config().Get(cfg::kBbsSoftware));
    }
    if (FindIgnoringCase(text, "%LASTCALLER%") != std::string_view::npos) {
      ReplaceFirstIgnoringCase(text, "%LASTCALLER%", LastCallerName(context_));
    }
    // Comes after the macros, which share the %NAME% form with environment variables. It also
    // overwrites the text that status refers to, so no template comparison may follow it.
    pass_.status_text = ExpandEnvironmentFolded(text);
    // The rules run before the line is drawn, so a rule that ends the program leaves the old line
    // in place.
    if (started_with && !StartSession(*started_with)) return false;
    ShowAndLog();
    return true;
  }

  void ShowAndLog() {
    // The line is redrawn on each call, but only a change in its visible part wakes the screen,
    // writes to the log and restarts the blanking timer. A difference beyond the cut goes
    // unnoticed.
    std::string shown = ShowNodeLine(context_, pass_.node, pass_.status_text);
    if (shown == node_.last_shown) return;
    WakeBlankedScreen(context_);
    context_.log.WriteLog(log_char::kBrief, "Node " + std::to_string(pass_.node) + ": " + shown);
    node_.last_shown = shown;
    int blackout = config().Get(cfg::kBlackoutTimer);
    if (blackout >= kBlankingFrom) {
      SetTimer(context_.state.loop.blanking_timer, context_.clock, blackout);
    }
  }

  ManagerContext& context_;
  // Must stay declared before node_, which the constructor initialises through it; members are
  // initialised in the order of declaration.
  MonitorState& monitor_;
  NodeMonitor& node_;
  NodePass& pass_;
  const NodeSemaphores& names_;
  std::string semaphore1_;
  std::string task_hex_;
};

// The records of SEMAFORE.MGR, read again only when the file may have changed; null
// when it cannot be opened.
const std::vector<TaskStatusRecord>* CurrentTaskStatus(MonitorState& monitor,
                                                       const std::string& file_name, int* error) {
  std::string host_path = HostPath(file_name);
  // Taken before the file is read: if the file changes during the read, the older stamp no longer
  // fits on the next pass and the file is read again.
  std::optional<ChangeStamp> stamp = ChangeStampOf(host_path);
  std::optional<TaskStatusCopy>& copy = monitor.task_status;
  if (copy && copy->host_path == host_path && StillCurrent(copy->stamp, stamp)) {
    return &copy->records;
  }
  // Dropped before reading, so a failed read leaves no outdated records behind. Pointers returned
  // earlier become invalid here.
  copy.reset();
  auto records = ReadTaskStatusFile(file_name, kFileOpenAttempts, error);
  if (!records) return nullptr;
  copy = TaskStatusCopy{host_path, stamp, std::move(*records)};
  return &copy->records;
}

}  // namespace

// One pass over the watched nodes. With the display setting at 0 nothing is monitored, so no
// session rules run from here either. announce controls only the log lines for the start and end
// of a session.
void MonitorTasks(ManagerContext& context, bool announce) {
  const ConfigRecord& config = context.config();
  if (config.Get(cfg::kDisplayInfo) == 0) return;
  // Capped at the number of nodes that have a place in MonitorState.
  int watched = std::min<int>(config.Get(cfg::kVisibleNodes), kMonitoredNodes);
  std::string file_name = UpperAscii(context.state.dirs.manager) + std::string(kTaskStatusFileName);
  int error = 0;
  const std::vector<TaskStatusRecord>* records =
      CurrentTaskStatus(context.state.monitor, file_name, &error);
  // Without the status file there is nothing to monitor by, so the program ends, with errorlevel 0
  // and the reason as its message.
  if (!records) {
    ExitProgram(
        context, 0,
        "Unable to open '" + file_name + "': " +
            (error == dos_error::kTooManyOpenFiles ? "Too many open files" : "File not found"));
    return;
  }
  std::string semaphore1 = context.Semaphore1();
  TaskStatusRecord default_record = DefaultRecordOf(*records, semaphore1);
  for (int node = 1; node <= watched; ++node) {
    TaskStatusRecord record = NodeRecordOf(*records, default_record, node, semaphore1);
    NodeSemaphores names = ExpandNodeSemaphores(record, node, semaphore1);
    NodePass pass;
    pass.node = node;
    // Node and task numbers may differ: the node selects the screen line and the stored state, the
    // task the semaphore names.
    pass.task = names.task;
    pass.announce = announce;
    pass.templates = TemplatesOf(record);
    if (!NodeMonitorPass(context, pass, names).Run()) return;
  }
}

// Every hook keeps a reference to context, so none may be called once it is gone. The
// node_status_rule and forced_poll hooks are not set here, and their callers test for an empty
// one.
void ConnectMonitor(ManagerContext& context) {
  ManagerHooks& hooks = context.hooks;
  hooks.show_last_calls = [&context] { ShowLastCalls(context, context.state.dirs.mailer); };
  hooks.recent_activity = [&context] { ShowRecentActivity(context, context.state.dirs.mailer); };
  hooks.monitor_tasks = [&context](bool announce) { MonitorTasks(context, announce); };
  hooks.send_message = [&context] { SendOnlineMessage(context, 0, ""); };
  hooks.clear_line_entry = [&context](int line) { ClearLineEntry(context, line); };
  MonitorHooks& monitor = context.state.monitor.hooks;
  monitor.wake_screen = [&context] {
    WakeScreen(context);
    RestartBlankingTimer(context);
  };
  monitor.advance_indicators = [&context] { AnimateIndicators(context); };
  // Copies the hook as it is now, so it has to follow the assignment of show_last_calls; replacing
  // that hook later does not change this one.
  monitor.update_recent_activity = hooks.show_last_calls;
  monitor.run_program = [&context](const ExternalProgram& program) {
    RunExternalProgram(context, false, program);
  };
}

}  // namespace zpm
