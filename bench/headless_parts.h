// The parts a benchmark gives the task manager in place of the terminal and the
// program's end: no keys, a log window that shows nothing, an end that only says so.
#pragma once

#include <cstdio>
#include <string_view>

#include "foundation/run/log.h"
#include "manager/context/manager_context.h"
#include "platform/terminal/keyboard.h"

namespace bench {

class NoKeyboard : public zpm::Keyboard {
 public:
  bool KeyWaiting() override { return false; }
  zpm::KeyEvent ReadKey() override { return {}; }
  void WaitForInput(int) override {}
};

class QuietWindow : public zpm::LogWindow {
 public:
  void AddLine(std::string_view) override {}
  void ShowMessage(std::string_view) override {}
};

class NoEnd : public zpm::ProgramEnd {
 public:
  void End(int errorlevel) override { std::fprintf(stderr, "ended with %d\n", errorlevel); }
};

}  // namespace bench
