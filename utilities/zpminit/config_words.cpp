/*
 * Reads configuration files as lines and cuts a line into words in three steps: the comment goes
 * first, then the escapes, and SplitCommandTail does the splitting. ReadTextLines reports only
 * success or failure; CannotRead looks at the file afresh to word the reason.
 */
#include "utilities/zpminit/config_words.h"

#include <cstdio>
#include <fstream>

#include "foundation/command_tail.h"
#include "platform/dos_path.h"
#include "platform/file_owners.h"
#include "platform/file_status.h"

namespace zpm::init {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The line up to a comment character that starts a word outside quotes.
std::string WithoutComment(std::string_view line, char comment) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    bool word_start = i == 0 || IsBlank(line[i - 1]);
    if (!quoted && word_start && line[i] == comment) return std::string(line.substr(0, i));
  }
  return std::string(line);
}

// "\x" stands for x; an escaped quote keeps its backslash, so it still groups.
std::string WithoutEscapes(std::string_view text) {
  std::string plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '"') ++i;
    plain += text[i];
  }
  return plain;
}

}  // namespace

std::vector<std::string> SplitConfigWords(std::string_view line, const WordRules& rules) {
  std::string text = WithoutComment(line, rules.comment);
  if (rules.backslash_escapes) text = WithoutEscapes(text);
  return SplitCommandTail(text);
}

bool ReadTextLines(const std::string& host_path, std::vector<std::string>& lines) {
  lines.clear();
  // A pipe or a device where a configuration should be would hold zpminit up.
  if (KindOfFile(host_path) != FileKind::kRegular) return false;
  std::ifstream file(host_path);
  if (!file) return false;
  for (std::string line; std::getline(file, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  // A normal end of file also stops getline, with failbit set, so only badbit tells of a read that
  // broke off.
  return !file.bad();
}

std::string CannotRead(const std::string& host_path) {
  std::string text = "cannot read " + host_path;
  FileKind kind = KindOfFile(host_path);
  if (kind == FileKind::kDevice || kind == FileKind::kOther) return text + ": not a plain file";
  std::string problem = ReadProblem(host_path);
  if (problem.empty()) return text;
  text += ": " + problem;
  std::optional<FileOwner> owner = OwnerOf(host_path);
  if (owner && kind == FileKind::kRegular) {
    char mode[8];
    // The mode is printed in octal with at least four digits: 416 becomes "0640".
    std::snprintf(mode, sizeof mode, "%04o", owner->mode);
    text += " (owner " + owner->user + ", group " + owner->group + ", mode " + mode + ")";
  }
  return text;
}

bool SameKeyword(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

}  // namespace zpm::init
