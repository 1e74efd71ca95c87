#include "foundation/launch/child_environment.h"

#include "platform/base/environment.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

std::string_view NameOf(std::string_view entry) {
  size_t eq = entry.find('=');
  return eq == std::string_view::npos ? entry : entry.substr(0, eq);
}

}  // namespace

std::string ChildEnvironment::GetChildEnv(std::string_view name) const {
  if (!entries_) return GetEnv(name);
  for (const std::string& entry : *entries_) {
    if (EqualsIgnoringCase(NameOf(entry), name)) return entry.substr(NameOf(entry).size() + 1);
  }
  return {};
}

void ChildEnvironment::SetChildEnv(std::string_view text) {
  size_t eq = text.find('=');
  if (eq == std::string_view::npos || eq == 0) return;
  if (!entries_) {
    entries_ = ProcessEnvironment();
  }
  std::string name = UpperAscii(text.substr(0, eq));
  std::string_view value = text.substr(eq + 1);
  // The first entry of that name is replaced in place; further spellings of the same
  // name (the host may hold "Path" and "PATH") go, so the child sees one value.
  auto& list = *entries_;
  size_t slot = list.size();
  for (size_t i = list.size(); i-- > 0;) {
    if (!EqualsIgnoringCase(NameOf(list[i]), name)) continue;
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    slot = i;
  }
  if (value.empty()) return;
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(slot), name + "=" + std::string(value));
}

const std::vector<std::string>& ChildEnvironment::entries() const {
  static const std::vector<std::string> kNone;
  return entries_ ? *entries_ : kNone;
}

}  // namespace zpm
