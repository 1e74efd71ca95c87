// "Save changes? (Y,N)": the question of the editors that write a record of their
// own file when their window is left with changes.
#pragma once

#include "foundation/screen.h"
#include "setup/go_back_timer.h"

namespace zpm {

enum class SaveAnswer {
  kSave,     // Y, or the GoBackTimer ran out: nothing typed is lost
  kDiscard,  // N
  kReturn,   // Esc: back to the window
};

SaveAnswer AskToSaveChanges(GoBackTimer& timer, Screen& screen);

}  // namespace zpm
