// SETUP.MGR through the task manager's startup: the checks and loads, the status
// screen, the first monitor pass, netmail scan and poll.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "manager/startup/startup.h"
#include "tests/fuzz/support/fuzz_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzManager m;
  m.tree.WriteInstallation(fuzz::FuzzTree::Configuration());
  m.tree.Write("mgr/SETUP.MGR", std::string_view(reinterpret_cast<const char*>(data), size));
  m.ConnectAll();
  fuzz::RunGuarded(
      [&] {
        std::ostringstream out;
        if (!PrepareStartup(m.state, {}, out).proceed) return;
        if (StartOnScreen(m.context)) m.hooks.monitor_tasks(true);
      },
      &m.screen);
  return 0;
}
