/*
 * Builds a child's argument vector from one command tail. ChildArguments chooses the path:
 * normally SplitCommandTail cuts up the whole tail, but for a POSIX shell with a "/C" word only
 * the part before it is split. The rest passes through ShellCommandLine and stays one string,
 * because the shell does its own parsing. No state is kept between calls.
 */
#include "foundation/command_tail.h"

#include <array>

#include "foundation/program_search.h"
#include "platform/dos_path.h"
#include "platform/file_status.h"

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
    // The size test comes first, so a tail ending in "/C" is not read past its end. "/c dir"
    // matches at 0; "/CX" and "a/C" do not match.
    bool word_end = i + 2 == tail.size() || IsBlank(tail[i + 2]);
    if (word_start && word_end && tail[i] == '/' && UpperAscii(tail[i + 1]) == 'C') return i;
  }
  return std::string_view::npos;
}

// The command line for the shell with its first word, when that names a batch file
// or a path to a file, replaced by the quoted host path. Bare words stay: they may
// be shell commands.
std::string ShellCommandLine(std::string_view processor, std::string_view line) {
  line = SkipBlanks(line);
  size_t end = 0;
  std::string word;
  if (!line.empty() && line.front() == '"') {
    end = line.find('"', 1);
    // With no closing quote the word's end is unknown, so the line goes on unchanged.
    if (end == std::string_view::npos) return std::string(line);
    word = std::string(line.substr(1, end - 1));
    ++end;
  } else {
    while (end < line.size() && !IsBlank(line[end])) ++end;
    word = std::string(line.substr(0, end));
  }
  PathParts parts = SplitPath(word);
  bool batch = IsBatchExtension(parts.ext);
  if (!batch && parts.dir.empty()) return std::string(line);
  std::string host = AbsoluteHostPath(word);
  if (KindOfFile(host) != FileKind::kRegular) return std::string(line);
  std::string replaced = ShellQuote(host);
  if (batch && !MayExecute(host)) {
    replaced = ShellQuote(processor) + " " + replaced;
  }
  // The remainder keeps its leading blank and its own quoting for the shell to interpret.
  return replaced + std::string(line.substr(end));
}

}  // namespace

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> words;
  std::string word;
  // Kept apart from word's emptiness, so that "" still yields an empty argument.
  bool in_word = false;
  bool quoted = false;
  for (char c : tail) {
    if (c == '"') {
      // Quotes may open inside a word: a"b c"d becomes the single argument ab cd.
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
      // Nothing can be escaped inside single quotes, so the string is closed, an escaped quote
      // added and the string reopened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::vector<std::string> ChildArguments(std::string_view program, std::string_view tail) {
  size_t slash_c = IsPosixShell(program) ? FindSlashC(tail) : std::string_view::npos;
  if (slash_c == std::string_view::npos) return SplitCommandTail(tail);
  std::vector<std::string> args = SplitCommandTail(tail.substr(0, slash_c));
  args.push_back("-c");
  // For sh, "-x /C dir /w" gives -x, -c and "dir /w".
  args.push_back(ShellCommandLine(program, tail.substr(slash_c + 2)));
  return args;
}

}  // namespace zpm
