// Finds nodes by their sysop's name: a prefix of the name, compared as USERLIST.BLX
// keeps names (upper case, "_" as a blank, 24 characters) and without regard to case
// as code page 437 pairs its letters, so "MÜLLER" and "müller" both find "Müller".
// The name index gives the names; every node of each name comes from one walk of the
// address index, since the name index keeps a single node per name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/nodelist/nodelist_index.h"
#include "foundation/text/fido_address.h"

namespace zpm {

struct NameMatch {
  std::string sysop;  // as the entry writes it, "_" shown as blanks
  FidoAddress address;
  std::string system;
  std::string location;
};

// A name as the search compares it: its name-index key with every letter that has a
// capital in code page 437 made one.
std::string FoldedNameKey(std::string_view sysop);

// Every node (at most limit) whose sysop's name starts with prefix (CP437 text, as
// typed), by name and then by address; empty when none (or the index is unusable).
std::vector<NameMatch> FindSysopNodes(NodelistIndex& index, std::string_view prefix, size_t limit);

}  // namespace zpm
