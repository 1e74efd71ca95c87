#include "foundation/text/text_trim.h"

namespace zpm {
namespace {

constexpr std::string_view kFillers("\0 \xFF", 3);

}  // namespace

std::string TrimRightOf(std::string_view text, std::string_view chars) {
  size_t end = text.find_last_not_of(chars);
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string TrimRight(std::string_view text) { return TrimRightOf(text, kFillers); }

std::string TrimLeft(std::string_view text) {
  size_t begin = text.find_first_not_of(kFillers);
  return begin == std::string_view::npos ? std::string() : std::string(text.substr(begin));
}

std::string_view TrimBlanks(std::string_view text) {
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

std::string Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

}  // namespace zpm
