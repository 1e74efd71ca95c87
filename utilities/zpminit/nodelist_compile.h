// Compiling the installation's nodelist with zpmnlc once the files are in
// place, so the first start of zpmgr already finds its nodes.
#pragma once

#include <string>

namespace zpm::init {

// True when directory (a host path with "/") holds a nodelist: NODELIST.nnn, or
// an archived one such as NODELIST.Z23.
bool NodelistPresent(const std::string& directory);

struct CompileResult {
  bool ok = false;
  std::string line;  // what happened, for the sysop
};

// Runs `zpmnlc --nodelist directory`; zpmnlc's own output goes to ours.
CompileResult CompileNodelist(const std::string& zpmnlc, const std::string& directory);

}  // namespace zpm::init
