// PASSWORD.CFG and ZPM_DATA.$$$, the files that name the remote of a mail session:
// read at startup's place, matched against session keys, and written back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manager/monitor/session_identification.h"
#include "manager/state/manager_data_file.h"
#include "tests/fuzz/support/fuzz_tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzTree tree;
  std::vector<std::string> parts =
      fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
  if (parts.size() > 0) tree.Write("zp/PASSWORD.CFG", parts[0]);
  if (parts.size() > 1) tree.Write("mgr/ZPM_DATA.$$$", parts[1]);
  ManagerData manager_data = ReadManagerData("C:\\MGR\\ZPM_DATA.$$$");
  SessionKeys keys{};
  keys[0] = SessionKey(FidoAddress{2, 280, 4711, 0});
  keys[1] = SessionKey(FidoAddress{1, 1, 1, 1});
  FindInRecentAddresses(manager_data.recent_addresses, keys);
  FindInPasswordFile("C:\\ZP\\", keys);
  RememberRecentAddress(manager_data.recent_addresses, "2:280/1");
  WriteManagerData("C:\\MGR\\ZPM_DATA.$$$", manager_data);
  return 0;
}
