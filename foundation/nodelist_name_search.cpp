/*
 * Gathers the names that start with the prefix from the name index, then finds the address entry
 * for each data reference by a walk from the start.
 */
#include "foundation/nodelist_name_search.h"

#include <utility>

#include "foundation/nodelist_format.h"

namespace zpm {
std::vector<NameMatch> FindSysopNames(NodelistIndex& index, std::string_view prefix, size_t limit) {
  std::string key = SysopNameKey(prefix);
  std::vector<std::pair<std::string, uint32_t>> names;
  for (bool more = !key.empty() && SeekName(index, key); more && names.size() < limit;
       more = NextName(index)) {
    if (!index.key.starts_with(key)) break;
    names.emplace_back(index.key, index.data_reference);
  }
  std::vector<NameMatch> matches;
  for (const auto& [name, reference] : names) {
    // A name whose reference no address entry shares is left out, so the result may be shorter
    // than the number of names gathered.
    if (!FindReference(index, reference)) continue;
    ReadEntryLine(index);
    matches.push_back(NameMatch{name, CurrentAddress(index), EntryField(index, 1)});
  }
  return matches;
}

}  // namespace zpm
