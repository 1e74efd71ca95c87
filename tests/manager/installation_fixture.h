// A complete task-manager installation in a temporary directory, for the tests that
// run the real zpmgr: the mailer directory with BL.SYS, the manager directory with
// SETUP.MGR, EVENT.MGR and SEMAFORE.MGR, the semaphore and inbound directories.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/config/config_record.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {

class Installation {
 public:
  Installation();

  TempDir& dir() { return dir_; }
  // Host paths ending in "/".
  std::string MailerDir() const { return dir_.Path("zp/"); }
  std::string ManagerDir() const { return dir_.Path("mgr/"); }
  std::string SemaphoreDir() const { return dir_.Path("sem/"); }
  std::string Semaphore2Dir() const { return dir_.Path("sem2/"); }

  ConfigRecord& config() { return config_; }
  // Writes SETUP.MGR from config().
  void WriteConfig() const;
  // The EVENT.MGR with its @-event, or without one.
  void WriteEvents(bool with_default_event) const;
  void WriteBlSys(bool with_main_aka = true) const;

  // ZP, ZPMGR and the rest of a clean environment for the program.
  std::vector<std::pair<std::string, std::string>> Environment() const;
  // The log file's lines in code page 437, as the screen shows them (the file is UTF-8).
  std::vector<std::string> LogLines() const;

 private:
  TempDir dir_;
  ConfigRecord config_;
};

}  // namespace zpm::test
