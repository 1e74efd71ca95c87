// Compiles a list of nodelist entries into the files the nodelist lookup reads:
// the raw nodelist NODELIST.<ext> (FidoNet nodelist lines), the private files
// BLNODE.BLA, BLNET.PVT and BLPOINT.PVT, and the two balanced-tree indexes
// NODELIST.BLX (by address) and USERLIST.BLX (by sysop name).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "foundation/fido_address.h"

namespace zpm {

// Which data file holds an entry.
enum class NodelistSource : uint8_t {
  kNodelist,     // a line of NODELIST.<ext>
  kPrivateNode,  // a BLNODE.BLA record
  kPrivateNet,   // a line of BLNET.PVT
  kPointList,    // a line of BLPOINT.PVT
};

struct NodelistEntry {
  FidoAddress address;
  NodelistSource source = NodelistSource::kNodelist;
  std::string keyword;  // "Zone", "Region", "Host", "Hub", "Pvt", "Hold", "Down", "Point" or ""
  std::string system_name;  // blanks are written as "_" in text lines
  std::string location;
  std::string sysop;
  std::string phone;
  uint32_t speed = 0;
  std::string flags;  // "CM,XA" (text lines only)
};

struct NodelistWriteOptions {
  std::string extension = "001";  // NODELIST.<extension>, at most three characters
  // Items on one index page, 2..32: fewer give deeper trees for the same entries.
  size_t items_per_page = 32;
};

// Writes the nodelist files into directory (each replaced atomically, the indexes
// last). Text lines are written in the order given; the indexes sort by key. False
// with *error set when an entry cannot be written (a comma or line break in a field,
// a repeated address, a private-node text too long for its record, a data file
// above 16 MB) or a file cannot be written; an entry error writes nothing.
bool WriteNodelistIndex(std::string_view directory, std::span<const NodelistEntry> entries,
                        const NodelistWriteOptions& options, std::string* error);

}  // namespace zpm
