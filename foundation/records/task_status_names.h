// What SEMAFORE.MGR gives a node line: the four semaphore names, expanded for the node
// with the mailer task number they imply, the default record and the built-in texts
// standing in for empty fields. The task monitor reads them, and zpmbinkd creates the
// files it looks for under the same names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/records/task_status_record.h"

namespace zpm {

// The default record used when SEMAFORE.MGR has none, and for every empty field.
TaskStatusRecord BuiltInTaskStatus(std::string_view semaphore_directory);

// The file's default record (node 0) with its empty fields filled from the built-in
// one, or the built-in record when the file has none.
TaskStatusRecord DefaultRecordOf(const std::vector<TaskStatusRecord>& records,
                                 std::string_view semaphore_directory);

// The node's record, or a copy of the default record; empty semaphore names come from
// the default record, empty templates from the built-in texts.
TaskStatusRecord NodeRecordOf(const std::vector<TaskStatusRecord>& records,
                              const TaskStatusRecord& default_record, int node,
                              std::string_view semaphore_directory);

struct NodeSemaphores {
  std::string user_online;
  std::string mail_session;
  std::string mailer_asleep;
  std::string mailer_alive;
  int task = 0;  // the mailer task number the names imply
};

// Expands the names for node n: $TASK$ and $[PADTASK] give n - 1 and make the task
// n - 1; $NODE$ and $[PADNODE] give n and may make it n (see the code). Then $[NAME]
// macros; a name without a directory gets the Semaphore 1 directory in front.
NodeSemaphores ExpandNodeSemaphores(const TaskStatusRecord& record, int node,
                                    std::string_view semaphore_directory);

}  // namespace zpm
