// SEMAFORE.MGR, the node statuses, through the task status monitor's passes, with
// mailer tasks alive, in a session and frozen.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manager/monitor/task_monitor.h"
#include "tests/fuzz/support/fuzz_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzManager m;
  m.Load(fuzz::FuzzTree::Configuration());
  m.ConnectAll();
  m.tree.Write("mgr/SEMAFORE.MGR", std::string_view(reinterpret_cast<const char*>(data), size));
  for (const char* name : {"sem/BLALIVE.1", "sem/BLALIVE.2", "sem/BLINSESS.2", "sem/BLFROZEN.3"}) {
    m.tree.Write(name, "");
  }
  fuzz::RunGuarded(
      [&] {
        MonitorTasks(m.context, true);
        m.clock.Advance(2000);
        MonitorTasks(m.context, false);
      },
      &m.screen);
  return 0;
}
