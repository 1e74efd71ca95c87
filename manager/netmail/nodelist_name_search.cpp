#include "manager/netmail/nodelist_name_search.h"

#include <algorithm>
#include <set>

#include "foundation/nodelist/nodelist_format.h"
#include "platform/terminal/cp437.h"

namespace zpm {
namespace {

// The start of a folded key up to its first letter beyond ASCII: the name index may
// keep such a letter in either case, so a seek can go no further.
std::string SeekablePart(const std::string& folded) {
  auto beyond = std::find_if(folded.begin(), folded.end(),
                             [](char c) { return static_cast<uint8_t>(c) >= 0x80; });
  return std::string(folded.begin(), beyond);
}

// The folded names of the name index that start with the folded prefix.
std::set<std::string> NamesStartingWith(NodelistIndex& index, const std::string& folded) {
  std::string seek = SeekablePart(folded);
  std::set<std::string> names;
  for (bool more = SeekName(index, seek); more; more = NextName(index)) {
    if (!index.key.starts_with(seek)) break;
    std::string name = FoldedNameKey(index.key);
    if (name.starts_with(folded)) names.insert(std::move(name));
  }
  return names;
}

// The nodes whose sysops have one of the names, in address order.
std::vector<NameMatch> NodesOf(NodelistIndex& index, const std::set<std::string>& names,
                               size_t limit) {
  std::vector<NameMatch> matches;
  RestartEntries(index);
  while (matches.size() < limit && NextEntry(index)) {
    ReadEntryLine(index);
    std::string sysop = EntryField(index, 3);
    if (names.count(FoldedNameKey(sysop)) == 0) continue;
    matches.push_back({sysop, CurrentAddress(index), EntryField(index, 1), EntryField(index, 2)});
  }
  return matches;
}

}  // namespace

std::string FoldedNameKey(std::string_view sysop) {
  std::string key = SysopNameKey(sysop);
  for (char& c : key) c = static_cast<char>(Cp437Capital(static_cast<uint8_t>(c)));
  return key;
}

std::vector<NameMatch> FindSysopNodes(NodelistIndex& index, std::string_view prefix, size_t limit) {
  std::string folded = FoldedNameKey(prefix);
  if (folded.empty()) return {};
  std::set<std::string> names = NamesStartingWith(index, folded);
  if (names.empty()) return {};
  std::vector<NameMatch> matches = NodesOf(index, names, limit);
  std::stable_sort(matches.begin(), matches.end(), [](const NameMatch& a, const NameMatch& b) {
    return FoldedNameKey(a.sysop) < FoldedNameKey(b.sysop);
  });
  return matches;
}

}  // namespace zpm
