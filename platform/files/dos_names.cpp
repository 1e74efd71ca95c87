/*
 * Text rules for DOS names, worked out on bytes alone. SplitPath first cuts the name at its NUL,
 * then divides it into directory, name and extension, and HasWildcards looks only at the last two.
 * MatchesWildcard splits pattern and name at their last dots and hands each pair of parts to
 * MatchPart.
 */
#include "platform/files/dos_names.h"

namespace zpm {

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::string AsDirectory(std::string_view dir) {
  std::string result(dir);
  if (!result.empty() && !IsSeparator(result.back())) result += '\\';
  return result;
}

std::string_view AsciizPart(std::string_view dos_name) {
  return dos_name.substr(0, dos_name.find('\0'));
}

PathParts SplitPath(std::string_view dos_name) {
  dos_name = AsciizPart(dos_name);
  PathParts parts;
  size_t cut = 0;
  // The last separator wins, and a colon counts only as the second character: C:\IN\A.B.PKT gives
  // C:\IN\, A.B and .PKT, while C:X.TXT gives C:, X and .TXT.
  for (size_t i = 0; i < dos_name.size(); ++i) {
    if (IsSeparator(dos_name[i]) || (i == 1 && dos_name[i] == ':')) cut = i + 1;
  }
  parts.dir = std::string(dos_name.substr(0, cut));
  std::string_view file = dos_name.substr(cut);
  size_t dot = file.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(file);
  } else {
    parts.name = std::string(file.substr(0, dot));
    parts.ext = std::string(file.substr(dot));
  }
  return parts;
}

bool HasWildcards(std::string_view dos_name) {
  PathParts parts = SplitPath(dos_name);
  std::string file = parts.name + parts.ext;
  return file.find_first_of("*?") != std::string::npos;
}

namespace {

// Matches one part (base or extension) of a name.
bool MatchPart(std::string_view pattern, std::string_view part) {
  size_t i = 0;
  for (char p : pattern) {
    // Whatever the pattern holds after the star is ignored, so *X matches the same parts as *.
    if (p == '*') return true;
    if (p == '?') {
      // At the end of the part ? consumes nothing, so AB? matches AB as well as ABC.
      if (i < part.size()) ++i;
      continue;
    }
    if (i >= part.size() || UpperAscii(p) != UpperAscii(part[i])) return false;
    ++i;
  }
  return i == part.size();
}

void SplitAtLastDot(std::string_view text, std::string_view& base, std::string_view& ext) {
  size_t dot = text.rfind('.');
  if (dot == std::string_view::npos) {
    base = text;
    ext = {};
  } else {
    base = text.substr(0, dot);
    ext = text.substr(dot + 1);
  }
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  std::string_view pattern_base, pattern_ext, name_base, name_ext;
  SplitAtLastDot(pattern, pattern_base, pattern_ext);
  SplitAtLastDot(name, name_base, name_ext);
  // Without a dot the extension is empty, so the pattern * does not match A.TXT but *.* matches
  // README.
  return MatchPart(pattern_base, name_base) && MatchPart(pattern_ext, name_ext);
}

}  // namespace zpm
