#include "utilities/zpmbinkd/zpmbinkd.h"

#include <chrono>
#include <climits>
#include <optional>

#include "foundation/config/home_directory.h"
#include "foundation/run/version.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "platform/files/file_owners.h"
#include "platform/files/file_status.h"
#include "platform/files/file_watch.h"
#include "platform/process/process_identity.h"
#include "utilities/zpmbinkd/bridge.h"
#include "utilities/zpmbinkd/log_follower.h"
#include "utilities/zpmbinkd/names_refresh.h"

namespace zpm {
namespace {

using Steady = std::chrono::steady_clock;

// Held while zpmbinkd runs for an installation: two of them would undo each other's
// files.
constexpr std::string_view kRunMarker = "ZPMBINKD.RUN";

// How often the processes are looked at while the log is quiet: the task monitor's
// own pass, so a binkd that vanished leaves the lines within one more pass.
constexpr std::chrono::milliseconds kCheckEvery{2000};
// How much of the log is read again at the start, to find the sessions that run.
constexpr int64_t kReplayBytes = 4 << 20;

std::string LinesText(const BridgeSetup& setup) {
  return setup.first_line == setup.last_line
             ? "line " + std::to_string(setup.first_line)
             : "lines " + std::to_string(setup.first_line) + "-" + std::to_string(setup.last_line);
}

int RunOnce(const BridgeSetup& setup, LineFiles& files, std::ostream& out) {
  if (KindOfFile(setup.log) != FileKind::kRegular) {
    out << "zpmbinkd: cannot read '" << setup.log << "'\n";
    return 1;
  }
  Bridge bridge(setup, files, nullptr);
  LogFollower follower(setup.log);
  follower.Open(INT64_MAX);
  follower.Read([&](std::string_view line) { bridge.Line(line); });
  bridge.Show();
  return 0;
}

// Following the log until a stop: the bridge, what feeds it (the log, its watch, the
// manager's files) and what it feeds (the last-call files).
class Following {
 public:
  Following(const BridgeOptions& options, const BridgeSetup& setup, LineFiles& files,
            std::ostream& out)
      : files_(files),
        out_(out),
        last_calls_(setup.mailer_directory, setup.lines, clock_),
        bridge_(
            setup, files,
            [](long pid) { return pid <= INT_MAX && ProcessExists(static_cast<int>(pid)); },
            &last_calls_),
        names_(options, HomeDirectory(), setup),
        follower_(setup.log) {
    watch_.Watch(setup.log);
  }

  // The part of the log read again finds the sessions that run; those that ended in
  // it are not counted again.
  void Start() {
    follower_.Open(kReplayBytes);
    Read();
    Check();
    bridge_.Show();
    bridge_.StartCounting();
  }

  void Run(const std::function<bool()>& stop_requested) {
    while (!stop_requested()) {
      if (bridge_.ProcessesChanged() || Steady::now() >= next_check_) Check();
      bridge_.Show();
      auto wait = std::chrono::ceil<std::chrono::milliseconds>(next_check_ - Steady::now());
      watch_.Wait(static_cast<int>(std::max<int64_t>(0, wait.count())));
      Read();
    }
  }

  // What ended last is counted; every file of the lines goes.
  void Finish() {
    bridge_.Show();
    last_calls_.Flush();
    files_.Clear();
  }

 private:
  void Read() {
    follower_.Read([this](std::string_view line) { bridge_.Line(line); });
  }

  void Check() {
    bridge_.CheckProcesses();
    last_calls_.Flush();
    if (auto renamed = names_.Changed(out_)) files_.Rename(*renamed);
    next_check_ = Steady::now() + kCheckEvery;
  }

  LineFiles& files_;
  std::ostream& out_;
  SystemClock clock_;
  LastCalls last_calls_;
  Bridge bridge_;
  NamesRefresh names_;
  LogFollower follower_;
  FileWatch watch_;
  Steady::time_point next_check_ = Steady::now();
};

int Follow(const BridgeOptions& options, const BridgeSetup& setup, LineFiles& files,
           std::ostream& out, const std::function<bool()>& stop_requested) {
  if (std::string problem = ReadOnceMadeProblem(setup.log); !problem.empty()) {
    out << "zpmbinkd: cannot read '" << setup.log << "': " << problem << "\n";
    return 1;
  }
  out << "zpmbinkd: following " << setup.log << " on " << LinesText(setup) << "\n" << std::flush;
  Following following(options, setup, files, out);
  following.Start();
  following.Run(stop_requested);
  following.Finish();
  return 0;
}

// Runs while holding ZPMBINKD.RUN in the manager directory, which it removes at the
// end. A marker that cannot be made (no write access) holds nothing back.
int RunMarked(const BridgeOptions& options, const BridgeSetup& setup, std::ostream& out,
              const std::function<bool()>& stop_requested) {
  std::string marker = AsDirectory(HomeDirectory()) + std::string(kRunMarker);
  int open_error = 0;
  DosFile run = DosFile::OpenOrCreate(marker, Share::kExclusive, &open_error);
  if (open_error == dos_error::kSharingViolation) {
    out << "zpmbinkd: another zpmbinkd runs for this installation ('" << HostPath(marker)
        << "' is held)\n";
    return 1;
  }
  for (const std::string& note : setup.notes) out << "zpmbinkd: " << note << "\n";
  LineFiles files(setup.lines, out);
  int level = options.once.empty() ? Follow(options, setup, files, out, stop_requested)
                                   : RunOnce(setup, files, out);
  if (run.is_open()) {
    run.Close();
    RemoveFile(HostPath(marker));
  }
  return level;
}

}  // namespace

int RunZpmbinkd(const std::vector<std::string>& arguments, std::ostream& out,
                const std::function<bool()>& stop_requested) {
  std::string error;
  std::optional<BridgeOptions> options = ParseBridgeOptions(arguments, &error);
  if (!options) {
    out << "zpmbinkd: " << error << "\n\n" << BridgeUsage();
    return 2;
  }
  if (options->help) {
    out << BridgeUsage();
    return 0;
  }
  if (options->version) {
    out << "zpmbinkd " << kVersionText << "\n";
    return 0;
  }
  BridgeSetupResult read = ReadBridgeSetup(*options, HomeDirectory());
  if (!read.ok) {
    out << "zpmbinkd: " << read.error << "\n";
    return 1;
  }
  return RunMarked(*options, read.setup, out, stop_requested);
}

}  // namespace zpm
