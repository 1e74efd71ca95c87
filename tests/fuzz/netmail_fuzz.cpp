// Stored messages (*.MSG) through the netmail folder scan: the main loop's scan and
// a rule's scan for names. The input carries up to eight message files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manager/netmail/netmail_folder.h"
#include "tests/fuzz/support/fuzz_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzManager m;
  m.Load(fuzz::FuzzTree::Configuration());
  m.state.akas[0] = FidoAddress{2, 280, 4711, 0};
  m.ConnectAll();
  std::vector<std::string> parts =
      fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 8);
  for (size_t i = 0; i < parts.size(); ++i) {
    m.tree.Write("netmail/" + std::to_string(i + 2) + ".msg", parts[i]);
  }
  m.tree.Write("sem/ZPRESCAN.NOW", "");
  fuzz::RunGuarded(
      [&] {
        ProcessNetmailFolder(m.context);
        RunNetmailScan(m.context, false, "*", "*");
        RunNetmailScan(m.context, false, "Fred Sysop", "*");
      },
      &m.screen);
  return 0;
}
