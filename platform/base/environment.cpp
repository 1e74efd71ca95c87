/*
 * Looks up, lists and changes this process's environment. GetEnv and HasEnv share one search,
 * which tries the exact spelling before it scans for another case, so a value stored by SetEnv is
 * the one found under that spelling.
 */
#include "platform/base/environment.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace zpm {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

const char* Find(std::string_view name) {
  std::string key(name);
  if (key.empty()) return nullptr;
  if (const char* exact = std::getenv(key.c_str())) return exact;
  for (char** entry = environ; entry && *entry; ++entry) {
    const char* eq = std::strchr(*entry, '=');
    // The view covers only the name, and the pointer returned is into the environment itself;
    // GetEnv copies the text at once.
    if (eq && SameIgnoringCase(std::string_view(*entry, eq - *entry), name)) return eq + 1;
  }
  return nullptr;
}

}  // namespace

std::string GetEnv(std::string_view name) {
  const char* value = Find(name);
  return value ? std::string(value) : std::string();
}

bool HasEnv(std::string_view name) { return Find(name) != nullptr; }

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view view(*entry);
    if (view.find('=') != std::string_view::npos) entries.emplace_back(view);
  }
  return entries;
}

void SetEnv(std::string_view name, std::string_view value) {
  std::string key(name);
  if (key.empty()) return;
  if (value.empty()) {
    unsetenv(key.c_str());
  } else {
    setenv(key.c_str(), std::string(value).c_str(), 1);
  }
}

void EnsureComspec() {
  // An empty COMSPEC counts as unset, while a filled one spelled in another case is enough when
  // the exact name is missing.
  if (GetEnv("COMSPEC").empty()) SetEnv("COMSPEC", "/bin/sh");
}

}  // namespace zpm
