/*
 * Turns LINEMARK's command line into one users-online record and has it written. RunLinemark shows
 * the usage when asked or when given no words, parses the rest into a request, checks the line and
 * the user name, and only then builds the record and passes it to WriteUsersOnlineEntry. The
 * outcome is told by the text alone.
 */
#include "utilities/linemark/linemark.h"

#include "foundation/run/program_identity.h"
#include "platform/files/dos_path.h"
#include "utilities/linemark/linemark_arguments.h"
#include "utilities/linemark/users_online_writer.h"

namespace zpm {
namespace {

constexpr const char* kUsage[] = {
    "Usage: LINEMARK <parameters>",
    "       linemark <parameters>",
    "",
    "Parameters:",
    "",
    "   -File:<str>     Full path to the USERON.BBS including the filename",
    "   -Line:<#>       Node number (1..250)",
    "   -Name:<str>     Use <str> as user name",
    "   -City:<str>     Use <str> as user location",
    "   -Alias:<str>    Use <str> as alias",
    "   -Speed:<#>      Use <#> as connect speed (0=local)",
    "   -Status:<#>     Node status",
    "   -Custom:<str>   Use <str> as node status (overrides -Status)",
    "   -Calls:<#>      Use <#> as number of calls",
    "   -h, --help      Show this text",
    "   --version       Show the version",
    "",
    "Status:",
    "",
    "   0   Browsing                    4   Chatting with the sysop",
    "   1   File transfer               5   Answering questionnaire",
    "   2   Messages                    6   Chatting with other users",
    "   3   Using an external utility   7   New user",
    "",
    "Please use underscores (ASCII 95) instead of spaces (ASCII 32).",
};

// Taking the array by reference keeps its length, so lines can be added to the usage without a
// count or an end mark.
template <size_t N>
void WriteLines(std::ostream& out, const char* const (&lines)[N]) {
  for (const char* line : lines) out << line << '\n';
}

}  // namespace

int RunLinemark(std::span<const std::string> arguments, std::ostream& out, Clock& clock) {
  out << UtilityBanner("LINEMARK");
  if (arguments.empty() || AsksForHelp(arguments)) {
    WriteLines(out, kUsage);
    return 0;
  }
  LinemarkRequest request = ParseLinemarkArguments(arguments);
  // A missing or non-numeric line arrives as 0 and the parser takes three digits at most, so 0 and
  // 251 to 999 stop here. The writer needs a line of 1 or more, and the record stores it in one
  // byte.
  if (request.line < 1 || request.line > kLinemarkMaxLine) {
    out << "Node number not defined or invalid.\n";
    return 0;
  }
  if (request.user_name.empty()) {
    out << "User name not defined.\n";
    return 0;
  }
  UsersOnlineRecord record = BuildUsersOnlineRecord(request);
  std::string file = UpperAscii(request.file_name);
  // Flushed so that the message is visible while the writer waits for a lock: up to 199 sleeps of
  // 25 ms, nearly 5 seconds.
  out << "Processing '" << file << "' ...\n" << std::flush;
  switch (WriteUsersOnlineEntry(file, record, clock)) {
    case UsersOnlineWrite::kWritten: break;
    case UsersOnlineWrite::kCannotCreate:
      out << "Unable to create '" << file << "': Access denied\n";
      break;
    case UsersOnlineWrite::kCannotWrite:
      out << "Unable to write '" << file << "': Insufficient diskspace\n";
      break;
    case UsersOnlineWrite::kCannotClose:
      out << "Unable to close '" << file << "': Access denied\n";
      break;
  }
  return 0;
}

}  // namespace zpm
