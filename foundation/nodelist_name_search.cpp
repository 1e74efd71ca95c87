#include "foundation/nodelist_name_search.h"

#include <utility>

#include "foundation/nodelist_format.h"
#include "platform/dos_path.h"

namespace zpm {
namespace {

std::string NameKey(std::string_view text) {
  std::string key = UpperAscii(text);
  for (char& c : key) {
    if (c == '_') c = ' ';
  }
  return key.substr(0, kNameKeyLength);
}

}  // namespace

std::vector<NameMatch> FindSysopNames(NodelistIndex& index, std::string_view prefix,
                                      size_t limit) {
  std::string key = NameKey(prefix);
  std::vector<std::pair<std::string, uint32_t>> names;
  for (bool more = !key.empty() && SeekName(index, key); more && names.size() < limit;
       more = NextName(index)) {
    if (!index.key.starts_with(key)) break;
    names.emplace_back(index.key, index.data_reference);
  }
  std::vector<NameMatch> matches;
  for (const auto& [name, reference] : names) {
    if (!FindReference(index, reference)) continue;
    ReadEntryLine(index);
    matches.push_back(NameMatch{name, CurrentAddress(index), EntryField(index, 1)});
  }
  return matches;
}

}  // namespace zpm
