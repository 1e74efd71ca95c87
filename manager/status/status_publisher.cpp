#include "manager/status/status_publisher.h"

#include "foundation/launch/launcher.h"
#include "foundation/records/status_file_names.h"
#include "manager/screen/screen_log_window.h"
#include "manager/status/status_document.h"
#include "platform/process/process_identity.h"

namespace zpm {

StatusPublisher::StatusPublisher(ManagerContext& context, const ScreenLogWindow& log_window)
    : context_(context),
      log_window_(log_window),
      writer_(context.state.dirs.manager + std::string(status_file::kFileName)) {
  run_.pid = OwnProcessId();
  run_.started = context.clock.UnixNow();
}

// A poll restarts the poll timer with its full length (a zero-length restart only
// asks for the next poll at once).
bool StatusPublisher::NotePoll() {
  const Timer& timer = context_.state.loop.poll_timer;
  if (timer.end == timer.start) return false;
  if (timer.start == seen_poll_timer_.start && timer.end == seen_poll_timer_.end) return false;
  seen_poll_timer_ = timer;
  run_.last_poll = context_.clock.UnixNow();
  return true;
}

bool StatusPublisher::Due() {
  bool polled = NotePoll();
  bool logged = log_window_.added() != seen_log_lines_;
  seen_log_lines_ = log_window_.added();
  int minute = context_.clock.Now().minute;
  bool new_minute = minute != seen_minute_;
  seen_minute_ = minute;
  return polled || logged || new_minute || writer_.writes() == 0;
}

void StatusPublisher::RefreshEvents() {
  LocalTime now = context_.clock.Now();
  if (now.minute == events_minute_) return;
  events_minute_ = now.minute;
  std::optional<std::vector<EventRecord>> events =
      ReadEventFile(context_.state.dirs.manager + "EVENT.MGR");
  if (events) events_ = std::move(*events);
  next_event_ = FindNextEvent(events_, now);
}

void StatusPublisher::Publish() {
  StatusInputs inputs{run_, log_window_.Kept(), next_event_};
  // Texts are UTF-8 already; a byte that is not is replaced rather than ending the run.
  std::string text = StatusDocument(context_, inputs)
                         .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  writer_.Write(text + "\n");
}

void StatusPublisher::AfterPass() {
  if (!Due()) return;
  RefreshEvents();
  Publish();
}

void StatusPublisher::ProgramStarts() {
  run_.activity = kActivityProgram;
  Publish();
}

void StatusPublisher::ProgramEnded() { run_.activity = kActivityPolling; }

void StatusPublisher::End(const std::string& reason) {
  // A run that never published (a start refused because another manager runs here)
  // leaves the file to the run that wrote it.
  if (run_.stopped || writer_.writes() == 0) return;
  run_.activity = kActivityEnded;
  run_.stopped = context_.clock.UnixNow();
  run_.end_reason = reason;
  Publish();
}

void ConnectStatusFile(ManagerContext& context, StatusPublisher& publisher) {
  context.hooks.publish_status = [&publisher] { publisher.AfterPass(); };
  context.launcher.set_hooks(
      {[&publisher] { publisher.ProgramStarts(); }, [&publisher] { publisher.ProgramEnded(); }});
}

}  // namespace zpm
