// The terminal layer in a real terminal: term_check runs in tmux at 80 x 25.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/tmux_session.h"

namespace zpm::test {
namespace {

// Runs term_check from a shell that tells afterwards whether the terminal settings
// came back unchanged, and then keeps the terminal open (a dead pane has no cursor).
std::vector<std::string> CheckCommand() {
  return {"sh", "-c",
          "before=$(stty -g); \"$0\"; status=$?; after=$(stty -g); "
          "if [ \"$before\" = \"$after\" ]; then echo \"restored $status\"; "
          "else echo \"changed $status\"; fi; exec cat",
          ZPM_TERM_CHECK};
}

TmuxSession::Options Utf8() {
  TmuxSession::Options options;
  options.environment = {{"LANG", "C.UTF-8"}, {"ESCDELAY", "50"}};
  return options;
}

class TerminalTmux : public testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  }
};

TEST_F(TerminalTmux, DrawsGlyphsAndNamesKeysThenRestoresTheTerminal) {
  TmuxSession session(CheckCommand(), Utf8());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitForText("Terminal check")) << session.CapturePane();
  std::string screen = session.CapturePane();
  for (const char* glyph : {"╔", "═", "╗", "║", "╚", "╝", "░▒▓█", "┌─┐"}) {
    EXPECT_NE(screen.find(glyph), std::string::npos) << glyph << "\n" << screen;
  }
  // Control bytes show as glyphs; the ESC bytes neither cleared the screen nor coloured it.
  EXPECT_NE(screen.find("Control bytes: ☺☻♥♦♣♠•⌂"), std::string::npos) << screen;
  EXPECT_NE(screen.find("ESC bytes: ←[2J←[31m (shown, not obeyed)"), std::string::npos);
  EXPECT_NE(screen.find("Alt-X-Quit"), std::string::npos);
  EXPECT_EQ(session.Format("#{mouse_any_flag}"), "1");

  struct Step {
    const char* key;
    const char* name;
  };
  const std::vector<Step> steps = {
      {"F1", "F1"},
      {"F12", "F12"},
      {"S-F5", "Shift-F5"},
      {"M-q", "Alt-Q"},
      {"M-F7", "Alt-F7"},
      {"C-F2", "Ctrl-F2"},
      {"C-PPage", "Ctrl-PgUp"},
      {"C-NPage", "Ctrl-PgDn"},
      {"Up", "Up"},
      {"C-Left", "Ctrl-Left"},
      {"BSpace", "Backspace"},
      {"C-c", "Ctrl-C"},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    session.SendKeys({steps[i].key});
    std::string line = "Key " + std::to_string(i + 1) + ": " + steps[i].name;
    EXPECT_TRUE(session.WaitForText(line)) << line << "\n" << session.CapturePane();
  }
  // A lone Esc is a key of its own once the escape time has passed.
  session.SendKeys({"Escape"});
  EXPECT_TRUE(session.WaitForText("Key 13: Esc")) << session.CapturePane();
  session.SendText("a");
  EXPECT_TRUE(session.WaitForText("Key 14: 'a'")) << session.CapturePane();

  // A child program gets the normal screen in cooked mode; afterwards all is redrawn.
  session.SendKeys({"M-s"});
  ASSERT_TRUE(session.WaitForText("child shell: press Enter")) << session.CapturePane();
  EXPECT_EQ(session.CapturePane().find("Terminal check"), std::string::npos);
  EXPECT_EQ(session.Format("#{mouse_any_flag}"), "0");
  session.SendText("typed");
  EXPECT_TRUE(session.WaitForText("press Enter typed"));  // echoed: cooked mode
  session.SendKeys({"Enter"});
  ASSERT_TRUE(session.WaitForText("Key 15: Alt-S")) << session.CapturePane();
  EXPECT_NE(session.CapturePane().find("Control bytes: ☺☻♥♦♣♠•⌂"), std::string::npos);
  EXPECT_EQ(session.Format("#{mouse_any_flag}"), "1");
  session.SendKeys({"F3"});
  EXPECT_TRUE(session.WaitForText("Key 16: F3")) << session.CapturePane();

  session.SendKeys({"M-x"});
  ASSERT_TRUE(session.WaitForText("restored 0")) << session.CapturePane();
  // Back on the normal screen, with the cursor shown and mouse reports off.
  EXPECT_EQ(session.CapturePane().find("Terminal check"), std::string::npos);
  EXPECT_EQ(session.Format("#{mouse_any_flag}"), "0");
  EXPECT_EQ(session.Format("#{cursor_flag}"), "1");
}

TEST_F(TerminalTmux, SmallTerminalShowsANoteUntilItGrows) {
  TmuxSession session({ZPM_TERM_CHECK}, Utf8());
  ASSERT_TRUE(session.started());
  ASSERT_TRUE(session.WaitForText("Terminal check"));
  session.Resize(60, 20);
  ASSERT_TRUE(session.WaitForText("Terminal too small: 60 x 20 (needs 80 x 24)"))
      << session.CapturePane();
  EXPECT_EQ(session.CapturePane().find("╔"), std::string::npos);
  session.Resize(80, 25);
  ASSERT_TRUE(session.WaitForText("Terminal check")) << session.CapturePane();
  EXPECT_EQ(session.CapturePane().find("too small"), std::string::npos);
  session.SendKeys({"M-x"});
  EXPECT_TRUE(session.WaitFor([&](const std::string&) { return session.ExitStatus() == 0; }));
}

}  // namespace
}  // namespace zpm::test
