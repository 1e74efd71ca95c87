// The demo's nodelist: a few dozen made-up systems in zone 2, among them the demo's
// own address, compiled into the index files the task manager looks addresses up in.
#pragma once

#include <string>
#include <vector>

#include "foundation/nodelist_writer.h"

namespace zpm::demo {

std::vector<NodelistEntry> DemoNodelistEntries();

// Writes the nodelist files into the nodelist directory; false with *error set when
// that fails.
bool WriteDemoNodelist(std::string_view directory, std::string* error);

}  // namespace zpm::demo
