/*
 * Works out, for each node of a range, the names of the files that show binkd's sessions on it.
 * Each node's record is expanded into semaphore names, and a name that cannot serve becomes empty,
 * which LineFiles::Switch passes over.
 */
#include "utilities/zpmbinkd/line_names.h"

#include "foundation/records/task_status_names.h"
#include "foundation/run/semaphores.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// An empty pid-file name matches nothing. Both names go through HostPath first, so that two
// spellings of one file can meet.
bool SameFile(const std::string& name, const std::string& host_path) {
  return !host_path.empty() && EqualsIgnoringCase(HostPath(name), HostPath(host_path));
}

// The file a name makes, as the monitor looks it up; a mask names none.
std::string Usable(const std::string& name) {
  std::string file = SemaphoreFileName(name);
  return HasWildcards(file) ? "" : file;
}

}  // namespace

// The result is in node order and its index is the line number used elsewhere: with first 3, node
// 5 is at index 2.
std::vector<LineNames> NamesOfLines(const std::vector<TaskStatusRecord>& records,
                                    const std::string& semaphore_directory, int first, int last,
                                    const std::string& binkd_pid_file) {
  std::vector<LineNames> lines;
  TaskStatusRecord default_record = DefaultRecordOf(records, semaphore_directory);
  for (int node = first; node <= last; ++node) {
    TaskStatusRecord record = NodeRecordOf(records, default_record, node, semaphore_directory);
    NodeSemaphores names = ExpandNodeSemaphores(record, node, semaphore_directory);
    LineNames line;
    line.node = node;
    line.task = names.task;
    line.alive_is_binkds = SameFile(names.mailer_alive, binkd_pid_file);
    // When binkd's pid-file is itself the alive file, binkd makes it. The empty name keeps
    // LineFiles from creating or removing it.
    line.alive = line.alive_is_binkds ? "" : Usable(names.mailer_alive);
    line.in_session = Usable(names.mail_session);
    line.semaphore_directory = semaphore_directory;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zpm
