#include "utilities/zpmbinkd/bridge.h"

#include "foundation/text/number_texts.h"
#include "platform/files/dos_file.h"

namespace zpm {
namespace {

// binkd writes its pid and a line end.
constexpr size_t kMaxPidFileBytes = 32;

}  // namespace

Bridge::Bridge(const BridgeSetup& setup, LineFiles& files, ProcessProbe probe,
               LastCalls* last_calls)
    : setup_(setup),
      files_(files),
      probe_(std::move(probe)),
      last_calls_(last_calls),
      table_(setup.lines.size()) {}

void Bridge::Line(std::string_view line) {
  std::optional<BinkdEvent> event = ReadBinkdLogLine(line);
  if (!event) return;
  // A binkd that starts or ends is looked at at once; a session process's end is
  // the table's own business.
  if (event->kind == BinkdEventKind::kBinkdStarted ||
      (event->kind == BinkdEventKind::kProcessEnded && table_.IsBinkd(event->process))) {
    processes_changed_ = true;
  }
  table_.Apply(*event);
}

std::optional<long> Bridge::PidFileProcess() const {
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(setup_.pid_file, kMaxPidFileBytes);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  std::optional<int64_t> pid = ReadNumber(text);
  return pid ? std::optional<long>(static_cast<long>(*pid)) : std::nullopt;
}

void Bridge::CheckProcesses() {
  processes_changed_ = false;
  if (!probe_) return;
  table_.ForgetGone([this](uint32_t process) { return probe_(static_cast<long>(process)); });
  if (setup_.pid_file.empty()) return;
  std::optional<long> pid = PidFileProcess();
  pid_file_process_runs_ = pid && probe_(*pid);
}

// With a pid-file its process tells; without one (and from a log alone) a binkd that
// began in the log and has not ended. A running session means a running binkd either
// way (a poll's binkd -p writes no pid-file).
bool Bridge::BinkdRuns() const {
  bool main = probe_ && !setup_.pid_file.empty() ? pid_file_process_runs_ : table_.BinkdBegun();
  return main || table_.AnySession();
}

// The last call is written before the work file goes: the monitor reads the last-call
// files when it sees the session end.
void Bridge::Show() {
  for (const EndedSession& ended : table_.TakeEnded()) {
    if (last_calls_ && counting_) last_calls_->Count(ended);
  }
  bool runs = BinkdRuns();
  std::vector<LineWant> wants;
  for (const LineSession& line : table_.lines()) {
    wants.push_back({runs, line.busy, line.busy ? line.remote : std::nullopt});
  }
  files_.Show(wants);
}

}  // namespace zpm
