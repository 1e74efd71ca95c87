#include "tools/zpmdemo/demo_nodelist.h"

#include <array>
#include <string_view>

namespace zpm::demo {
namespace {

struct Net {
  uint16_t net;
  std::string_view host_name;
  std::string_view region_town;
};

constexpr Net kNets[] = {
    {280, "Rhine Valley Net", "Cologne"},
    {2448, "Ruhr Mail Hub", "Dortmund"},
    {2452, "Lakeside Echo Net", "Konstanz"},
};

constexpr std::array<std::string_view, 10> kNames = {
    "Midnight Express", "Silver Modem",  "The Byte Barn",   "Harbour Lights",
    "Old Mill BBS",     "Northern Star", "Copper Circuit",  "Quiet Corner",
    "Paper Tiger",      "Night Owl",
};

constexpr std::array<std::string_view, 10> kSysops = {
    "Anna Becker",  "Jonas Weber",  "Mara Schulz",  "Felix Krause", "Lena Vogel",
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
  entry.phone = "49-221-555-" + std::to_string(1000 + address.net % 1000 + address.node);
  entry.speed = speed;
  entry.flags = "CM,XA,V34";
  return entry;
}

}  // namespace

std::vector<NodelistEntry> DemoNodelistEntries() {
  std::vector<NodelistEntry> entries;
  entries.push_back(Entry({2, 2, 0, 0}, "Zone", "Europe Zone Coordinator", "Europe",
                          "Zone Coordinator", 33600));
  entries.push_back(Entry({2, 24, 0, 0}, "Region", "Germany Region", "Germany",
                          "Region Coordinator", 33600));
  size_t n = 0;
  for (const Net& net : kNets) {
    entries.push_back(Entry({2, net.net, 0, 0}, "Host", std::string(net.host_name),
                            std::string(net.region_town), "Net Coordinator", 33600));
    for (uint16_t node = 1; node <= 10; ++node, ++n) {
      std::string_view keyword = node == 1 ? "Hub" : node == 9 ? "Pvt" : "";
      entries.push_back(Entry({2, net.net, static_cast<uint16_t>(node * 10 + net.net % 7), 0},
                              keyword, std::string(kNames[n % kNames.size()]),
                              std::string(net.region_town), std::string(kSysops[n % 10]),
                              node % 3 == 0 ? 14400 : 28800));
    }
  }
  entries.push_back(Entry({2, 280, 4711, 0}, "", "ZPM Demo System", "Cologne", "Demo Sysop",
                          33600));
  return entries;
}

bool WriteDemoNodelist(std::string_view directory, std::string* error) {
  std::vector<NodelistEntry> entries = DemoNodelistEntries();
  return WriteNodelistIndex(directory, entries, NodelistWriteOptions{}, error);
}

}  // namespace zpm::demo
