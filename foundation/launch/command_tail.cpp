#include "foundation/launch/command_tail.h"

#include <array>

#include "foundation/launch/program_search.h"
#include "foundation/launch/redirection.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_status.h"

namespace zpm {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

// Where "/C" stands as a word of the tail, or npos.
size_t FindSlashC(std::string_view tail) {
  for (size_t i = 0; i + 1 < tail.size(); ++i) {
    bool word_start = i == 0 || IsBlank(tail[i - 1]);
    bool word_end = i + 2 == tail.size() || IsBlank(tail[i + 2]);
    if (word_start && word_end && tail[i] == '/' && UpperAscii(tail[i + 1]) == 'C') return i;
  }
  return std::string_view::npos;
}

// The first word of a command line and what follows it; double quotes group.
struct FirstWord {
  std::string word;
  std::string_view rest;
  bool complete = true;  // false when a quote is left open
};

FirstWord SplitFirstWord(std::string_view line) {
  line = SkipBlanks(line);
  if (!line.empty() && line.front() == '"') {
    size_t end = line.find('"', 1);
    if (end == std::string_view::npos) return {"", line, false};
    return {std::string(line.substr(1, end - 1)), line.substr(end + 1)};
  }
  size_t end = 0;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  return {std::string(line.substr(0, end)), line.substr(end)};
}

// The "-c" line for the shell with its first word, when that is a path to a file,
// replaced by the quoted host path. Bare words stay: they may be shell commands.
std::string ShellCommandLine(const FirstWord& first, std::string_view line) {
  if (!first.complete || SplitPath(first.word).dir.empty()) return std::string(SkipBlanks(line));
  std::string host = AbsoluteHostPath(first.word);
  if (KindOfFile(host) != FileKind::kRegular) return std::string(SkipBlanks(line));
  return ShellQuote(host) + std::string(first.rest);
}

// The batch file's host path and its literal arguments, redirection taken out.
std::optional<std::vector<std::string>> BatchArguments(const FirstWord& first,
                                                       Redirections* redirections) {
  std::string rest(first.rest);
  if (redirections != nullptr && rest.find_first_of("<>") != std::string::npos) {
    std::optional<Redirections> parsed = ParseRedirection(rest);
    if (!parsed) return std::nullopt;
    *redirections = std::move(*parsed);
  }
  std::vector<std::string> args = {AbsoluteHostPath(first.word)};
  for (std::string& arg : SplitCommandTail(rest)) args.push_back(std::move(arg));
  return args;
}

}  // namespace

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  bool quoted = false;
  for (char c : tail) {
    if (c == '"') {
      quoted = !quoted;
      in_word = true;
    } else if (IsBlank(c) && !quoted) {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else {
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

bool IsPosixShell(std::string_view program) {
  static constexpr std::array<std::string_view, 10> kShells = {
      "sh", "bash", "dash", "ksh", "mksh", "pdksh", "zsh", "ash", "yash", "posh"};
  size_t slash = program.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? program : program.substr(slash + 1);
  for (std::string_view shell : kShells) {
    if (EqualsIgnoringCase(name, shell)) return true;
  }
  return false;
}

std::string ShellQuote(std::string_view word) {
  std::string out = "'";
  for (char c : word) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::optional<std::vector<std::string>> ChildArguments(std::string_view program,
                                                       std::string_view tail,
                                                       Redirections* redirections) {
  size_t slash_c = IsPosixShell(program) ? FindSlashC(tail) : std::string_view::npos;
  if (slash_c == std::string_view::npos) return SplitCommandTail(tail);
  std::vector<std::string> args = SplitCommandTail(tail.substr(0, slash_c));
  std::string_view line = tail.substr(slash_c + 2);
  FirstWord first = SplitFirstWord(line);
  if (first.complete && IsBatchExtension(SplitPath(first.word).ext)) {
    std::optional<std::vector<std::string>> batch = BatchArguments(first, redirections);
    if (!batch) return std::nullopt;
    args.insert(args.end(), batch->begin(), batch->end());
    return args;
  }
  args.push_back("-c");
  args.push_back(ShellCommandLine(first, line));
  return args;
}

}  // namespace zpm
