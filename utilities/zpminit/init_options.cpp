/*
 * Turns zpminit's argument list into a ParsedOptions in one pass from left to right. A shared
 * Cursor marks the current argument: TakeArgument classifies it and TakeValue stores what a valued
 * option carries. The first error ends the pass with its text in error and ok still false. Rules
 * that involve several options wait until the whole list has been read.
 */
#include "utilities/zpminit/init_options.h"

#include "foundation/peers/strict_address.h"

namespace zpm::init {
namespace {

// Holds a reference to the caller's list, so it must not outlive it.
struct Cursor {
  const std::vector<std::string>& arguments;
  size_t at = 0;
};

// The value of an option given as "--name VALUE" or "--name=VALUE".
std::optional<std::string> OptionValue(Cursor& cursor, const std::string& name,
                                       std::string& error) {
  const std::string& argument = cursor.arguments[cursor.at];
  // With name "--binkd" (7 characters), "--binkd=a.cfg" matches on its first 8 and yields "a.cfg".
  if (argument.size() > name.size() && argument.compare(0, name.size() + 1, name + "=") == 0) {
    return argument.substr(name.size() + 1);
  }
  if (cursor.at + 1 >= cursor.arguments.size() || cursor.arguments[cursor.at + 1].empty()) {
    error = name + " needs a value";
    return std::nullopt;
  }
  // Stops on the value itself; the loop in ParseInitOptions then steps past it.
  return cursor.arguments[++cursor.at];
}

// The "=" keeps longer words apart: "--binkdx" is not "--binkd".
bool Named(const std::string& argument, const std::string& name) {
  return argument == name || argument.rfind(name + "=", 0) == 0;
}

// Expects an argument that TakeArgument has matched to one of its four names. Whatever the table
// below lacks is handled as --address, so a new valued option needs an entry in both places.
bool TakeValue(Cursor& cursor, ParsedOptions& parsed) {
  const std::string& argument = cursor.arguments[cursor.at];
  InitOptions& o = parsed.options;
  for (auto [name, field] : {std::pair{"--binkd", &o.binkd}, std::pair{"--crashmail", &o.crashmail},
                             std::pair{"--nodelist", &o.nodelist}}) {
    if (!Named(argument, name)) continue;
    std::optional<std::string> value = OptionValue(cursor, name, parsed.error);
    if (value) *field = *value;
    return value.has_value();
  }
  std::optional<std::string> value = OptionValue(cursor, "--address", parsed.error);
  if (!value) return false;
  o.address = ParseStrictAddress(*value);
  if (!o.address) parsed.error = "'" + *value + "' is not an address of the form zone:net/node";
  return o.address.has_value();
}

bool TakeArgument(Cursor& cursor, ParsedOptions& parsed) {
  const std::string& argument = cursor.arguments[cursor.at];
  InitOptions& o = parsed.options;
  // The assignment yields true, which also tells the caller to go on; later arguments are still
  // checked after a help option.
  if (argument == "-h" || argument == "--help") return o.help = true;
  if (argument == "--force") return o.force = true;
  for (const char* name : {"--binkd", "--crashmail", "--nodelist", "--address"}) {
    if (Named(argument, name)) return TakeValue(cursor, parsed);
  }
  // A lone "-" is no option and falls through to the directory.
  if (argument.size() > 1 && argument[0] == '-') {
    parsed.error = "unknown option '" + argument + "'";
    return false;
  }
  if (!o.directory.empty()) {
    parsed.error = "only one installation directory may be given";
    return false;
  }
  o.directory = argument;
  return true;
}

// Help needs no directory, so it passes first. Otherwise error is still empty on entry, and its
// staying empty means success.
bool CheckCombination(ParsedOptions& parsed) {
  const InitOptions& o = parsed.options;
  if (o.help) return true;
  if (o.directory.empty())
    parsed.error = "no installation directory given";
  else if (!o.binkd.empty() && o.address)
    parsed.error = "--address is for an installation without --binkd";
  return parsed.error.empty();
}

}  // namespace

ParsedOptions ParseInitOptions(const std::vector<std::string>& arguments) {
  ParsedOptions parsed;
  for (Cursor cursor{arguments}; cursor.at < arguments.size(); ++cursor.at) {
    if (!TakeArgument(cursor, parsed)) return parsed;
  }
  parsed.ok = CheckCombination(parsed);
  return parsed;
}

// The exit codes repeat ExitCode and the nodelist defaults follow the order in
// MakeInstallationPlan; change them together.
std::string InitUsageText() {
  return "Usage: zpminit [--binkd FILE] [--crashmail FILE] [--nodelist DIR] "
         "[--force] DIRECTORY\n"
         "       zpminit --address ZONE:NET/NODE [--crashmail FILE] "
         "[--nodelist DIR] [--force]"
         " DIRECTORY\n"
         "Creates or completes a task manager installation in DIRECTORY.\n"
         "  --binkd FILE      take the addresses and directories from binkd's "
         "configuration\n"
         "                    (default: /etc/binkd/binkd.cfg, /etc/binkd/binkd.conf,\n"
         "                    /etc/binkd.conf, /usr/local/etc/binkd.conf; the first there)\n"
         "  --crashmail FILE  toss and scan with crashmail, using this "
         "configuration\n"
         "  --nodelist DIR    the nodelist directory (default: crashmail's, binkd's,\n"
         "                    else DIRECTORY/nodelist)\n"
         "  --address ADDR    the main address of an installation without "
         "binkd\n"
         "  --force           replace files that exist (they are kept "
         "otherwise)\n"
         "  -h, --help        show this text\n"
         "  --version         show the version\n"
         "Exit codes: 0 done, 1 incomplete, 2 bad command line, 3 unusable "
         "binkd or crashmail\n"
         "configuration, 4 nodelist not compiled.\n";
}

}  // namespace zpm::init
