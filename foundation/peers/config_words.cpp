#include "foundation/peers/config_words.h"

#include <cstdio>
#include <optional>

#include "foundation/launch/command_tail.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_owners.h"
#include "platform/files/file_status.h"

namespace zpm {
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

// Why a file could not be opened: a FIFO, a device or a directory is named as such;
// otherwise the system's reason, and for a file its owner and permission bits, so that
// the sysop sees whose file it is.
std::string Unreadable(const std::string& host_path) {
  FileKind kind = KindOfFile(host_path);
  bool present =
      kind == FileKind::kDevice || kind == FileKind::kOther || kind == FileKind::kDirectory;
  if (present) return host_path + " is not a regular file";
  std::string text = "cannot read " + host_path;
  std::string problem = ReadProblem(host_path);
  if (problem.empty()) return text;
  text += ": " + problem;
  std::optional<FileOwner> owner = OwnerOf(host_path);
  if (owner && kind == FileKind::kRegular) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", owner->mode);
    text += " (owner " + owner->user + ", group " + owner->group + ", mode " + mode + ")";
  }
  return text;
}

// Splits text into lines; false when one is longer than kMaxConfigLineLength.
bool SplitLines(std::string_view text, const std::string& host_path,
                std::vector<std::string>& lines, std::string& error) {
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > kMaxConfigLineLength) {
      error = host_path + " line " + std::to_string(lines.size() + 1) + ": longer than " +
              std::to_string(kMaxConfigLineLength) + " characters";
      return false;
    }
    lines.emplace_back(line);
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitConfigWords(std::string_view line, const WordRules& rules) {
  std::string text = WithoutComment(line, rules.comment);
  if (rules.backslash_escapes) text = WithoutEscapes(text);
  return SplitCommandTail(text);
}

bool ReadTextLines(const std::string& host_path, std::vector<std::string>& lines,
                   std::string& error) {
  lines.clear();
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(host_path, kMaxConfigFileBytes + 1);
  if (!bytes) {
    error = Unreadable(host_path);
    return false;
  }
  if (bytes->size() > kMaxConfigFileBytes) {
    error = host_path + " is larger than " + std::to_string(kMaxConfigFileBytes) + " bytes";
    return false;
  }
  std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (SplitLines(text, host_path, lines, error)) return true;
  lines.clear();
  return false;
}

bool SameKeyword(std::string_view a, std::string_view b) { return EqualsIgnoringCase(a, b); }

}  // namespace zpm
