/*
 * Reads a binkd configuration with its includes into a BinkdConfig and works out outbound
 * directories by zone from it. ReadFile splits a file into words and hands each line to ReadLine,
 * which calls ReadFile again for an include, so included lines take effect at the place that names
 * them. One Reader passes through the whole descent with the result and the include counters. The
 * zone functions at the end only read the finished config.
 */
#include "foundation/peers/binkd_config.h"

#include <charconv>
#include <cstdio>

#include "foundation/peers/config_words.h"
#include "foundation/peers/strict_address.h"

namespace zpm {
namespace {

// binkd nests includes; a loop of includes must not run for ever, nor a tree of them
// (each file including the next ten times) for minutes.
constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxIncludes = 64;

const WordRules kBinkdWords{'#', true};

struct Reader {
  BinkdReadResult& result;
  // The main file counts as one, so with a limit of 8 includes can go 7 levels below it.
  int depth = 0;
  int includes = 0;  // followed so far, in all files
};

bool ReadFile(Reader& reader, const std::string& host_path, bool included);

bool Fail(Reader& reader, const std::string& error) {
  // Holds the bare reason only; ReadFile puts the path and line in front.
  reader.result.error = error;
  return false;
}

bool AddAddresses(Reader& reader, const std::vector<std::string>& words) {
  for (size_t i = 1; i < words.size(); ++i) {
    std::optional<FidoAddress> address = ParseStrictAddress(words[i]);
    if (!address) return Fail(reader, "'" + words[i] + "' is not a FidoNet address");
    reader.result.config.addresses.push_back(*address);
    size_t at = words[i].find('@');
    // Pushed even when empty, so that address_domains[k] belongs to addresses[k], as
    // DomainOfAddress expects.
    reader.result.config.address_domains.push_back(
        at == std::string::npos ? std::string() : words[i].substr(at + 1));
  }
  return true;
}

void AddDomain(BinkdConfig& config, const std::vector<std::string>& words) {
  // Tested first because an alias line has four words too: "domain fido alias-for fidonet" would
  // otherwise become a domain with the outbound "alias-for" and zone 0.
  if (words.size() >= 4 && SameKeyword(words[2], "alias-for")) {
    config.domain_aliases.emplace_back(words[1], words[3]);
    return;
  }
  if (words.size() < 4) return;
  int zone = 0;
  std::from_chars(words[3].data(), words[3].data() + words[3].size(), zone);
  config.domains.push_back({words[1], words[2], zone});
}

// "perl-var nodelist fidonet:/var/lib/ftn/nodelist.[0-9][0-9][0-9]": the directory of
// the file pattern, after the domain binkd's nodelist hook puts before it.
void SetNodelist(BinkdConfig& config, const std::vector<std::string>& words) {
  if (words.size() < 3 || !SameKeyword(words[1], "nodelist")) return;
  std::string pattern = words[2];
  size_t colon = pattern.find(':');
  if (colon != std::string::npos && pattern.compare(colon + 1, 1, "/") == 0)
    pattern.erase(0, colon + 1);
  size_t slash = pattern.rfind('/');
  // A relative pattern is ignored. Past this test the search for a slash has surely found one,
  // since the first character is a slash.
  if (pattern.empty() || pattern[0] != '/') return;
  config.nodelist = pattern.substr(0, slash + 1);
}

// The value of a keyword that takes one word.
void SetSingle(std::string& field, const std::vector<std::string>& words) {
  // A repeated keyword overwrites the earlier value, and one without a value leaves the field as
  // it was.
  if (words.size() >= 2) field = words[1];
}

// The words must not be empty, since the first is read at once. A keyword that is not known here
// is passed over without an error.
bool ReadLine(Reader& reader, const std::vector<std::string>& words) {
  BinkdConfig& config = reader.result.config;
  const std::string& key = words[0];
  if (SameKeyword(key, "address")) return AddAddresses(reader, words);
  if (SameKeyword(key, "include") && words.size() >= 2) {
    if (reader.depth >= kMaxIncludeDepth) return Fail(reader, "includes nest too deeply");
    // Counted before the file is opened, so an include that is then left out counts as well.
    if (++reader.includes > kMaxIncludes) {
      return Fail(reader, "more than " + std::to_string(kMaxIncludes) + " includes");
    }
    return ReadFile(reader, words[1], true);
  }
  if (SameKeyword(key, "domain")) AddDomain(config, words);
  if (SameKeyword(key, "perl-var")) SetNodelist(config, words);
  if (SameKeyword(key, "flag") && words.size() >= 3) {
    config.flags.push_back({words[1], {words.begin() + 2, words.end()}});
  }
  if (SameKeyword(key, "inbound")) SetSingle(config.inbound, words);
  if (SameKeyword(key, "inbound-nonsecure")) SetSingle(config.inbound_nonsecure, words);
  if (SameKeyword(key, "pid-file")) SetSingle(config.pid_file, words);
  if (SameKeyword(key, "log")) SetSingle(config.log, words);
  if (SameKeyword(key, "loglevel") && words.size() >= 2) {
    std::from_chars(words[1].data(), words[1].data() + words[1].size(), config.loglevel);
  }
  if (SameKeyword(key, "sysname")) SetSingle(config.sysname, words);
  if (SameKeyword(key, "sysop")) SetSingle(config.sysop, words);
  if (SameKeyword(key, "location")) SetSingle(config.location, words);
  if (SameKeyword(key, "nodeinfo")) SetSingle(config.nodeinfo, words);
  return true;
}

// An included file that cannot be opened is left out with a note; the main file must be read.
bool ReadFile(Reader& reader, const std::string& host_path, bool included) {
  std::vector<std::string> lines;
  std::string error;
  if (!ReadTextLines(host_path, lines, error)) {
    // Only a file that cannot be opened is left out; one too big or no file at all is
    // refused, included or not.
    bool unopened = error.rfind("cannot read ", 0) == 0;
    if (!included || !unopened) return Fail(reader, error);
    reader.result.config.skipped.push_back(error + ": its lines are left out");
    return true;
  }
  reader.result.config.files_read.push_back(host_path);
  ++reader.depth;
  for (size_t i = 0; i < lines.size(); ++i) {
    std::vector<std::string> words = SplitConfigWords(lines[i], kBinkdWords);
    if (words.empty()) continue;
    if (!ReadLine(reader, words)) {
      // Each enclosing file adds its own path and line, so an error inside an include names the
      // outer file first and the faulty line last.
      reader.result.error =
          host_path + " line " + std::to_string(i + 1) + ": " + reader.result.error;
      return false;
    }
  }
  --reader.depth;
  return true;
}

}  // namespace

BinkdReadResult ReadBinkdConfig(const std::string& host_path) {
  BinkdReadResult result;
  Reader reader{result};
  if (!ReadFile(reader, host_path, false)) return result;
  // Set once every line was accepted; ok also needs an address and an inbound.
  result.read = true;
  if (result.config.addresses.empty()) {
    result.error = host_path + " has no address line";
  } else if (result.config.inbound.empty()) {
    result.error = host_path + " has no inbound line";
  } else {
    result.ok = true;
  }
  return result;
}

namespace {

const BinkdDomain* DomainNamed(const BinkdConfig& config, std::string name) {
  // The loop goes on after a match, so chained aliases resolve in file order: a for b, then b for
  // c, turns a into c, but with the two lines swapped a ends at b.
  for (const auto& [alias, target] : config.domain_aliases) {
    if (SameKeyword(alias, name)) name = target;
  }
  for (const BinkdDomain& domain : config.domains) {
    if (SameKeyword(domain.name, name)) return &domain;
  }
  return nullptr;
}

// An address without "@domain" is in the first domain when it is the main address,
// else in the main address's domain.
const BinkdDomain* DomainOfAddress(const BinkdConfig& config, size_t k) {
  if (k < config.address_domains.size() && !config.address_domains[k].empty()) {
    return DomainNamed(config, config.address_domains[k]);
  }
  if (k == 0) return config.domains.empty() ? nullptr : &config.domains.front();
  // The nested call has k at 0, so it goes no deeper than this.
  return DomainOfAddress(config, 0);
}

// A domain declared with this zone wins, then the domain of the first own address in the zone,
// then that of the main address. The result is nullptr when the domain arrived at is not declared.
const BinkdDomain* DomainOfZone(const BinkdConfig& config, int zone) {
  for (const BinkdDomain& domain : config.domains) {
    if (domain.zone == zone) return &domain;
  }
  for (size_t k = 0; k < config.addresses.size(); ++k) {
    if (config.addresses[k].zone == zone) return DomainOfAddress(config, k);
  }
  return DomainOfAddress(config, 0);
}

}  // namespace

std::string BinkdZoneDirectory(const BinkdConfig& config, int zone) {
  const BinkdDomain* domain = DomainOfZone(config, zone);
  if (domain == nullptr) return {};
  // Trailing slashes must go before a suffix is added, or it would name an entry inside the
  // directory. An outbound "/spool/out/" of zone 2 gives "/spool/out" for zone 2 and
  // "/spool/out.003" for zone 3.
  std::string directory = domain->outbound;
  while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
  return zone == domain->zone ? directory : ZoneSibling(directory, zone);
}

std::string ZoneSibling(const std::string& directory, int zone) {
  char suffix[8];
  // The zone is in hexadecimal with at least three digits, so zone 21 gives ".015". The mask
  // allows four digits at most, which with the dot and the terminator take 6 of the 8 bytes.
  std::snprintf(suffix, sizeof suffix, ".%03x", static_cast<unsigned>(zone) & 0xFFFFu);
  return directory + suffix;
}

// Gives the outbound as configured, without a zone suffix and with its trailing slashes; a zone
// that no domain declares gets the first domain's.
std::string OutboundForZone(const BinkdConfig& config, int zone) {
  for (const BinkdDomain& domain : config.domains) {
    if (domain.zone == zone) return domain.outbound;
  }
  return config.domains.empty() ? "" : config.domains.front().outbound;
}

}  // namespace zpm
