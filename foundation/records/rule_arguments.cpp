/*
 * Picks keyword options out of a rule's free text. One search finds the keyword and the bounds of
 * its value, and the other functions test, copy or cut out that span. Only the first occurrence
 * counts, and it may stand anywhere, even inside a word.
 */
#include "foundation/records/rule_arguments.h"

#include <algorithm>

#include "foundation/text/text_trim.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

struct KeywordSpan {
  size_t start = std::string_view::npos;  // of the keyword
  size_t value = 0;                       // of its value
  size_t end = 0;                         // just after the value
};

KeywordSpan FindKeyword(std::string_view argument, std::string_view keyword) {
  KeywordSpan span;
  // Upper-casing keeps every position, so the find on the copies is one on the text.
  span.start = UpperAscii(argument).find(UpperAscii(keyword));
  if (span.start == std::string_view::npos) return span;
  span.value = span.start + keyword.size();
  // Without a blank, find gives npos, the largest value, so min picks the end of the text.
  span.end = std::min(argument.find(' ', span.value), argument.size());
  return span;
}

}  // namespace

bool HasKeyword(std::string_view argument, std::string_view keyword) {
  return FindKeyword(argument, keyword).start != std::string_view::npos;
}

std::string KeywordValue(std::string_view argument, std::string_view keyword) {
  KeywordSpan span = FindKeyword(argument, keyword);
  if (span.start == std::string_view::npos) return {};
  return std::string(argument.substr(span.value, span.end - span.value));
}

std::string WithoutKeyword(std::string_view argument, std::string_view keyword) {
  KeywordSpan span = FindKeyword(argument, keyword);
  if (span.start == std::string_view::npos) return Trim(argument);
  std::string rest(argument.substr(0, span.start));
  // Blanks on both sides of the cut stay: "Bob /N=1-3 Hi" becomes "Bob  Hi" with two.
  rest += argument.substr(span.end);
  return Trim(rest);
}

std::string NetmailNamePattern(std::string_view argument, std::string_view keyword) {
  std::string name = KeywordValue(argument, keyword);
  std::replace(name.begin(), name.end(), '_', ' ');
  // Trimming follows the replacement so that trailing underscores go too: "/T=_" ends up as "*".
  name = TrimRight(name);
  return name.empty() ? std::string("*") : name;
}

}  // namespace zpm
