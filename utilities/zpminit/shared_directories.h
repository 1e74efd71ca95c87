// The directories zpmgr shares with a binkd that runs as another user: the one
// binkd's flag for arriving mail lies in, binkd's inbounds (the tosser removes what it
// tossed), its outbound (polls and file requests) and the nodelist directory of its
// nodelist hook when that is zpmgr's too (the compiler writes there). Each must let binkd's group
// write and give new entries that group. zpminit arranges that for directories of its
// own and names the one command that does the rest.
#pragma once

#include <string>
#include <vector>

#include "utilities/zpminit/installation_plan.h"

namespace zpm::init {

struct SharingReport {
  std::vector<std::string> lines;  // "shared     <dir>: ...", one a directory arranged
  std::vector<std::string> left;   // the directories the command is for
  std::string command;             // empty when nothing is left to do
};

// Nothing to do when binkd runs as this user (plan.binkd_user empty).
SharingReport ShareDirectories(const InstallationPlan& plan);

}  // namespace zpm::init
