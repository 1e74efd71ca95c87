// What zpmgr costs while it waits, in every state it can wait in, side by side in one
// run with the shell loop a sysop would write for the same files (bench/side_by_side.h):
// plain idle, mail waiting (the chime on, off, and outside the audio window), the
// blanked screen, the locked keyboard, a Freeze mailer rule waiting for its task, a
// program's 30-second freeze wait, sleeping on ZPSLEEP.MGR, the on-line message's
// user list and the forced poll dialog. Each case gets a fresh demo installation and
// runs zpmgr in a real terminal (tmux, on a server of its own); the screen proves that
// the state was reached. The goal in every state: at most half the shell loop's CPU
// and at most one wake-up a second.
//   bench_zpmgr_idle [--seconds N] [--zpmgr PATH] [--case TEXT]
//   bench_zpmgr_idle --prepare CASE   (makes the installation and says how to enter it)
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "bench/demo_root.h"
#include "bench/side_by_side.h"
#include "foundation/config/config_loader.h"
#include "foundation/config/config_writer.h"
#include "manager/netmail/stored_message.h"
#include "tests/support/tmux_session.h"
#include "tools/zpmdemo/linemark_runner.h"

namespace {

namespace cfg = zpm::cfg;
using zpm::test::TmuxSession;

// One state to wait in. configure changes the configuration (and may place files)
// before zpmgr starts; enter brings zpmgr into the state once it runs, by keys or by
// files; proof is a text its screen shows once it is there (and proof_file a file
// that then exists).
struct Case {
  const char* name;
  std::function<void(const std::string& root, zpm::ConfigRecord&)> configure;
  std::function<void(const std::string& root, const TmuxSession&)> enter;
  std::string proof;
  std::string proof_file;
  int settle_seconds = 2;
  int longest_seconds = 0;  // the state ends by itself after this (0: never)
  int repeat_seconds = 0;   // enter again this often: a dialog that closes by itself
};

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Keys by their tmux names, each given time to be read alone (an Esc must not join
// the next key as an Alt combination).
void Keys(const TmuxSession& session, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    session.SendKeys({key});
    usleep(300 * 1000);
  }
}

auto Pressing(std::vector<std::string> keys) {
  return [keys](const std::string&, const TmuxSession& session) { Keys(session, keys); };
}

auto Creating(std::string file) {
  return [file](const std::string& root, const TmuxSession&) { WriteFile(root + "/" + file, ""); };
}

void NameTheSysop(zpm::ConfigRecord& record) {
  zpm::FieldRecord user = record.User(0);
  user.Set(zpm::user_field::kName, "Demo Sysop");
  record.SetUser(0, user);
}

// A netmail message to the System user, addressed to the demo's main address.
void MailForTheSysop(const std::string& root, zpm::ConfigRecord& record) {
  NameTheSysop(record);
  zpm::MessageHeader header;
  header.Set(zpm::msg_field::kFromUserName, "Fred Caller");
  header.Set(zpm::msg_field::kToUserName, "Demo Sysop");
  header.Set(zpm::msg_field::kSubject, "Waiting for you");
  header.Set(zpm::msg_field::kDestNet, 280);
  header.Set(zpm::msg_field::kDestNode, 4711);
  header.Set(zpm::msg_field::kAttribute, zpm::msg_attribute::kPrivate);
  std::vector<uint8_t> bytes = zpm::MessageBytes(header, "Hello\r");
  WriteFile(root + "/zp/netmail/1.MSG", std::string(bytes.begin(), bytes.end()));
}

std::string HoursFromNow(int hours) {
  std::time_t later = std::time(nullptr) + hours * 3600;
  char text[8];
  std::strftime(text, sizeof text, "%H:%M", std::localtime(&later));
  return text;
}

Case MailCase(const char* name, bool chime, bool inside_window) {
  auto configure = [chime, inside_window](const std::string& root, zpm::ConfigRecord& record) {
    MailForTheSysop(root, record);
    record.Set(cfg::kMailWaiting, chime);
    record.Set(cfg::kAudioStartTime, inside_window ? "00:00" : HoursFromNow(2));
    record.Set(cfg::kAudioEndTime, inside_window ? "00:00" : HoursFromNow(3));
  };
  return {name, configure, nullptr, "Msg #1 from Fred Caller to Demo Sysop", ""};
}

// A rule that freezes task 1 when FREEZE.NOW appears; the task never answers.
void FreezeRule(const std::string& root, zpm::ConfigRecord& record) {
  zpm::FieldRecord rule = record.Rule(0);
  rule.Set(zpm::rule_field::kStatement, 1);
  rule.Set(zpm::rule_field::kStatementArgument, "D:\\ZP\\SEM\\FREEZE.NOW");
  rule.Set(zpm::rule_field::kAction, 8);
  rule.Set(zpm::rule_field::kActionArgument, "1");
  record.SetRule(0, rule);
  WriteFile(root + "/zp/sem/ZPALIVE.1", "");
}

void FreezingFunctionKey(const std::string&, zpm::ConfigRecord& record) {
  zpm::ExternalProgram program = record.Get(cfg::FunctionKey(0));
  program.Set(zpm::program_field::kFreezeZenoPost, true);
  record.Set(cfg::FunctionKey(0), program);
}

void CallerOnLine(const std::string& root, zpm::ConfigRecord& record) {
  NameTheSysop(record);
  zpm::demo::RunLinemark(BesideThisProgram("../utilities/linemark"),
                         {"-File:" + root + "/bbs/USERON.BBS", "-Line:2", "-Name:Fred Caller",
                          "-City:Cologne", "-Speed:33600", "-Status:0", "-Calls:7"},
                         root + "/linemark.log");
}

void Blanking(const std::string&, zpm::ConfigRecord& record) {
  record.Set(cfg::kScreenBlanking, true);
  record.Set(cfg::kBlackoutTimer, 5);
}

std::vector<Case> Cases() {
  auto nothing = [](const std::string&, zpm::ConfigRecord&) {};
  return {
      {"idle", nothing, nullptr, "Waiting for new mail or files", ""},
      MailCase("mail waiting, chime on", true, true),
      MailCase("mail waiting, chime off", false, true),
      MailCase("mail waiting, outside the audio window", true, false),
      {"blanked screen", Blanking, nullptr, "", "", 6},
      {"locked keyboard", nothing, Pressing({"M-l", "s", "e", "c", "r", "e", "t", "Enter"}),
       "Keyboard locked", ""},
      {"frozen: Freeze mailer rule, task not answering", FreezeRule, Creating("zp/sem/FREEZE.NOW"),
       "Waiting active ZP tasks to freeze", "zp/sem/ZPFREEZE.1"},
      {"frozen: a program's 30-second freeze wait", FreezingFunctionKey, Pressing({"F1", "Enter"}),
       "Waiting 30 seconds for active ZP", "zp/sem/ZPSLEEP.NOW", 1, 27},
      {"sleeping (ZPSLEEP.MGR)", nothing, Creating("zp/sem/ZPSLEEP.MGR"), "Asleep",
       "zp/sem/ZPASLEEP.MGR", 3},
      {"on-line message: the user list shown", CallerOnLine, Pressing({"C-o"}), "Fred Caller", ""},
      {"dialog open: forced poll address", nothing, Pressing({"Escape", "M-f"}),
       "Enter net/node address", "", 2, 0, 20},
  };
}

bool Configure(const Case& state, const std::string& root) {
  std::string file = root + "/mgr/SETUP.MGR";
  zpm::ConfigRecord record;
  if (!zpm::ReadConfiguration(file, zpm::LoadForm::kStartup, record).ok) return false;
  state.configure(root, record);
  return zpm::WriteConfiguration(file, record).ok;
}

// Whether the screen (and the file system) show that zpmgr is in the state; the
// blanked screen shows nothing at all.
bool Proven(const Case& state, const std::string& root, const TmuxSession& session) {
  if (!state.proof_file.empty() && !std::filesystem::exists(root + "/" + state.proof_file)) {
    return false;
  }
  std::string screen = session.CapturePane();
  if (state.proof.empty()) return screen.find_first_not_of(" \n") == std::string::npos;
  return screen.find(state.proof) != std::string::npos;
}

// zpmgr's CPU is its one thread's run time (schedstat, ns); the shell loop's comes
// from rusage with its `sleep` children, as it runs only for the measured time.
struct Result {
  bench::Usage zpmgr, shell;
  double shell_cpu = 0;
  int seconds = 0;
  bool proven = false;
};

// The demo's environment, which the bench process holds, for zpmgr in the terminal.
TmuxSession::Options DemoTerminal() {
  TmuxSession::Options options;
  for (const char* name : {"ZPM_DRIVE_D", "ZP", "ZPMGR", "RA"}) {
    options.environment.push_back({name, std::getenv(name)});
  }
  return options;
}

// Sleeps the measured seconds, entering the state again where it closes by itself.
void Hold(const Case& state, const std::string& root, const TmuxSession& session, int seconds) {
  int step = state.repeat_seconds > 0 ? state.repeat_seconds : seconds;
  for (int done = 0; done < seconds; done += step) {
    if (done > 0) state.enter(root, session);
    sleep(static_cast<unsigned>(std::min(step, seconds - done)));
  }
}

Result Measure(const Case& state, const std::string& zpmgr, const std::string& root, int seconds) {
  // env execs zpmgr in the pane itself, so the pane's process is zpmgr.
  TmuxSession session({"/usr/bin/env", "-C", root + "/mgr", zpmgr}, DemoTerminal());
  session.WaitForText("Waiting for new mail or files");
  pid_t manager = static_cast<pid_t>(std::atol(session.Format("#{pane_pid}").c_str()));
  if (state.enter) state.enter(root, session);
  sleep(static_cast<unsigned>(state.settle_seconds));
  Result result;
  result.seconds = state.longest_seconds > 0 ? std::min(seconds, state.longest_seconds) : seconds;
  pid_t shell = bench::Start({"/bin/sh", "-c", bench::ShellLoop(root)}, root, -1);
  bench::Usage m0 = bench::UsageOf(manager);
  Hold(state, root, session, result.seconds);
  result.zpmgr = bench::UsageOf(manager) - m0;
  result.shell = bench::UsageOf(shell);
  result.shell_cpu = bench::StopForCpu(shell);
  result.proven = Proven(state, root, session);
  bench::Stop(manager);
  return result;
}

void PrintHeading() {
  std::printf(
      "| state | s | CPU ms zpmgr : shell loop | ratio | wake-ups/s zpmgr : shell loop | "
      "goals |\n|---|---|---|---|---|---|\n");
}

// At most half the loop's CPU and one wake-up a second.
bool GoalsMet(const Result& r) {
  double wakeups = static_cast<double>(r.zpmgr.wakeups) / r.seconds;
  return 2 * r.zpmgr.own_cpu <= r.shell_cpu && wakeups <= 1.0;
}

void PrintRow(const Case& state, const Result& r) {
  std::printf("| %s%s | %d | %.1f : %.1f | %.2f | %.2f : %.2f | %s |\n", state.name,
              r.proven ? "" : " (STATE NOT REACHED)", r.seconds, 1000 * r.zpmgr.own_cpu,
              1000 * r.shell_cpu, bench::Ratio(r.zpmgr.own_cpu, r.shell_cpu),
              static_cast<double>(r.zpmgr.wakeups) / r.seconds,
              static_cast<double>(r.shell.wakeups) / r.seconds, GoalsMet(r) ? "met" : "MISSED");
  std::fflush(stdout);
}

bool RunCase(const Case& state, const std::string& zpmgr, int seconds) {
  std::string root = InstallDemoRoot("zpmgr-idle");
  if (root.empty() || !Configure(state, root)) return false;
  PrintRow(state, Measure(state, zpmgr, root, seconds));
  std::string cleanup = "rm -rf '" + root + "'";
  return std::system(cleanup.c_str()) == 0;
}

int Prepare(const std::string& name) {
  for (const Case& state : Cases()) {
    if (name != state.name) continue;
    std::string root = InstallDemoRoot("zpmgr-idle");
    if (root.empty() || !Configure(state, root)) return 1;
    std::printf("export ZPM_DRIVE_D='%s' ZP='%s/zp' ZPMGR='%s/mgr' RA='%s/bbs'\ncd '%s/mgr'\n",
                root.c_str(), root.c_str(), root.c_str(), root.c_str(), root.c_str());
    return 0;
  }
  std::fprintf(stderr, "no such case: %s\n", name.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  int seconds = 60;
  std::string zpmgr = BesideThisProgram("../manager/zpmgr");
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--seconds") == 0) seconds = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--zpmgr") == 0) zpmgr = argv[i + 1];
    if (std::strcmp(argv[i], "--case") == 0) only = argv[i + 1];
    if (std::strcmp(argv[i], "--prepare") == 0) return Prepare(argv[i + 1]);
  }
  if (!zpm::test::TmuxAvailable()) {
    std::fprintf(stderr, "bench_zpmgr_idle needs tmux\n");
    return 1;
  }
  PrintHeading();
  for (const Case& state : Cases()) {
    if (!only.empty() && std::string(state.name).find(only) == std::string::npos) continue;
    if (!RunCase(state, zpmgr, seconds)) return 1;
  }
  return 0;
}
