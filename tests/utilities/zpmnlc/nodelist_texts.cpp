/*
 * Builds nodelist, nodediff and zip contents in memory and runs zpmnlc inside the test's own
 * process. A list starts as bare lines: NodelistFile ends them with CR LF and passes them with the
 * header to SealedNodelist, while NodediffFile adds no CRC of its own. The builders return bytes
 * and touch no disk, so a test writes them under whatever name it needs before it calls RunNlc.
 */
#include "tests/utilities/zpmnlc/nodelist_texts.h"

#include <archive.h>
#include <archive_entry.h>

#include <sstream>

#include "utilities/zpmnlc/nodelist_crc.h"
#include "utilities/zpmnlc/zpmnlc.h"

namespace zpm::test {

std::string NodelistHeader(int day) {
  return ";A Friday, December 18, 2026 -- Day number " + std::to_string(day);
}

std::string NodelistFile(int day, const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) body += line + "\r\n";
  return SealedNodelist(NodelistHeader(day), body);
}

std::vector<std::string> SmallNodelistLines() {
  return {
      ";S The test network",
      "Zone,2,Zone_Two,Europe,Zone_Sysop,00-0-000,9600,CM",
      "Region,20,Region_Twenty,Somewhere,Region_Sysop,-Unpublished-,9600",
      "Host,200,Net_Host,Town,Host_Sysop,49-1-555,9600,CM",
      "Hub,10,Hub_Ten,Town,Hub_Sysop,49-1-510,9600,CM",
      ",100,Some_BBS,Some_Town,A_Sysop,1-555-0100,9600,CM,XA",
      "Pvt,101,Private_BBS,Hidden,Pvt_Sysop,-Unpublished-,9600",
      "Hold,102,Held_BBS,Town,Hold_Sysop,1-555-0102,2400",
      "Down,103,Down_BBS,Town,Down_Sysop,1-555-0103,2400",
      ";S Another net",
      "Host,300,Other_Host,Elsewhere,Other_Sysop,49-2-555,9600",
      ",1,First_Of_300,Elsewhere,A_Sysop,49-2-556,9600",
  };
}

std::vector<std::string> GeneratedNodelistLines(size_t count) {
  std::vector<std::string> lines = SmallNodelistLines();
  constexpr size_t kNodesPerNet = 500;
  for (size_t i = 0; i < count; ++i) {
    std::string node = std::to_string(i % kNodesPerNet + 1);
    // A new net opens at each multiple of 500: i = 499 is node 500 of net 1000, then i = 500 adds
    // Host 1001 and starts again at node 1.
    if (i % kNodesPerNet == 0) {
      lines.push_back("Host," + std::to_string(1000 + i / kNodesPerNet) +
                      ",Generated_Net,Somewhere,Net_Coordinator,1-555-0000,9600,CM");
    }
    lines.push_back("," + node + ",Generated_System_" + std::to_string(i) + ",Some_Town,Sysop_" +
                    std::to_string(i) + ",1-555-" + node + ",9600,CM,XA,V34,IBN");
  }
  return lines;
}

std::string NodediffFile(std::string_view old_first_line, const std::vector<std::string>& lines) {
  std::string text = std::string(old_first_line) + "\r\n";
  for (const std::string& line : lines) text += line + "\r\n";
  return text + "\x1a";
}

std::string FirstLine(std::string_view text) {
  // Without a CR LF, find gives npos and the whole text comes back.
  return std::string(text.substr(0, text.find("\r\n")));
}

std::string ZipOf(std::string_view member_name, std::string_view content) {
  std::string zip(content.size() + 4096, '\0');
  size_t used = 0;
  archive* a = archive_write_new();
  archive_write_set_format_zip(a);
  archive_write_open_memory(a, zip.data(), zip.size(), &used);
  archive_entry* entry = archive_entry_new();
  archive_entry_set_pathname(entry, std::string(member_name).c_str());
  archive_entry_set_size(entry, static_cast<la_int64_t>(content.size()));
  archive_entry_set_filetype(entry, AE_IFREG);
  archive_entry_set_perm(entry, 0644);
  archive_write_header(a, entry);
  archive_write_data(a, content.data(), content.size());
  archive_entry_free(entry);
  archive_write_close(a);
  archive_write_free(a);
  // Closing the archive writes the zip's central directory, so used is final only after that.
  zip.resize(used);
  return zip;
}

NlcRun RunNlc(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  NlcRun run;
  run.errorlevel = RunZpmnlc(arguments, out);
  run.output = out.str();
  return run;
}

}  // namespace zpm::test
