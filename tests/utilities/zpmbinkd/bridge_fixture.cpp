/*
 * Builds a throwaway installation in a temporary directory and runs zpmbinkd against it. The
 * constructor writes the configuration, the semaphore records and binkd.conf; Log then grows the
 * log, and Run or Start launches the program in mgr/. StandIn supplies live pids for those log
 * lines.
 */
#include "tests/utilities/zpmbinkd/bridge_fixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "foundation/config/config_writer.h"
#include "foundation/config/new_configuration.h"
#include "foundation/records/session_work_file.h"

namespace zpm::test {

// dir_ is declared before the two environment members, so it is ready when their initializers ask
// for paths.
BridgeFixture::BridgeFixture(std::vector<TaskStatusRecord> records)
    : zpmgr_("ZPMGR", dir_.Path("mgr")), zp_("ZP", dir_.Path("zp")) {
  dir_.MakeDir("mgr");
  dir_.MakeDir("zp");
  dir_.MakeDir("sem");
  ConfigRecord config = DefaultConfiguration();
  config.Set(cfg::kSemaphore1, dir_.Path("sem/"));
  config.Set(cfg::kVisibleNodes, 2);
  config.Set(cfg::kDisplayInfo, 1);
  WriteConfiguration(dir_.Path("mgr/SETUP.MGR"), config);
  if (records.empty()) records.push_back(DefaultTaskStatusRecord(dir_.Path("sem/")));
  WriteTaskStatusFile(dir_.Path("mgr/SEMAFORE.MGR"), records);
  dir_.Write("binkd.conf", "address 2:280/4711@fidonet\ninbound " + dir_.Path("in") + "\nlog " +
                               log() + "\nloglevel 4\npid-file " + dir_.Path("binkd.pid") + "\n");
}

std::string BridgeFixture::WorkFile(int task, const FidoAddress& remote) {
  return SessionWorkFileName("", task, remote);
}

void BridgeFixture::Log(long id, const std::string& text) {
  // The log reader goes by this mark as well as the text, so the signal line needs its own.
  char mark = text.starts_with("got signal") ? '!' : text.starts_with("SYS ") ? '-' : '+';
  std::ofstream(log(), std::ios::app) << mark << " 03 Jan 12:51:38 [" << id << "] " << text << "\n";
}

ChildResult BridgeFixture::Run(const std::vector<std::string>& arguments) {
  return RunChild(UtilityPath("zpmbinkd"), arguments, dir_.Path("mgr"));
}

pid_t BridgeFixture::Start(const std::vector<std::string>& arguments) {
  std::vector<std::string> all = {"--config", config()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return StartChild(UtilityPath("zpmbinkd"), all, dir_.Path("mgr"));
}

StandIn::StandIn() {
  pid_ = fork();
  if (pid_ == 0) {
    execl("/bin/sleep", "sleep", "120", static_cast<char*>(nullptr));
    _exit(127);
  }
}

void StandIn::Stop() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // Until it is reaped, a killed child remains as a zombie, and a check by pid would still find
  // it.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

}  // namespace zpm::test
