// What the suite takes from binkd's configuration: the addresses, the inbound and
// outbound directories, the flag directives and the system's description, from which
// zpminit makes an installation, and the log and pid file that zpmbinkd follows.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/text/fido_address.h"

namespace zpm {

struct BinkdDomain {
  std::string name;
  std::string outbound;  // the main outbound directory, as written
  int zone = 0;          // the domain's default zone
};

struct BinkdFlag {
  std::string file;                // the flag file binkd creates
  std::vector<std::string> masks;  // the received files that create it
};

struct BinkdConfig {
  std::vector<FidoAddress> addresses;        // in file order; the first is the main AKA
  std::vector<std::string> address_domains;  // each address's "@domain"; empty when not given
  std::string inbound;                       // "inbound": secure sessions
  std::string inbound_nonsecure;             // "inbound-nonsecure"; empty when not given
  std::vector<BinkdDomain> domains;          // real domains (aliases left out)
  // "domain fido alias-for fidonet": the alias and the domain it names.
  std::vector<std::pair<std::string, std::string>> domain_aliases;
  std::vector<BinkdFlag> flags;
  std::string pid_file;
  std::string log;    // "log": the log file, as written; empty when not given
  int loglevel = -1;  // "loglevel"; -1 when not given
  std::string sysname, sysop, location, nodeinfo;
  // The directory of the nodelist binkd's nodelist hook reads ("perl-var nodelist
  // [domain:]/dir/nodelist.[0-9][0-9][0-9]"); empty when not given or not absolute.
  std::string nodelist;
  std::vector<std::string> files_read;  // the file and every include that was read
  std::vector<std::string> skipped;     // why an included file was left out
};

struct BinkdReadResult {
  bool ok = false;
  // The files were read, and config holds what they say; ok is false then only for
  // a missing address or inbound line (a program that wants neither may go on).
  bool read = false;
  std::string error;  // why the file could not be used
  BinkdConfig config;
};

// Reads binkd.conf and the files it includes. Fails when the file cannot be
// read, an address is not a FidoNet address, or no address or no inbound is
// given. An included file that cannot be read is left out and named in skipped:
// Debian's binkd.inc holds only node passwords and is readable for binkd alone.
BinkdReadResult ReadBinkdConfig(const std::string& host_path);

// The outbound directory for zone: the domain whose default zone it is, else
// the first domain's; empty when there is no domain line.
std::string OutboundForZone(const BinkdConfig& config, int zone);

// The directory where binkd keeps the files of zone, as it chooses: the domain whose
// default zone it is (the first such line), else the domain of an address in that
// zone, else the main address's; that domain's outbound itself for its default zone,
// "<outbound>.zzz" (three hex digits) for another. Empty when no domain line fits.
std::string BinkdZoneDirectory(const BinkdConfig& config, int zone);
// "<directory>.zzz", the sibling that holds a zone other than a domain's default zone.
std::string ZoneSibling(const std::string& directory, int zone);

}  // namespace zpm
