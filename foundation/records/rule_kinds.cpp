#include "foundation/records/rule_kinds.h"

#include <algorithm>

namespace zpm::rule_summary {
namespace {

// A netmail name as the list shows it: up to its first blank, "_" read as a blank.
std::string ShownName(std::string_view data, std::string_view keyword) {
  std::string name = KeywordValue(data, keyword);
  std::replace(name.begin(), name.end(), '_', ' ');
  return name;
}

}  // namespace

std::string Netmail(std::string_view argument) {
  std::string text = "NetMail ";
  bool from = HasKeyword(argument, "/F="), to = HasKeyword(argument, "/T=");
  if (from) text += "from " + ShownName(argument, "/F=");
  if (from && to) text += " or ";
  if (to) text += "to " + ShownName(argument, "/T=");
  return text;
}

}  // namespace zpm::rule_summary
