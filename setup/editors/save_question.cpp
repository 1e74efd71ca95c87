/*
 * Puts a small question window over the current one, waits for one of the accepted keys and closes
 * it again before the answer is returned. Other keys are ignored without a message.
 */
#include "setup/editors/save_question.h"

#include <optional>

#include "foundation/help_line.h"
#include "foundation/ui_keys.h"
#include "foundation/windows.h"

namespace zpm {

namespace {
constexpr Rect kQuestionFrame{29, 9, 51, 13};
constexpr uint8_t kQuestionAttribute = 0x70;

SaveAnswer ReadAnswer(GoBackTimer& timer, Screen& screen) {
  for (;;) {
    std::optional<UiKey> key = ReadSetupKey(timer, screen);
    if (!key || *key == 'Y' || *key == 'y') return SaveAnswer::kSave;
    if (*key == 'N' || *key == 'n') return SaveAnswer::kDiscard;
    if (*key == ui_key::kEsc) return SaveAnswer::kReturn;
  }
}
}  // namespace

SaveAnswer AskToSaveChanges(GoBackTimer& timer, Screen& screen) {
  OpenWindow(screen, kQuestionFrame, kQuestionAttribute, FrameStyle::kSingle);
  WriteAt(screen, 31, 11, kQuestionAttribute, "Save changes? (Y,N)");
  HelpLine(screen, "Changes have been made. Press ~Y~ to save changes. Press ~ESC~ to return.");
  // The question gets a waiting time of its own, whatever the window before it has used up.
  timer.Restart();
  SaveAnswer answer = ReadAnswer(timer, screen);
  CloseWindow(screen);
  return answer;
}

}  // namespace zpm
