// The window library and the field editor in a real 80 x 25 terminal.
#include <gtest/gtest.h>

#include "tests/support/tmux_session.h"

namespace zpm::test {
namespace {

TEST(WindowTmux, FramedWindowWithTitleEditFieldAndHelpLine) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  TmuxSession::Options options;
  options.environment = {{"LANG", "C.UTF-8"}, {"ESCDELAY", "50"}};
  // The shell gets the program as $0, prints its exit status after it, and then becomes cat, which
  // keeps the pane open so that the last output can still be read.
  TmuxSession session({"sh", "-c", "\"$0\"; echo \"ended $?\"; exec cat", ZPM_WINDOW_CHECK},
                      options);
  // The program runs in its own process, so each step waits for its text before the next keys are
  // sent.
  ASSERT_TRUE(session.WaitForText("Window check")) << session.CapturePane();
  std::string screen = session.CapturePane();
  for (const char* glyph : {"╔", "═", "╗", "║", "╚", "╝", "░"}) {
    EXPECT_NE(screen.find(glyph), std::string::npos) << glyph << "\n" << screen;
  }
  EXPECT_NE(screen.find("Enter-Accept Esc-Cancel Alt-Z-Shell"), std::string::npos) << screen;
  EXPECT_NE(screen.find("Name:"), std::string::npos);

  session.SendText("Hello");
  ASSERT_TRUE(session.WaitForText("Name:  Hello")) << session.CapturePane();
  session.SendKeys({"BSpace"});
  session.SendText("p!");
  session.SendKeys({"Enter"});
  // Backspace took the o of Hello before "p!" was typed, and 13 is the code of Enter.
  ASSERT_TRUE(session.WaitForText("Typed: [Hellp!] key 13")) << session.CapturePane();
  EXPECT_EQ(session.CapturePane().find("Window check"), std::string::npos)
      << "the window was not closed";
  session.SendKeys({"Enter"});
  // The status 0 shows that the program ended normally after the second Enter.
  EXPECT_TRUE(session.WaitForText("ended 0")) << session.CapturePane();
}

}  // namespace
}  // namespace zpm::test
