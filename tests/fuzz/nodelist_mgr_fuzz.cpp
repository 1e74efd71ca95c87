// NODELIST.MGR as startup reads it, then the nodelist update's search of the inbound
// directories for new lists and differences.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/records/nodelist_list.h"
#include "manager/nodelist/nodelist_update.h"
#include "tests/fuzz/support/fuzz_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzManager m;
  m.Load(fuzz::FuzzTree::Configuration());
  m.ConnectAll();
  m.tree.Write("mgr/NODELIST.MGR", std::string_view(reinterpret_cast<const char*>(data), size));
  for (const char* name : {"in/NODELIST.123", "in/NODEDIFF.130", "in/NODELIST.Z23",
                           "nodelist/NODELIST.116", "in/POINTS.A23"}) {
    m.tree.Write(name, "list");
  }
  m.state.nodelists = ReadNodelistFile(m.state.dirs.manager + "NODELIST.MGR");
  fuzz::RunGuarded([&] { UpdateNodelists(m.context); }, &m.screen);
  return 0;
}
