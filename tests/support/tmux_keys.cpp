/*
 * Sends keys to a tmux session and after each one polls the screen until the expected text has
 * come or gone, reporting a time-out as a GoogleTest failure with the current screen attached.
 */
#include "tests/support/tmux_keys.h"

#include <gtest/gtest.h>

namespace zpm::test {
namespace {

bool StepShown(const TmuxSession& session, const KeyStep& step) {
  // This must come first: an empty text is found in any screen, so a gone step would never be met.
  if (step.expect.empty()) return true;
  if (!step.gone) return session.WaitForText(step.expect);
  return session.WaitFor(
      [&](const std::string& screen) { return screen.find(step.expect) == std::string::npos; });
}

}  // namespace

void PressAndExpect(const TmuxSession& session, const std::string& key, std::string_view expect) {
  session.SendKeys({key});
  // A failure is recorded but the test goes on, whereas PressSteps returns false to let its caller
  // stop.
  EXPECT_TRUE(session.WaitForText(expect)) << key << " -> " << expect << "\n"
                                           << session.CapturePane();
}

bool PressSteps(const TmuxSession& session, const std::vector<KeyStep>& steps) {
  for (size_t i = 0; i < steps.size(); ++i) {
    const KeyStep& step = steps[i];
    if (step.typed) {
      session.SendText(step.key);
    } else {
      session.SendKeys({step.key});
    }
    if (StepShown(session, step)) continue;
    ADD_FAILURE() << "step " << i << ": " << step.key << (step.gone ? " -> gone " : " -> ")
                  << step.expect << "\n"
                  << session.CapturePane();
    return false;
  }
  return true;
}

}  // namespace zpm::test
