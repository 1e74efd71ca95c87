// A log window that only remembers what it was given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/run/log.h"

namespace zpm::test {

class RecordingLogWindow : public LogWindow {
 public:
  void AddLine(std::string_view line) override { lines.emplace_back(line); }
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }

  std::vector<std::string> lines;
  std::vector<std::string> messages;
};

}  // namespace zpm::test
