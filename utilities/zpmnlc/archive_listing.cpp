/*
 * Builds the command lines for 7z and arj and turns their listings into ArchiveMember records.
 * Each listing is cut into lines first; 7z's is then read as keys and values, arj's by column
 * positions. Both parsers give a size of -1 where none can be read, which callers must check
 * before they unpack. The functions at the end choose the form by the program's kind, so listing
 * and parser have to be asked with the same UnpackProgram.
 */
#include "utilities/zpmnlc/archive_listing.h"

#include <cctype>
#include <utility>

namespace zpm {
namespace {

// The lines are views into text, which must outlive them. Empty lines are kept, but a final
// newline adds none: "a\n\nb\n" gives "a", "" and "b". A carriage return before the newline is
// dropped.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// A size as listed; -1 when it is no number (a member of unknown size is refused).
int64_t SizeOf(std::string_view text) {
  text = Trimmed(text);
  // Eighteen digits always fit into int64_t, so the sum below cannot overflow. " 1234 " gives
  // 1234; an empty text, "12k" and "-5" give -1.
  if (text.empty() || text.size() > 18) return -1;
  int64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// 7z -slt: after the "----------" line, one block of "Key = value" lines a member.
std::vector<ArchiveMember> SevenZipMembers(std::string_view listing) {
  std::vector<ArchiveMember> members;
  bool in_members = false;
  for (std::string_view line : Lines(listing)) {
    if (!in_members) {
      // What stands above this line describes the archive itself, with a Path of its own that
      // would otherwise pass for a member.
      in_members = line == "----------";
      continue;
    }
    size_t equals = line.find(" = ");
    if (equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    std::string_view value = line.substr(equals + 3);
    if (key == "Path") {
      // The size stays -1 until a Size line with a number follows, so a block without one is not
      // taken for an empty file.
      members.push_back(ArchiveMember{std::string(value), -1, false});
    } else if (members.empty()) {
      continue;
    } else if (key == "Size") {
      members.back().size = SizeOf(value);
    } else if (key == "Folder") {
      // Either Folder or Attributes can mark a directory; the or keeps the mark whichever line
      // comes later.
      members.back().directory = members.back().directory || value == "+";
    } else if (key == "Attributes") {
      members.back().directory = members.back().directory || value.starts_with('D');
    }
  }
  return members;
}

// The columns of arj's listing, from its line of dashes: (start, length) each.
std::vector<std::pair<size_t, size_t>> ColumnsOf(std::string_view dashes) {
  // "---- -- ---" gives (0,4), (5,2) and (8,3). The last column ends with the line, as no space
  // follows it.
  std::vector<std::pair<size_t, size_t>> columns;
  size_t at = 0;
  while ((at = dashes.find('-', at)) != std::string_view::npos) {
    size_t end = dashes.find(' ', at);
    if (end == std::string_view::npos) end = dashes.size();
    columns.emplace_back(at, end - at);
    at = end;
  }
  return columns;
}

std::string_view Column(std::string_view line, const std::pair<size_t, size_t>& column) {
  // A line shorter than the columns is normal input; substr would throw for a start past its end.
  // The empty result becomes size -1 in SizeOf.
  if (column.first >= line.size()) return {};
  return line.substr(column.first, column.second);
}

// "001) NAME" opens a member; its next line holds the original size and the
// attributes in the columns of the dashes above (Original is the second column,
// Attributes the sixth).
std::vector<ArchiveMember> ArjMembers(std::string_view listing) {
  std::vector<ArchiveMember> members;
  std::vector<std::pair<size_t, size_t>> columns;
  std::vector<std::string_view> lines = Lines(listing);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    if (line.starts_with("------------ ")) {
      // The second line of dashes closes the table, and the totals below it are no members.
      if (!columns.empty()) break;
      columns = ColumnsOf(line);
      continue;
    }
    // In "001) NODELIST.123" close is 3, "001" passes as a number and the name starts at 5. The
    // number must have three digits or more, and a line of details must follow.
    size_t close = line.find(") ");
    if (columns.size() < 6 || close == std::string_view::npos || close < 3 ||
        SizeOf(line.substr(0, close)) < 0 || i + 1 >= lines.size()) {
      continue;
    }
    std::string name(line.substr(close + 2));
    // Moves past the line of details, so that the loop does not examine it as the start of another
    // member.
    std::string_view details = lines[++i];
    bool directory = Trimmed(Column(details, columns[5])).starts_with('d') || name.ends_with('/');
    members.push_back({std::move(name), SizeOf(Column(details, columns[1])), directory});
  }
  return members;
}

}  // namespace

std::vector<std::string> ListingArguments(const UnpackProgram& program,
                                          const std::string& archive) {
  if (program.kind == UnpackProgram::kArj) return {"v", "--", archive};
  // The "--" ends the switches, so an archive whose name begins with a dash is still read as a
  // name.
  return {"l", "-slt", "--", archive};
}

std::vector<std::string> ExtractArguments(const UnpackProgram& program, const std::string& archive,
                                          const std::string& into, const std::string& member) {
  std::string directory = into.ends_with('/') ? into : into + "/";
  if (program.kind == UnpackProgram::kArj) return {"e", "-y", "--", archive, directory, member};
  // The -spd switch turns off wild cards in names, and -o takes its directory without a space
  // between.
  return {"e", "-y", "-spd", "-o" + directory, "--", archive, member};
}

bool NameFitsProgram(const UnpackProgram& program, std::string_view member) {
  return program.kind != UnpackProgram::kArj ||
         member.find_first_of("*?") == std::string_view::npos;
}

std::vector<ArchiveMember> MembersOf(const UnpackProgram& program, std::string_view listing) {
  return program.kind == UnpackProgram::kArj ? ArjMembers(listing) : SevenZipMembers(listing);
}

std::optional<ArchiveMember> FirstFileOf(const UnpackProgram& program, std::string_view listing) {
  for (ArchiveMember& member : MembersOf(program, listing)) {
    // The vector lives until the loop ends, so its member can be moved out instead of copied.
    if (!member.directory) return std::move(member);
  }
  return std::nullopt;
}

}  // namespace zpm
