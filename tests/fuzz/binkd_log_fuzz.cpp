// binkd's log, as zpmbinkd follows it: the bytes arrive in two writes (a line may be
// cut between them), are cut into lines, read as binkd's events and played into the
// session table of three node lines, whose processes are then partly found gone.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "tests/fuzz/support/fuzz_tree.h"
#include "utilities/zpmbinkd/log_follower.h"
#include "utilities/zpmbinkd/session_table.h"

namespace {

constexpr size_t kLines = 3;

void Append(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::app) << bytes;
}

// Every busy line belongs to one process, and no more sessions end than started.
void Check(const zpm::SessionTable& table) {
  if (table.lines().size() != kLines) zpm::fuzz::Trap("the table changed its lines");
  for (size_t i = 0; i < kLines; ++i) {
    for (size_t j = i + 1; j < kLines; ++j) {
      const zpm::LineSession& a = table.lines()[i];
      if (a.busy && table.lines()[j].busy && a.process == table.lines()[j].process) {
        zpm::fuzz::Trap("one session on two lines");
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  zpm::fuzz::FuzzTree tree;
  std::string log = tree.Path("c/binkd.log");  // the file on the host; C:\ is the tree's
  std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t cut = input.size() * data[0] / 255;
  Append(log, input.substr(0, cut));
  zpm::LogFollower follower("C:\\binkd.log");
  follower.Open(static_cast<int64_t>(data[0]) * 7);
  zpm::SessionTable table(kLines);
  size_t lines = 0;
  auto feed = [&](std::string_view line) {
    ++lines;
    if (std::optional<zpm::BinkdEvent> event = zpm::ReadBinkdLogLine(line)) table.Apply(*event);
    Check(table);
  };
  follower.Read(feed);
  Append(log, input.substr(cut));
  follower.Read(feed);
  table.ForgetGone([](uint32_t process) { return process % 3 != 0; });
  Check(table);
  if (table.TakeEnded().size() > lines) zpm::fuzz::Trap("more sessions ended than lines read");
  return 0;
}
