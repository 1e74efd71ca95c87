// One run of the nodelist compiler: takes the newest nodelist on offer, applies the
// nodediffs that follow it, adds the pointlist, compiles the index when anything is
// new, and cleans up what was used or superseded. A running task manager, which opens
// the index for every lookup, always finds a whole index: every file is written under
// a temporary name and renamed into place, the address index last.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zpm {

struct UpdateRequest {
  std::string nodelist_directory;
  std::vector<std::string> inbound_directories;
  std::vector<std::string> files;  // named on the command line
};

// 0 when the index is current at the end and nothing delivered was refused; 1 when
// nothing could be compiled or applied, or a delivered file was refused.
int UpdateNodelistIndex(const UpdateRequest& request, std::ostream& out);

}  // namespace zpm
