// The nodelist index: a full walk in address order with every entry's line and
// fields, and look-ups of addresses that are and are not there. The input carries the
// six files of an index (see SplitParts).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/nodelist/nodelist_index.h"
#include "tests/fuzz/support/fuzz_tree.h"

namespace {

constexpr const char* kFiles[] = {"NODELIST.BLX", "USERLIST.BLX", "NODELIST.001",
                                  "BLNODE.BLA",   "BLNET.PVT",    "BLPOINT.PVT"};
// No walk over an index of a fuzz input's size visits more entries than this.
constexpr int kWalkBound = 200'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzTree tree;
  std::vector<std::string> parts =
      fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 6);
  for (size_t i = 0; i < parts.size(); ++i) {
    tree.Write(std::string("nodelist/") + kFiles[i], parts[i]);
  }
  NodelistIndex index = OpenNodelistIndex("C:\\NODELIST\\");
  FidoAddress last{};
  int visited = 0;
  while (NextEntry(index)) {
    if (++visited > kWalkBound) fuzz::Trap("the nodelist walk ran past its bound");
    last = CurrentAddress(index);
    ReadEntryLine(index);
    for (int n = 0; n <= 6; ++n) EntryField(index, n);
  }
  FindAddress(index, last);
  FindAddress(index, 2, 280, 4711, 0);
  FindAddress(index, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF);
  CloseNodelistIndex(index);
  return 0;
}
