// The arguments of rule statements and actions: keyword options such as "/N=1-3"
// and "/T=John_Doe" inside a free text.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// The value of a keyword ("/T=", "/F=", "/N=", "/E="), found without regard to case:
// from just after it to the first blank. Empty when the keyword is missing.
std::string KeywordValue(std::string_view argument, std::string_view keyword);

// The argument without the keyword and its value, with leading and trailing blanks,
// zero bytes and FFh characters removed.
std::string WithoutKeyword(std::string_view argument, std::string_view keyword);

// True when the argument holds the keyword.
bool HasKeyword(std::string_view argument, std::string_view keyword);

// A recipient or sender name for the netmail scan from a keyword's value: "_"
// stands for a blank, trailing blanks, zero bytes and FFh go, and nothing left
// means anyone ("*").
std::string NetmailNamePattern(std::string_view argument, std::string_view keyword);

}  // namespace zpm
