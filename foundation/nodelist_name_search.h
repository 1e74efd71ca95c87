// Finds nodes by their sysop's name: a case-blind prefix of the name as USERLIST.BLX
// keeps it (upper case, "_" as a blank, 24 characters), each match with the address of
// the NODELIST.BLX entry that shares its data reference.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/fido_address.h"
#include "foundation/nodelist_index.h"

namespace zpm {

struct NameMatch {
  std::string sysop;  // as the name index keeps it
  FidoAddress address;
  std::string system;  // the entry's system name, "_" shown as blanks
};

// At most limit matches, in name order; empty when none (or the index is unusable).
std::vector<NameMatch> FindSysopNames(NodelistIndex& index, std::string_view prefix, size_t limit);

}  // namespace zpm
