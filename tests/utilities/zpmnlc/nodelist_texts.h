// Nodelists, nodediffs and pointlists as a hub delivers them, for the zpmnlc tests,
// and zpmnlc run in this process.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zpm::test {

// ";A Friday, ... -- Day number 352", the first line without its CRC.
std::string NodelistHeader(int day);
// A distributed nodelist of the day: the header with the CRC of the lines (each
// written with CR LF) and the closing 1Ah.
std::string NodelistFile(int day, const std::vector<std::string>& lines);
// The lines of a small zone-2 nodelist: coordinators, plain, Pvt, Hold and Down nodes.
std::vector<std::string> SmallNodelistLines();
// The small nodelist's lines followed by count generated nodes in nets 1000 and up
// (about 80 bytes a line).
std::vector<std::string> GeneratedNodelistLines(size_t count);
// A nodediff: the old first line, then the command and text lines, then 1Ah.
std::string NodediffFile(std::string_view old_first_line, const std::vector<std::string>& lines);
// The first line of a file's text.
std::string FirstLine(std::string_view text);
// A zip archive holding one file.
std::string ZipOf(std::string_view member_name, std::string_view content);

struct NlcRun {
  int errorlevel = -1;
  std::string output;
};
NlcRun RunNlc(const std::vector<std::string>& arguments);

}  // namespace zpm::test
