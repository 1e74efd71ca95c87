/*
 * Reads a crashmail configuration line by line and keeps the values of four keywords, matched in
 * either case. Other keywords and lines with too few words are passed over, so ok says that the
 * file was read, not that a value was found.
 */
#include "utilities/zpminit/crashmail_config.h"

#include <vector>

#include "foundation/peers/config_words.h"

namespace zpm::init {
namespace {

// Backslashes stay as they are, so a path such as C:\MAIL comes through whole.
const WordRules kCrashmailWords{';', false};

// NETMAIL <tag> <aka> <format> <path>: only a MSG folder is one zpmgr can scan.
void SetNetmail(CrashmailConfig& config, const std::vector<std::string>& words) {
  // With several MSG folders the last one wins.
  if (words.size() >= 5 && SameKeyword(words[3], "MSG")) config.netmail = words[4];
}

void ReadLine(CrashmailConfig& config, const std::vector<std::string>& words) {
  const std::string& key = words[0];
  if (words.size() < 2) return;
  if (SameKeyword(key, "NODELIST")) config.nodelist = words[1];
  if (SameKeyword(key, "INBOUND")) config.inbound = words[1];
  if (SameKeyword(key, "SYSOP")) config.sysop = words[1];
  if (SameKeyword(key, "NETMAIL")) SetNetmail(config, words);
}

}  // namespace

CrashmailReadResult ReadCrashmailConfig(const std::string& host_path) {
  CrashmailReadResult result;
  std::vector<std::string> lines;
  if (!ReadTextLines(host_path, lines, result.error)) return result;
  for (const std::string& line : lines) {
    std::vector<std::string> words = SplitConfigWords(line, kCrashmailWords);
    if (!words.empty()) ReadLine(result.config, words);
  }
  result.ok = true;
  return result;
}

}  // namespace zpm::init
