// Whether a process is still there: this one, one of another user, one that ended and
// was reaped, one that ended and was not (a zombie), and ids no process can have.
#include "platform/process/process_identity.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zpm {
namespace {

TEST(ProcessExists, RunningEndedZombieAndImpossible) {
  EXPECT_TRUE(ProcessExists(getpid()));
  EXPECT_TRUE(ProcessExists(1));  // another user's process counts too
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // Not yet reaped: a zombie once it has ended.
  siginfo_t info{};
  ASSERT_EQ(waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  EXPECT_FALSE(ProcessExists(child));
  waitpid(child, nullptr, 0);
  EXPECT_FALSE(ProcessExists(child));
  for (int impossible : {0, -1}) EXPECT_FALSE(ProcessExists(impossible));
}

}  // namespace
}  // namespace zpm
