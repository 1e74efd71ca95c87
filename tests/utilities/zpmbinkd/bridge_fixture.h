// An installation for zpmbinkd's tests: SETUP.MGR and SEMAFORE.MGR in mgr/ (ZPMGR),
// the semaphores in sem/, the mailer directory zp/ (ZP, without BL.SYS), a binkd.conf
// naming binkd.log and binkd.pid, and the lines of a binkd log written as binkd
// writes them.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "foundation/records/task_status_record.h"
#include "foundation/text/fido_address.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"

namespace zpm::test {

class BridgeFixture {
 public:
  // Visible nodes 2; SEMAFORE.MGR holds records (the setup program's default record
  // when none are given).
  explicit BridgeFixture(std::vector<TaskStatusRecord> records = {});

  TempDir& dir() { return dir_; }
  std::string Sem(const std::string& name) const { return dir_.Path("sem/" + name); }
  bool SemExists(const std::string& name) const { return dir_.Exists("sem/" + name); }
  std::vector<std::string> SemFiles() const { return dir_.List("sem"); }
  // The name of task's work file for a session with remote, in sem/.
  static std::string WorkFile(int task, const FidoAddress& remote);

  // Appends lines to binkd.log as binkd writes them: "+ DD Mon HH:MM:SS [id] text".
  void Log(long id, const std::string& text);
  // Runs zpmbinkd in mgr/ to its end; its output and exit code.
  ChildResult Run(const std::vector<std::string>& arguments);
  // Starts zpmbinkd following binkd.log (--config binkd.conf).
  pid_t Start(const std::vector<std::string>& arguments = {});

  std::string log() const { return dir_.Path("binkd.log"); }
  std::string config() const { return dir_.Path("binkd.conf"); }

 private:
  TempDir dir_;
  ScopedEnv zpmgr_;
  ScopedEnv zp_;
};

// A process that stands for binkd or one of its session processes: it runs until
// Stop, and its pid is what the log names.
class StandIn {
 public:
  StandIn();
  ~StandIn() { Stop(); }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
  long pid() const { return pid_; }
  void Stop();

 private:
  pid_t pid_ = -1;
};

}  // namespace zpm::test
