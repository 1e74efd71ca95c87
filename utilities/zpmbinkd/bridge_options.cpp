/*
 * Turns the argument list into a BridgeOptions in one pass from left to right, and holds the usage
 * text. An option with a value hands the loop's index to TakeValue, which moves it onto the value,
 * so the loop never sees that value as an argument of its own. The first unusable argument ends
 * the pass with no result and a message in *error.
 */
#include "utilities/zpmbinkd/bridge_options.h"

#include "foundation/text/number_texts.h"

namespace zpm {
namespace {

// A task number is two hex digits in the work file's name: lines 1..255.
constexpr int kLastLine = 255;

// "FIRST-LAST" or one line "N".
bool ReadLines(const std::string& text, BridgeOptions& options) {
  size_t dash = text.find('-');
  // Without a dash, find gives npos and substr takes the whole text: "7" becomes first 7 and last
  // 7, "3-9" becomes 3 and 9.
  std::optional<int64_t> first = ReadNumber(text.substr(0, dash));
  std::optional<int64_t> last =
      dash == std::string::npos ? first : ReadNumber(text.substr(dash + 1));
  // The range is checked on the 64-bit values, so the casts to int below cannot lose anything.
  // "9-3" and "1-256" are refused, and options is then left unchanged.
  if (!first || !last || *first < 1 || *last < *first || *last > kLastLine) return false;
  options.first_line = static_cast<int>(*first);
  options.last_line = static_cast<int>(*last);
  return true;
}

// The value after an option; false with *error set when it is missing or unusable.
bool TakeValue(const std::vector<std::string>& arguments, size_t& i, BridgeOptions& options,
               std::string* error) {
  const std::string& option = arguments[i];
  // An empty value counts as missing. ReadBridgeSetup takes an empty once for "no --once", so
  // --once with an empty name must not get through.
  if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
    *error = option + (option == "--lines" ? " needs FIRST-LAST" : " needs a file");
    return false;
  }
  // option still refers to the option's own text, as it was bound before i moved. The value is
  // taken whatever it looks like: "--config --once" makes "--once" the configuration's name.
  const std::string& value = arguments[++i];
  if (option == "--config") {
    options.config = value;
    // Kept apart from the name, which has a default: with --once, only this flag makes
    // ReadBridgeSetup read binkd's configuration.
    options.config_given = true;
  } else if (option == "--once") {
    options.once = value;
  } else if (!ReadLines(value, options)) {
    *error = "--lines takes FIRST-LAST with 1 <= FIRST <= LAST <= 255, not '" + value + "'";
    return false;
  }
  return true;
}

}  // namespace

std::optional<BridgeOptions> ParseBridgeOptions(const std::vector<std::string>& arguments,
                                                std::string* error) {
  BridgeOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "-h" || a == "--help") {
      options.help = true;
    } else if (a == "--version") {
      options.version = true;
    } else if (a == "--config" || a == "--lines" || a == "--once") {
      if (!TakeValue(arguments, i, options, error)) return std::nullopt;
    } else {
      *error = (a.starts_with('-') ? "unknown option '" : "unexpected argument '") + a + "'";
      return std::nullopt;
    }
  }
  // An option given twice keeps its last value.
  return options;
}

std::string BridgeUsage() {
  return "Usage: zpmbinkd [--config FILE] [--lines FIRST-LAST] [--once FILE]\n"
         "Shows binkd's sessions on the task manager's node lines: follows binkd's log and\n"
         "makes the files a mailer task keeps (Mailer alive, Mail session, the session\n"
         "work file), so that zpmgr shows, logs and acts on every session.\n"
         "\n"
         "  --config FILE       binkd's configuration (its log and pid-file lines);\n"
         "                      default /etc/binkd/binkd.cfg\n"
         "  --lines FIRST-LAST  the node lines binkd's sessions take (a single N: one);\n"
         "                      default 1 up to the Visible nodes of SETUP.MGR\n"
         "  --once FILE         read the binkd log FILE to its end, leave the files as they\n"
         "                      then stand and end (binkd's configuration is not needed)\n"
         "  -h, --help          this text\n"
         "  --version           the version\n"
         "\n"
         "SETUP.MGR and SEMAFORE.MGR are read from the task manager's directory (ZPMGR,\n"
         "else the current directory). Runs until SIGTERM, SIGINT or SIGHUP, and then\n"
         "removes the files it made. Errorlevel 0: ended on request (or --once done);\n"
         "1: a configuration or the log could not be used; 2: a bad command line.\n";
}

}  // namespace zpm
