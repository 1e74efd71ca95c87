/*
 * Runs a writer in a forked child, so that a kill or a file size limit strikes the child and the
 * parent can judge what is left on disk. A pipe joins the two: in the kill trials the child sends
 * one byte after its first save, in the full-disk trial its result and text. The parent collects
 * the child's exit before it checks or returns, so nothing is being written any more by then.
 */
#include "tests/trials/writer_trial.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace zpm::test {
namespace {

// Waits for the child's first byte on the pipe (it has started saving).
bool WaitForStart(int fd) {
  char byte = 0;
  ssize_t n;
  do {
    n = read(fd, &byte, 1);
  } while (n < 0 && errno == EINTR);
  // False also when the pipe ends without a byte, which means the child died before its first save
  // was done.
  return n == 1;
}

void ReadAll(int fd, std::string& out) {
  char buffer[512];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR)) {
    if (n > 0) out.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

void KillDuringSaves(const std::function<void(int round)>& save, const std::function<void()>& check,
                     int trials, int max_delay_us) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> delay(0, max_delay_us);
  for (int trial = 0; trial < trials; ++trial) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(started[0]);
      // The child must never return into the test program's own code.
      try {
        for (int round = 0;; ++round) {
          save(round);
          if (round == 0 && write(started[1], "s", 1) != 1) _exit(3);
        }
      } catch (...) {
        _exit(4);
      }
    }
    // The parent's copy of the writing end must go first. While it is open, the read below would
    // wait for ever on a child that has died.
    close(started[1]);
    // The first save is whole; the kill falls somewhere in the ones after it.
    ASSERT_TRUE(WaitForStart(started[0]));
    close(started[0]);
    usleep(static_cast<useconds_t>(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    check();
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "after the kill of trial " << trial;
      return;
    }
  }
}

FullDiskOutcome SaveOnFullDisk(const std::function<bool(std::string& report)>& save,
                               long limit_bytes) {
  int result[2];
  if (pipe(result) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(result[0]);
    signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    rlimit limit{static_cast<rlim_t>(limit_bytes), static_cast<rlim_t>(limit_bytes)};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string report;
    bool saved = false;
    try {
      saved = save(report);
    } catch (const std::exception& error) {
      report = std::string("exception: ") + error.what();
    } catch (...) {
      report = "exception";
    }
    // The first character is the result and the rest the text: "0Insufficient diskspace" is a
    // failed save with its message.
    std::string message = (saved ? "1" : "0") + report;
    if (write(result[1], message.data(), message.size()) < 0) _exit(3);
    _exit(0);
  }
  close(result[1]);
  std::string message;
  // Read to the end before the wait: a child with more text than the pipe holds could not exit
  // until somebody reads it.
  ReadAll(result[0], message);
  close(result[0]);
  int status = 0;
  waitpid(child, &status, 0);
  FullDiskOutcome outcome;
  // A child that died without a message counts as not saved, with an empty report.
  outcome.saved = !message.empty() && message[0] == '1';
  if (!message.empty()) outcome.report = message.substr(1);
  return outcome;
}

}  // namespace zpm::test
