// SETUP.MGR through the task manager's startup: the checks and loads, the status
// screen, the first monitor pass, netmail scan and poll.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/support/fuzz_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzManager m;
  m.tree.WriteInstallation(fuzz::FuzzTree::Configuration());
  m.tree.Write("mgr/SETUP.MGR", std::string_view(reinterpret_cast<const char*>(data), size));
  m.RunStartup();
  return 0;
}
