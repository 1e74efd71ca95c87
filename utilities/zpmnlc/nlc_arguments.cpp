/*
 * Reads the command line from left to right in one pass into NlcArguments and stops at the first
 * argument it cannot use. It does not check whether directories or files exist, and leaves acting
 * on help and version to the caller.
 */
#include "utilities/zpmnlc/nlc_arguments.h"

namespace zpm {

std::optional<NlcArguments> ParseNlcArguments(const std::vector<std::string>& arguments,
                                              std::string* error) {
  NlcArguments parsed;
  bool options_end = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // The empty test comes before a[0] is read. An empty argument and a lone "-" count as files,
    // as does everything after "--", so a file "-x" can be named there.
    if (options_end || a.empty() || a[0] != '-' || a == "-") {
      parsed.files.push_back(a);
    } else if (a == "--") {
      options_end = true;
    } else if (a == "-h" || a == "--help") {
      parsed.help = true;
    } else if (a == "--version") {
      parsed.version = true;
    } else if (a == "--nodelist" || a == "--inbound") {
      // The value is taken as it stands, even with a leading dash: "--inbound --help" names a
      // directory "--help".
      if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
        *error = a + " needs a directory";
        return std::nullopt;
      }
      if (a == "--inbound") {
        // The increment consumes the value, so the loop does not see it as a file. Repeated
        // directories keep their order.
        parsed.inbound_directories.push_back(arguments[++i]);
      } else if (parsed.nodelist_directory) {
        *error = "--nodelist is given twice";
        return std::nullopt;
      } else {
        parsed.nodelist_directory = arguments[++i];
      }
    } else {
      *error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  return parsed;
}

std::string NlcUsage() {
  return "Usage: zpmnlc [--nodelist DIR] [--inbound DIR]... [FILE]...\n"
         "Compiles the FidoNet nodelist into the index that the task manager reads.\n"
         "\n"
         "  --nodelist DIR  the nodelist directory (NODELIST.BLX, USERLIST.BLX, NODELIST.nnn)\n"
         "  --inbound DIR   a directory where nodelists and nodediffs arrive (repeatable)\n"
         "  FILE            a nodelist, nodediff, pointlist or archive of one to use\n"
         "  -h, --help      this text\n"
         "  --version       the version\n"
         "\n"
         "Without --nodelist the directories come from SETUP.MGR in the task manager's\n"
         "directory (ZPMGR, else the directory of this program): Nodelist, and Inbound,\n"
         "SecInbound and AltInbound unless --inbound is given.\n"
         "Errorlevel 0: the index is current; 1: nothing could be compiled or a delivered\n"
         "file was refused; 2: a bad command line.\n";
}

}  // namespace zpm
