// Crash and full-disk trials for the writers of a user's data. A writer is run in a
// forked child: killed with SIGKILL at random moments during a loop of saves, or made
// to save with a file size limit (RLIMIT_FSIZE) below what the save needs, so that
// every write past the limit fails as on a full disk.
#pragma once

#include <functional>
#include <string>

namespace zpm::test {

// Forks `trials` children; each calls save(0), save(1), ... until it is killed
// after a random delay of up to max_delay_us. After every kill check() must hold
// (it reports through gtest).
void KillDuringSaves(const std::function<void(int round)>& save, const std::function<void()>& check,
                     int trials, int max_delay_us);

struct FullDiskOutcome {
  bool saved = false;  // what save returned
  std::string report;  // what the writer said about the failure
};

// Runs save once in a child whose files may not grow beyond limit_bytes; save
// returns whether it succeeded and sets the text it reported.
FullDiskOutcome SaveOnFullDisk(const std::function<bool(std::string& report)>& save,
                               long limit_bytes);

}  // namespace zpm::test
