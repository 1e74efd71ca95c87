/*
 * Builds a new nodelist by running a nodediff's commands over the old one. ApplyNodediff first
 * compares the first lines of both files; RunCommands then pulls added lines from the diff and
 * copied or deleted ones from the old list, and hands what is kept to NodelistOutput. That buffers
 * the text, sums its CRC block by block and writes it out. The CRC is complete only after Finish,
 * so it is compared last, and a failure once the output exists removes it.
 */
#include "utilities/zpmnlc/nodediff_apply.h"

#include <cstdint>
#include <utility>

#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "utilities/zpmnlc/nodelist_crc.h"
#include "utilities/zpmnlc/nodelist_lines.h"
#include "utilities/zpmnlc/text_line_reader.h"

namespace zpm {
namespace {

constexpr size_t kFlushSize = size_t{1} << 20;

// Collects the new nodelist and its CRC, writing it out in large blocks.
class NodelistOutput {
 public:
  explicit NodelistOutput(DosFile& file) : file_(file) {}

  // The first line is kept for its header and stays outside the CRC: at 60 characters it fills 62
  // bytes with CR LF, so crc_from_ becomes 62.
  bool Line(std::string_view text) {
    if (crc_from_ == SIZE_MAX) first_line_ = text;
    buffer_.append(text);
    buffer_.append("\r\n");
    if (crc_from_ == SIZE_MAX) crc_from_ = buffer_.size();  // the CRC starts after line 1
    return buffer_.size() < kFlushSize || Flush();
  }
  // The closing 1Ah is written after the last Flush, so it does not enter the CRC.
  bool Finish() { return Flush() && file_.Write("\x1a", 1) == 1 && file_.Sync(); }
  const std::string& first_line() const { return first_line_; }
  uint16_t crc() const { return crc_; }

 private:
  bool Flush() {
    if (crc_from_ != SIZE_MAX) {
      crc_ = Crc16Xmodem(crc_, std::string_view(buffer_).substr(crc_from_));
      crc_from_ = 0;
    }
    bool ok = file_.Write(buffer_.data(), buffer_.size()) == static_cast<int64_t>(buffer_.size());
    buffer_.clear();
    return ok;
  }

  DosFile& file_;
  std::string buffer_;
  std::string first_line_;
  size_t crc_from_ = SIZE_MAX;  // where the CRC starts in the buffer; none yet
  uint16_t crc_ = 0;
};

struct Command {
  char kind = 0;
  uint32_t count = 0;
};

// Trailing blanks are accepted, leading ones are not: "C120 " gives C and 120, " C120" gives no
// value.
std::optional<Command> ReadCommand(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // One letter and one to seven digits: the largest count, 9999999, fits 32 bits, so the sum below
  // cannot overflow.
  if (text.size() < 2 || text.size() > 8) return std::nullopt;
  Command command{text[0], 0};
  if (command.kind != 'A' && command.kind != 'C' && command.kind != 'D') return std::nullopt;
  for (char c : text.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    command.count = command.count * 10 + static_cast<uint32_t>(c - '0');
  }
  return command;
}

// What running the commands found wrong; no problem when they fitted.
struct CommandsRun {
  std::string problem;
  bool damaged = false;  // the diff's own fault
};

CommandsRun Damaged(std::string problem) { return {std::move(problem), true}; }

// Runs the commands of the diff against the old list; a message when they do not fit.
CommandsRun RunCommands(TextLineReader& diff, TextLineReader& old, NodelistOutput& output) {
  TextLineReader::Line line;
  while (diff.Next(line)) {
    std::optional<Command> command = ReadCommand(line.text);
    if (!command) return Damaged("line " + std::to_string(line.number) + " is no nodediff command");
    bool adds = command->kind == 'A';
    TextLineReader& source = adds ? diff : old;
    for (uint32_t i = 0; i < command->count; ++i) {
      TextLineReader::Line moved;
      if (!source.Next(moved)) {
        return Damaged(adds ? "the diff ends inside its own lines"
                            : "it asks for more lines than the old nodelist has");
      }
      // A line of the old list that is too long is no fault of the diff.
      if (moved.overlong) return {"line " + std::to_string(moved.number) + " is too long", adds};
      // A deleted line still has to be read, to move the old list past it.
      if (command->kind == 'D') continue;
      if (!output.Line(moved.text)) return {"the new nodelist cannot be written"};
    }
  }
  if (diff.read_error() || old.read_error()) return {"a file cannot be read"};
  return {};
}

// A list as a message names it: by its day, never by quoting the delivered text.
std::string DayOfList(std::string_view first_line) {
  std::optional<int> day = ParseNodelistHeader(first_line).day;
  return day ? "of day " + std::to_string(*day) : "without a day number";
}

}  // namespace

std::optional<std::string> FirstLineOf(std::string_view file) {
  DosFile text = DosFile::Open(file, Access::kRead, Share::kDenyNone);
  if (!text.is_open()) return std::nullopt;
  TextLineReader reader(text, 4 * TextLineReader::kMaxLineLength);
  TextLineReader::Line line;
  if (!reader.Next(line)) return std::string();
  return std::string(line.text);
}

NodediffResult ApplyNodediff(std::string_view old_nodelist, std::string_view nodediff,
                             std::string_view output) {
  NodediffResult result;
  DosFile old_file = DosFile::Open(old_nodelist, Access::kRead, Share::kDenyWrite);
  DosFile diff_file = DosFile::Open(nodediff, Access::kRead, Share::kDenyWrite);
  if (!old_file.is_open() || !diff_file.is_open()) {
    result.problem = "it cannot be read";
    return result;
  }
  TextLineReader diff(diff_file);
  TextLineReader::Line diff_first;
  std::optional<std::string> old_first = FirstLineOf(old_nodelist);
  // The output file is created only after this check, so a diff for another list leaves a file
  // already there as it was.
  if (!diff.Next(diff_first) || !old_first || diff_first.text != *old_first) {
    result.problem = "it is for the nodelist " + DayOfList(diff_first.text) +
                     ", not for the current one " + DayOfList(old_first.value_or("")) +
                     " (the first lines differ)";
    return result;
  }
  // The commands start at the old list's first line: a diff replaces it with D1 A1.
  TextLineReader old(old_file);
  int code = 0;
  DosFile out_file = DosFile::Create(output, Share::kExclusive, &code);
  if (!out_file.is_open()) {
    result.problem = "the new nodelist cannot be written (error " + std::to_string(code) + ")";
    return result;
  }
  NodelistOutput out(out_file);
  CommandsRun run = RunCommands(diff, old, out);
  result.problem = std::move(run.problem);
  result.damaged = run.damaged;
  const std::string& first_line = out.first_line();
  // Finish takes the last block into the CRC, so it has to run before out.crc() is compared. The
  // checks below run only while no problem is set, which keeps the first message.
  if (result.problem.empty() && !out.Finish())
    result.problem = "the new nodelist cannot be written";
  NodelistHeader header = ParseNodelistHeader(first_line);
  if (result.problem.empty() && header.crc && *header.crc != out.crc()) {
    result.damaged = true;
    result.problem = "the new nodelist fails its CRC check (its first line says " +
                     std::to_string(*header.crc) + ", the text gives " + std::to_string(out.crc()) +
                     ")";
  }
  if (result.problem.empty() && !header.crc) {
    result.damaged = true;
    result.problem = "the new nodelist has no CRC";
  }
  // Closed before the removal, since the file was created for exclusive use.
  out_file.Close();
  if (!result.problem.empty()) {
    RemoveFile(HostPath(output));
    return result;
  }
  result.ok = true;
  result.first_line = first_line;
  result.day = header.day;
  return result;
}

}  // namespace zpm
