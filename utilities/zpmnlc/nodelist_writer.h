// Compiles nodelist entries into the files the nodelist lookup reads: the raw
// nodelist NODELIST.<ext> (FidoNet nodelist lines), the private files BLNODE.BLA,
// BLNET.PVT and BLPOINT.PVT, and the two balanced-tree indexes NODELIST.BLX (by
// address) and USERLIST.BLX (by sysop name). The index builder alone serves a
// compiler whose data files are written elsewhere (a nodelist kept as distributed).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/nodelist/nodelist_switch.h"
#include "foundation/text/fido_address.h"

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
  std::string keyword;      // "Zone", "Region", "Host", "Hub", "Pvt", "Hold", "Down", "Point" or ""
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

// The entry as a line of a nodelist text ("Hub,100,Some_BBS,...,9600,CM\r\n"), with
// blanks written as "_".
std::string NodelistLine(const NodelistEntry& entry);

// Builds NODELIST.BLX and USERLIST.BLX from keys and data references; memory holds
// only those, never the entry texts. No key appears twice: of entries with the same
// address or sysop name the first one added is kept, and the sysop name of an entry
// dropped for its address is dropped with it.
class NodelistIndexBuilder {
 public:
  // An address given twice: the number (as the caller counts, a line say) of the
  // entry kept and of the one dropped.
  struct Repeat {
    FidoAddress address;
    uint32_t kept = 0;
    uint32_t dropped = 0;
  };

  void Reserve(size_t entries);
  void AddAddress(const FidoAddress& address, uint32_t reference, uint32_t number);
  // A blank name is not indexed.
  void AddName(std::string_view sysop, uint32_t reference);
  size_t address_count() const { return addresses_.size(); }
  // Sorts the keys and drops the repeats; the repeated addresses in key order.
  std::vector<Repeat> Finish();
  // Writes USERLIST.BLX, then NODELIST.BLX (naming NODELIST.<extension>) under
  // temporary names into the switch, which puts them in place after the files given
  // to it before. Call after Finish.
  bool Stage(NodelistSwitch& into, std::string_view extension, size_t items_per_page,
             std::string* error) const;

 private:
  struct AddressItem {
    uint64_t key = 0;  // zone, net, node, point: sorts like the key bytes
    uint32_t reference = 0;
    uint32_t number = 0;
  };
  struct NameItem {
    // The key's 24 characters, zero-padded, eight to a word with the first one in the
    // top byte, then the key's length and the reference: the words compare like the
    // key bytes, a shorter key first, and of equal keys the lower reference first.
    std::array<uint64_t, 4> words{};
    size_t length() const { return static_cast<size_t>(words[3] >> 32); }
    uint32_t reference() const { return static_cast<uint32_t>(words[3]); }
  };
  void SortNames();
  void KeepFirstNames(std::vector<uint32_t>& dropped);
  // The repeats; the references of the entries dropped go to *dropped.
  std::vector<Repeat> SortAddresses(std::vector<uint32_t>* dropped);

  std::vector<AddressItem> addresses_;
  std::vector<NameItem> names_;
};

// Writes the nodelist files into directory (each replaced atomically, the indexes
// last). Text lines are written in the order given; the indexes sort by key. False
// with *error set when an entry cannot be written (a comma or line break in a field,
// a repeated address, a private-node text too long for its record, a data file
// above 16 MB) or a file cannot be written; an entry error writes nothing.
bool WriteNodelistIndex(std::string_view directory, std::span<const NodelistEntry> entries,
                        const NodelistWriteOptions& options, std::string* error);

}  // namespace zpm
