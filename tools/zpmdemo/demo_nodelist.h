// The demo's nodelist: a few dozen made-up systems in zone 2, among them the demo's
// own address, as a distributed FTS-0005 text that zpmnlc compiles into the index
// files the task manager looks addresses up in; and a nodediff to the next week's.
#pragma once

#include <string>
#include <vector>

#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm::demo {

inline constexpr int kDemoNodelistDay = 352;
inline constexpr int kDemoNodediffDay = 359;

std::vector<NodelistEntry> DemoNodelistEntries();
// NODELIST.<day> as a hub distributes it (CR LF lines, the CRC, a closing 1Ah).
std::string DemoNodelistText(int day);
// NODEDIFF.359: from the demo's nodelist to the next week's, which lists one node
// more (2:2452/4712); and that next week's nodelist.
std::string DemoNodediffText();
std::string DemoNodediffResult();

// Writes NODELIST.352 into the nodelist directory and compiles it with zpmnlc;
// false with *error set when that fails.
bool WriteDemoNodelist(std::string_view directory, std::string* error);

}  // namespace zpm::demo
