#include "foundation/text/macros.h"

#include <optional>

#include <array>
#include <utility>

#include "platform/base/environment.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// A value whose expansion yields new macros is expanded again; a variable that
// refers to itself would loop for ever, so the rounds are bounded.
constexpr int kMaxRounds = 256;

// Only a directory takes the separator: a value naming a program file must stay runnable.
bool NamesExistingDirectory(const std::string& value) {
  std::optional<FoundFile> found = FindFirst(value, attr::kDirectory);
  return found && (found->attributes & attr::kDirectory) != 0;
}

std::string Padded3(int n) {
  std::string s = std::to_string(n);
  while (s.size() < 3) s.insert(s.begin(), '0');
  return s;
}

std::array<std::pair<std::string_view, std::string>, 4> NodeMacros(int node) {
  return {{{"$NODE$", std::to_string(node)},
           {"$TASK$", std::to_string(node - 1)},
           {"$[PADNODE]", Padded3(node)},
           {"$[PADTASK]", Padded3(node - 1)}}};
}

size_t FindIgnoringCase(const std::string& text, std::string_view what) {
  if (what.size() > text.size()) return std::string::npos;
  for (size_t i = 0; i + what.size() <= text.size(); ++i) {
    if (EqualsIgnoringCase(std::string_view(text).substr(i, what.size()), what)) return i;
  }
  return std::string::npos;
}

// One expansion; fold upper-cases the inserted values.
std::string Expand(std::string_view input, bool fold) {
  std::string text(input);
  for (int round = 0; round < kMaxRounds; ++round) {
    size_t p = text.find("$[");
    if (p == std::string::npos) break;
    text.erase(p, 2);
    size_t close = text.find(']', p);
    if (close == std::string::npos || close == p) {
      text.insert(p, "$[");
      break;
    }
    std::string name = text.substr(p, close - p);
    text.erase(p, close - p + 1);
    std::string value = GetEnv(name);
    bool followed_by_separator = p < text.size() && IsSeparator(text[p]);
    if (!value.empty() && !IsSeparator(value.back()) && !followed_by_separator &&
        NamesExistingDirectory(value)) {
      value += '\\';
    }
    text.insert(p, fold ? UpperAscii(value) : value);
  }
  return text;
}

}  // namespace

std::string ExpandEnvironment(std::string_view input) { return Expand(input, false); }

std::string ExpandEnvironmentFolded(std::string_view input) { return Expand(input, true); }

std::string ExpandNode(std::string_view input, int node) {
  std::string text(input);
  for (const auto& [macro, replacement] : NodeMacros(node)) {
    for (size_t p = text.find(macro); p != std::string::npos; p = text.find(macro, p)) {
      text.replace(p, macro.size(), replacement);
      p += replacement.size();
    }
  }
  return text;
}

std::string ExpandNodeFirst(std::string_view input, int node) {
  std::string text(input);
  for (const auto& [macro, replacement] : NodeMacros(node)) {
    size_t p = FindIgnoringCase(text, macro);
    if (p != std::string::npos) text.replace(p, macro.size(), replacement);
  }
  return text;
}

}  // namespace zpm
