/*
 * Asks whether to keep changes and reports a failed write. Each window waits for an answer and is
 * closed again before the function returns. The question runs on a GoBackTimer, which -Notimer
 * switches off, while the failure window has its own limit that applies even then.
 */
#include "setup/session/save_question.h"

#include <string>

#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "setup/session/go_back_timer.h"
#include "setup/session/name_window.h"

namespace zpm {
namespace {

constexpr uint8_t kQuestionAttribute = 0x70;
constexpr int kFailureWaitMs = 30'000;

}  // namespace

SaveAnswer AskSaveChanges(SetupSession& session) {
  Screen& screen = session.screen;
  OpenWindow(screen, Rect{29, 9, 51, 13}, kQuestionAttribute);
  WriteAt(screen, 31, 11, kQuestionAttribute, "Save changes? (Y,N)");
  HelpLine(screen, "Changes have been made. Press ~Y~ to save changes. Press ~ESC~ to return.");
  GoBackTimer timer(session);
  // kYes also stands for "no other answer yet": Y and the timer leave the loop with it unchanged,
  // N and Esc replace it, and any other key goes round again.
  SaveAnswer answer = SaveAnswer::kYes;
  for (;;) {
    std::optional<UiKey> key = ReadSetupKey(timer, screen);
    if (!key || *key == 'Y' || *key == 'y') break;
    if (*key == 'N' || *key == 'n') answer = SaveAnswer::kNo;
    if (*key == ui_key::kEsc) answer = SaveAnswer::kBack;
    if (answer != SaveAnswer::kYes) break;
  }
  CloseWindow(screen);
  return answer;
}

void ShowWriteFailure(SetupSession& session, std::string_view file_name, int dos_error,
                      std::string_view help) {
  Screen& screen = session.screen;
  if (dos_error == dos_error::kDiskFull) {
    OpenWindow(screen, Rect{28, 8, 53, 12}, kQuestionAttribute);
    WriteAt(screen, 30, 10, kQuestionAttribute, "Insufficient diskspace");
    HelpLine(screen, help);
  } else {
    const std::string name = UpperAscii(file_name);
    // The fixed text takes 34 columns, so a name of 9 fills columns 18 to 60 and leaves one blank
    // before the right edge. A name of 12 is 3 too long and gives a window of 14..63.
    const Rect window = GrowForName(Rect{16, 8, 62, 12}, static_cast<int>(name.size()), 9);
    OpenWindow(screen, window, kQuestionAttribute);
    WriteAt(screen, window.left + 2, 10, kQuestionAttribute,
            "Unable to create '" + name + "': Access denied");
    HelpLine(screen, "");
  }
  ReadUiKeyUntil(screen, ClockMilliseconds(screen.clock()) + kFailureWaitMs);
  CloseWindow(screen);
}

}  // namespace zpm
