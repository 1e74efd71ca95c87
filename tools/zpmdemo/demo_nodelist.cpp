/*
 * Builds a made-up nodelist in memory and derives everything else from it. The entries become text
 * lines, sealed under a dated first line; the next week's list is that text with a new first line
 * and one node appended. The nodediff is worked out from both texts, so a change to the entries
 * carries through to all of them. Only WriteDemoNodelist touches the disk.
 */
#include "tools/zpmdemo/demo_nodelist.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string_view>

#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "utilities/zpmnlc/index_update.h"
#include "utilities/zpmnlc/nodelist_crc.h"

namespace zpm::demo {
namespace {

// The node the demo's nodediff adds.
constexpr std::string_view kNewcomerLine =
    ",4712,Fresh_Start_BBS,Cologne,Neu_Sysop,49-221-555-4712,33600,CM,XA,V34";

struct Net {
  uint16_t net;
  std::string_view host_name;
  std::string_view region_town;
};

// The order matters: a node line belongs to the Host line above it, so the newcomer appended after
// the last net becomes 2:2452/4712.
constexpr Net kNets[] = {
    {280, "Rhine Valley Net", "Cologne"},
    {2448, "Ruhr Mail Hub", "Dortmund"},
    {2452, "Lakeside Echo Net", "Konstanz"},
};

constexpr std::array<std::string_view, 10> kNames = {
    "Midnight Express", "Silver Modem",   "The Byte Barn", "Harbour Lights", "Old Mill BBS",
    "Northern Star",    "Copper Circuit", "Quiet Corner",  "Paper Tiger",    "Night Owl",
};

constexpr std::array<std::string_view, 10> kSysops = {
    "Anna Becker",  "Jonas Weber",   "Mara Schulz", "Felix Krause", "Lena Vogel",
    "Paul Richter", "Nina Hoffmann", "Tim Wagner",  "Sara Koch",    "Ben Lehmann",
};

NodelistEntry Entry(FidoAddress address, std::string_view keyword, std::string name,
                    std::string location, std::string sysop, uint32_t speed) {
  NodelistEntry entry;
  entry.address = address;
  entry.keyword = std::string(keyword);
  entry.system_name = std::move(name);
  entry.location = std::move(location);
  entry.sysop = std::move(sysop);
  // Net 2448, node 15 gives 1000 + 448 + 15, so 49-221-555-1463; the demo's own 280/4711 gets
  // 5991.
  entry.phone = "49-221-555-" + std::to_string(1000 + address.net % 1000 + address.node);
  entry.speed = speed;
  entry.flags = "CM,XA,V34";
  return entry;
}

}  // namespace

std::vector<NodelistEntry> DemoNodelistEntries() {
  std::vector<NodelistEntry> entries;
  entries.push_back(
      Entry({2, 2, 0, 0}, "Zone", "Europe Zone Coordinator", "Europe", "Zone Coordinator", 33600));
  entries.push_back(
      Entry({2, 24, 0, 0}, "Region", "Germany Region", "Germany", "Region Coordinator", 33600));
  size_t n = 0;
  for (const Net& net : kNets) {
    entries.push_back(Entry({2, net.net, 0, 0}, "Host", std::string(net.host_name),
                            std::string(net.region_town), "Net Coordinator", 33600));
    // The number in the list is node * 10 plus the net modulo 7: 10 to 100 in net 280, 15 to 105
    // in 2448, 12 to 102 in 2452.
    for (uint16_t node = 1; node <= 10; ++node, ++n) {
      std::string_view keyword = node == 1 ? "Hub" : node == 9 ? "Pvt" : "";
      entries.push_back(Entry({2, net.net, static_cast<uint16_t>(node * 10 + net.net % 7), 0},
                              keyword, std::string(kNames[n % kNames.size()]),
                              std::string(net.region_town), std::string(kSysops[n % 10]),
                              node % 3 == 0 ? 14400 : 28800));
    }
    // The demo's own system, listed in its net: a node line belongs to the Host above.
    if (net.net == 280) {
      entries.push_back(
          Entry({2, 280, 4711, 0}, "", "ZPM Demo System", "Cologne", "Demo Sysop", 33600));
    }
  }
  return entries;
}

std::string DemoNodelistText(int day) {
  std::string body = ";S ZPM demo network, zone 2\r\n";
  for (const NodelistEntry& entry : DemoNodelistEntries()) body += NodelistLine(entry);
  return SealedNodelist(";A Friday, December 18, 2026 -- Day number " + std::to_string(day), body);
}

// The script opens with the old list's first line, which tells what it applies to. Then it drops
// that line (D1), adds the new one (A1), copies all remaining old lines (C and their count) and
// adds the newcomer (A1).
std::string DemoNodediffText() {
  std::string old_list = DemoNodelistText(kDemoNodelistDay);
  std::string new_list = DemoNodediffResult();
  auto first_line = [](const std::string& text) { return text.substr(0, text.find("\r\n")); };
  // The closing 1Ah has no line feed after it and is not counted.
  size_t old_lines = static_cast<size_t>(std::count(old_list.begin(), old_list.end(), '\n'));
  // The new list: the old one with a new first line and one node more at the end.
  return first_line(old_list) + "\r\nD1\r\nA1\r\n" + first_line(new_list) + "\r\nC" +
         std::to_string(old_lines - 1) + "\r\nA1\r\n" + std::string(kNewcomerLine) + "\r\n\x1a";
}

std::string DemoNodediffResult() {
  std::string old_list = DemoNodelistText(kDemoNodelistDay);
  // The old first line is left out because SealedNodelist writes a new one.
  std::string body = old_list.substr(old_list.find("\r\n") + 2);
  body.pop_back();  // the 1Ah
  body += std::string(kNewcomerLine) + "\r\n";
  return SealedNodelist(
      ";A Friday, December 25, 2026 -- Day number " + std::to_string(kDemoNodediffDay), body);
}

bool WriteDemoNodelist(std::string_view directory, std::string* error) {
  std::string name = AsDirectory(directory) + "NODELIST." + std::to_string(kDemoNodelistDay);
  std::string text = DemoNodelistText(kDemoNodelistDay);
  if (!ReplaceFileAtomically(name, {reinterpret_cast<const uint8_t*>(text.data()), text.size()})) {
    *error = "Unable to write '" + name + "'";
    return false;
  }
  UpdateRequest request;
  request.nodelist_directory = std::string(directory);
  std::ostringstream out;
  // The compile works on the directory, so the list has to be written first. When it fails, the
  // list stays on disk and *error gets the updater's whole output.
  if (UpdateNodelistIndex(request, out) == 0) return true;
  *error = out.str();
  return false;
}

}  // namespace zpm::demo
