// The task manager's status file, kept up to date from what the run knows: once
// after every pass of the timed work (only when something changed), before a program
// takes over the terminal, and once at the end, marked "not running" with the time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manager/context/manager_context.h"
#include "manager/status/next_event.h"
#include "manager/status/status_file_writer.h"
#include "manager/status/status_run.h"

namespace zpm {

class ScreenLogWindow;

class StatusPublisher {
 public:
  StatusPublisher(ManagerContext& context, const ScreenLogWindow& log_window);

  // After a pass: notes a poll that ran and writes the file when it changed.
  void AfterPass();
  // While a program runs the manager does not poll; the file says so.
  void ProgramStarts();
  void ProgramEnded();
  // The run ends: reason is the exit message or the run-time error report.
  void End(const std::string& reason);

  const StatusFileWriter& writer() const { return writer_; }

 private:
  // True after a poll, a new log line or a new minute: between them nothing that the
  // document holds changes, and building it would be wasted.
  bool NotePoll();
  bool Due();
  void RefreshEvents();
  void Publish();

  ManagerContext& context_;
  const ScreenLogWindow& log_window_;
  StatusFileWriter writer_;
  StatusRun run_;
  Timer seen_poll_timer_;
  uint64_t seen_log_lines_ = 0;
  int seen_minute_ = -1;
  // EVENT.MGR as read at the last change of the minute, for the next event.
  std::vector<EventRecord> events_;
  int events_minute_ = -1;
  std::optional<NextEvent> next_event_;
};

// Makes the publisher's hooks: hooks.publish_status after every pass and the
// launcher's hooks around a child program.
void ConnectStatusFile(ManagerContext& context, StatusPublisher& publisher);

}  // namespace zpm
