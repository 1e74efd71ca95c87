// DOS names as text: the case of a..z, separators, the NUL that ends a name, the
// FSplit parts and DOS wildcards. Nothing here looks at the file system.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// Converts a..z to upper case; every other byte stays. The character tests are inline:
// the look-up runs them on every byte of every name.
std::string UpperAscii(std::string_view text);
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
// True when a and b differ at most in the case of a..z.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

inline bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The name of a directory as it is joined with a file name: a separator ("\") is
// added when the name does not end in one; an empty name stays empty.
std::string AsDirectory(std::string_view dir);

// A name ends at its first NUL byte, as the ASCIIZ names DOS was given did: what
// follows a NUL in a stored string never reaches a file operation (the host's calls
// would stop there too, and the name's parts must agree with what they see).
std::string_view AsciizPart(std::string_view dos_name);

// A name split like DOS FSplit: dir up to and including the last separator (or the
// drive colon), name, and ext from the last dot of the file part (dot included).
struct PathParts {
  std::string dir;
  std::string name;
  std::string ext;
};
PathParts SplitPath(std::string_view dos_name);

// True when the file part of the name contains * or ?.
bool HasWildcards(std::string_view dos_name);

// DOS wildcard rules: name and pattern are split at their last dot into base and
// extension and matched part by part; ? matches one character or the end of the
// part, * the rest of the part; letters compare without case.
bool MatchesWildcard(std::string_view pattern, std::string_view name);

}  // namespace zpm
