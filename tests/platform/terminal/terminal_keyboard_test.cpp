// The terminal keyboard's wait on a real pipe: it blocks for the whole time asked
// for (a wait cut to 0 ms let an idle loop spin), and input ends it at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "platform/terminal/terminal_keyboard.h"

namespace zpm {
namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

TEST(TerminalKeyboardWait, BlocksForTheWholeTimeAndInputEndsItAtOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  TerminalKeyboard keyboard(fds[0]);
  auto start = steady_clock::now();
  for (int i = 0; i < 20; ++i) keyboard.WaitForInput(1);
  EXPECT_GE(steady_clock::now() - start, milliseconds(20)) << "each wait at least 1 ms";
  keyboard.WaitForInput(0);  // a look, no wait

  ASSERT_EQ(write(fds[1], "x", 1), 1);
  start = steady_clock::now();
  keyboard.WaitForInput(5000);
  EXPECT_LT(steady_clock::now() - start, milliseconds(1000));
  ASSERT_TRUE(keyboard.KeyWaiting());
  EXPECT_EQ(keyboard.ReadKey().character, 'x');
  close(fds[0]);
  close(fds[1]);
}

}  // namespace
}  // namespace zpm
