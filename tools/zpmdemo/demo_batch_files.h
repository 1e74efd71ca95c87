// The demo's batch files: shell scripts in bin/ that the task manager starts as its
// utilities. Each notes what a real installation would do in batch.log beside bin/;
// the tosser and the file processor move what they find out of the inbound.
#pragma once

#include <span>
#include <string_view>

namespace zpm::demo {

struct BatchFile {
  std::string_view name;  // file name in bin/, as the configuration names it
  std::string_view text;  // the whole script
};

std::span<const BatchFile> DemoBatchFiles();

}  // namespace zpm::demo
