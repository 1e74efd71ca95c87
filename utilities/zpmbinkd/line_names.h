// The files of the node lines zpmbinkd plays the mailer tasks of: per line, the names
// SEMAFORE.MGR gives its Mailer alive and Mail session semaphores, and the task number
// its session work files carry, exactly as the task monitor expands them.
#pragma once

#include <string>
#include <vector>

#include "foundation/records/task_status_record.h"

namespace zpm {

struct LineNames {
  int node = 0;
  int task = 0;
  // Mailer alive; empty when binkd keeps it itself (it is binkd's pid-file) or when
  // it is a mask, which names no file to make.
  std::string alive;
  bool alive_is_binkds = false;
  std::string in_session;           // Mail session; empty for a mask
  std::string semaphore_directory;  // Semaphore 1: where the work files go
  bool operator==(const LineNames&) const = default;
};

// The names of nodes first..last. semaphore_directory is Semaphore 1 (ending in a
// separator); binkd_pid_file the host path of binkd's pid-file, empty for none.
std::vector<LineNames> NamesOfLines(const std::vector<TaskStatusRecord>& records,
                                    const std::string& semaphore_directory, int first, int last,
                                    const std::string& binkd_pid_file);

}  // namespace zpm
