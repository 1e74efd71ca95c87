/*
 * Works out which semaphore files and status texts belong to a node, and which mailer task its
 * names imply. Callers first settle the default record, then pass it in to get the node's record,
 * and expand that record's names last. Gaps are filled on copies, so the loaded records stay
 * unchanged. The four expansions share one task number, which makes their order matter.
 */
#include "foundation/records/task_status_names.h"

#include <array>

#include "foundation/text/macros.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

namespace f = task_status_field;

// The order must match kNames in BuiltInTaskStatus, which pairs the two by index.
constexpr std::array<StringField, 4> kSemaphoreFields = {f::kUserOnlineSemaphore, f::kMailerAlive,
                                                         f::kMailerAsleep, f::kMailSession};
constexpr std::array<StringField, 7> kTemplateFields = {
    f::kLoggingIn,  f::kTaskInactive, f::kUserOnline, f::kWaitingCall,
    f::kTaskAsleep, f::kSession,      f::kZpTerminal};

void FillEmpty(TaskStatusRecord& record, const TaskStatusRecord& from, StringField field) {
  if (record.Get(field).empty()) record.Set(field, from.Get(field));
}

bool Contains(std::string_view text, std::string_view macro) {
  return text.find(macro) != std::string_view::npos;
}

// The task-number rules: a $TASK$ form always means task n - 1; a $NODE$ form means
// task n, except where the name's kind lets an earlier n - 1 stand.
std::string ExpandName(std::string_view name, int node, bool user_online,
                       std::string_view semaphore_directory, int& task) {
  const int previous = node - 1;
  // The tests look at the unexpanded name, since expansion removes the macros they search for.
  if (Contains(name, "$TASK$") || Contains(name, "$[PADTASK]")) task = previous;
  // For node 3 the task starts as 2: "$NODE$" in the user-online name leaves it at 2, but in a
  // mailer name makes it 3. A name with both "$TASK$" and "$NODE$" therefore ends at 3 if it is a
  // mailer's.
  if (Contains(name, "$NODE$") && (!user_online || task != previous)) task = node;
  if (Contains(name, "$[PADNODE]") && task != previous) task = node;
  std::string expanded = ExpandEnvironment(ExpandNode(name, node));
  // The directory is checked after expansion because an environment macro may supply one.
  return SplitPath(expanded).dir.empty() ? std::string(semaphore_directory) + expanded : expanded;
}

}  // namespace

// The default record's texts, except that the mailer's names count by task and the
// session and terminal lines are the monitor's own.
TaskStatusRecord BuiltInTaskStatus(std::string_view semaphore_directory) {
  static constexpr std::string_view kNames[4] = {"RABUSY.$NODE$", "BLALIVE.$TASK$",
                                                 "BLFROZEN.$TASK$", "BLINSESS.$TASK$"};
  TaskStatusRecord record = DefaultTaskStatusRecord(semaphore_directory);
  std::string dir(semaphore_directory);
  for (size_t i = 0; i < kSemaphoreFields.size(); ++i) {
    record.Set(kSemaphoreFields[i], dir + std::string(kNames[i]));
  }
  record.Set(f::kSession, "Mail session with %SYSTEM% (%ADDRESS%) at %BPS% BPS");
  record.Set(f::kZpTerminal, "Brisklane in terminal mode");
  return record;
}

TaskStatusRecord DefaultRecordOf(const std::vector<TaskStatusRecord>& records,
                                 std::string_view semaphore_directory) {
  TaskStatusRecord built_in = BuiltInTaskStatus(semaphore_directory);
  // Node number 0 marks the default record.
  std::optional<TaskStatusRecord> found = FindTaskStatus(records, 0);
  if (!found) return built_in;
  for (StringField field : kSemaphoreFields) FillEmpty(*found, built_in, field);
  for (StringField field : kTemplateFields) FillEmpty(*found, built_in, field);
  return *found;
}

TaskStatusRecord NodeRecordOf(const std::vector<TaskStatusRecord>& records,
                              const TaskStatusRecord& default_record, int node,
                              std::string_view semaphore_directory) {
  std::optional<TaskStatusRecord> found = FindTaskStatus(records, static_cast<uint8_t>(node));
  // This copy includes the default record's own templates, unlike the case below.
  if (!found) return default_record;
  TaskStatusRecord built_in = BuiltInTaskStatus(semaphore_directory);
  // Semaphore names fall back to default_record, which should come from DefaultRecordOf so that it
  // has no gaps itself. Templates skip it: a text customised for node 0 does not reach a node that
  // has its own record.
  for (StringField field : kSemaphoreFields) FillEmpty(*found, default_record, field);
  for (StringField field : kTemplateFields) FillEmpty(*found, built_in, field);
  return *found;
}

NodeSemaphores ExpandNodeSemaphores(const TaskStatusRecord& record, int node,
                                    std::string_view semaphore_directory) {
  NodeSemaphores names;
  names.task = node - 1;
  // The task goes in by reference, so each call sees what the earlier ones decided and the last
  // name that sets it wins.
  auto expand = [&](StringField field, bool user_online) {
    return ExpandName(record.Get(field), node, user_online, semaphore_directory, names.task);
  };
  // This goes first, while the task is still n - 1. With the built-in names node 3 gets RABUSY.3
  // and BLINSESS.2, and the task stays 2.
  names.user_online = expand(f::kUserOnlineSemaphore, true);
  names.mail_session = expand(f::kMailSession, false);
  names.mailer_asleep = expand(f::kMailerAsleep, false);
  names.mailer_alive = expand(f::kMailerAlive, false);
  return names;
}

}  // namespace zpm
