// The command lines of linemark and semafore: the input, cut at NUL bytes, is the
// argument list; the first byte picks the program. Files they write land in the
// tree through the drive map and the root.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fuzz/support/fuzz_tree.h"
#include "tests/support/fake_clock.h"
#include "utilities/linemark/linemark.h"
#include "utilities/semafore/semafore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  if (size == 0) return 0;
  fuzz::FuzzTree tree;
  std::vector<std::string> arguments(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == 0) {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[i]);
    }
  }
  if (arguments.size() > 64) arguments.resize(64);
  test::FakeClock clock;
  std::ostringstream out;
  if (data[0] & 1) {
    RunLinemark(arguments, out, clock);
  } else {
    RunSemafore(arguments, out, clock);
  }
  return 0;
}
