// Fixtures for tests that run child programs: executable scripts in a TempDir and a
// renderer that records when the terminal is handed over.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/terminal/renderer.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {

// Writes "#!/bin/sh" + body to relative and makes it executable.
void WriteScript(const TempDir& dir, std::string_view relative, std::string_view body);

// Appends "Suspend" and "Resume" to a shared list of events, so that tests can check
// their order against other calls.
class RecordingRenderer : public Renderer {
 public:
  explicit RecordingRenderer(std::vector<std::string>& events) : events_(events) {}
  void Present(const VideoBuffer&) override {}
  void Suspend() override { events_.push_back("Suspend"); }
  void Resume() override { events_.push_back("Resume"); }

 private:
  std::vector<std::string>& events_;
};

}  // namespace zpm::test
