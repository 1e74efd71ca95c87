// EVENT.MGR through the event check: the minute check on two days and the default
// event's repeated program. The tree holds no program, so nothing is started.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manager/events/event_scheduler.h"
#include "tests/fuzz/support/fuzz_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzManager m;
  m.Load(fuzz::FuzzTree::Configuration());
  m.ConnectAll();
  m.tree.Write("mgr/EVENT.MGR", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzz::RunGuarded(
      [&] {
        CheckEvents(m.context, true);
        StartDefaultEventTimer(m.context);
        m.clock.Advance(26LL * 60 * 60 * 1000);
        CheckEvents(m.context, false);
        RepeatDefaultEvent(m.context);
      },
      &m.screen);
  return 0;
}
