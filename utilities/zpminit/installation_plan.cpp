#include "utilities/zpminit/installation_plan.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <set>

#include "foundation/peers/binkd_config.h"
#include "foundation/records/bl_sys.h"
#include "platform/files/file_owners.h"
#include "utilities/zpminit/binkd_service.h"
#include "utilities/zpminit/crashmail_config.h"
#include "utilities/zpminit/path_store.h"

namespace zpm::init {
namespace {

// The line zpminit asks for when binkd's configuration has no flag for arriving mail: the
// packets and the day-of-week bundles.
// A nodelist or nodediff that arrives without mail must make the flag too, or it is
// never compiled: kFlagNodelistMasks one by one, with a name each matches. The names
// are NODELIST.MGR's entry.
constexpr std::array<std::string_view, 2> kNodelistMasks = {"*/nodelist.*", "*/nodediff.*"};
constexpr std::array<std::string_view, 2> kNodelistSamples = {"nodelist.123", "nodediff.123"};
constexpr std::string_view kReceivedFlag = "received.flg";
constexpr std::string_view kReceivedName = "received.*";
constexpr std::string_view kFlagDirectory = "flags/";

// With the current directory /home/ftn, "conf/binkd.conf" becomes "/home/ftn/conf/binkd.conf".
// Parts such as ".." are kept, not resolved.
std::string Absolute(const std::string& name, const std::string& current_directory) {
  if (!name.empty() && name[0] == '/') return name;
  return WithSlash(current_directory) + name;
}

std::string Lower(std::string text) {
  // tolower is undefined for negative values, which a plain char above 127 can have; hence the
  // cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// True for a mask that catches mail packets or bundles.
bool MaskCoversMail(const std::string& mask) {
  std::string m = Lower(mask);
  // Masks that match everything cover mail too.
  if (m == "*" || m == "*.*" || m.ends_with(".pkt")) return true;
  size_t dot = m.rfind('.');
  // A bundle mask ends in a dot and three characters, of which the first two name the day: "*.su?"
  // has length 5 and its dot at 1, so the difference is 4. "*.su" gives 3 and is refused.
  if (dot == std::string::npos || m.size() - dot != 4) return false;
  std::string day = m.substr(dot + 1, 2);
  for (const char* prefix : {"su", "mo", "tu", "we", "th", "fr", "sa"}) {
    if (day == prefix) return true;
  }
  return false;
}

// binkd's wildcard match: "*" any characters ("/" too), "?" one; letters in any case.
bool BinkdMaskMatches(std::string_view mask, std::string_view path) {
  size_t m = 0, p = 0, star = std::string_view::npos, resume = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  while (p < path.size()) {
    if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && same(mask[m], path[p])))) {
      ++m, ++p;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = p;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      p = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

// True when a flag line for file fires for a file of that name in the inbound.
bool FileFlagged(const BinkdConfig& binkd, const std::string& file, std::string_view name) {
  std::string path = WithSlash(binkd.inbound) + std::string(name);
  for (const BinkdFlag& flag : binkd.flags) {
    if (flag.file != file) continue;
    for (const std::string& mask : flag.masks) {
      if (BinkdMaskMatches(mask, path)) return true;
    }
  }
  return false;
}

// The masks to add so that the flag file is made for a lone nodelist or nodediff.
std::string MissingNodelistMasks(const BinkdConfig& binkd, const std::string& file) {
  std::string masks;
  for (size_t k = 0; k < kNodelistMasks.size(); ++k) {
    if (!FileFlagged(binkd, file, kNodelistSamples[k]))
      masks += " " + std::string(kNodelistMasks[k]);
  }
  return masks;
}

bool FlagCoversMail(const BinkdFlag& flag) {
  for (const std::string& mask : flag.masks) {
    if (MaskCoversMail(mask)) return true;
  }
  return false;
}

// binkd drops a "!" from a flag's name (it marks when the flag is made); "?"
// matches the name with or without it.
std::string FlagSemaphoreName(const std::string& file_name) {
  // The result is a search pattern: "!mail.flg" becomes "?mail.flg".
  std::string name = file_name;
  for (char& c : name) {
    if (c == '!') c = '?';
  }
  return name;
}

// True when the file's name fits its semaphore field; else a note says it is left out.
bool NameFits(const std::string& what, const std::string& file, InstallationPlan& plan) {
  if (NameOf(file).size() <= kLongestStoredName) return true;
  plan.notes.push_back(what + " " + file + " is left out: its name is longer than the " +
                       std::to_string(kLongestStoredName) + " characters zpmgr can store");
  return false;
}

// Where binkd is to make its flag. A binkd of its own user may not write in our
// directories (Debian's unit lets it write only below /var/spool/ftn and keeps it out
// of /home): its flag goes into "flags" beside its inbound, in binkd's own tree.
std::string FlagDirectory(const BinkdConfig& binkd, const InstallationPlan& plan) {
  if (plan.binkd_user.empty()) return SemaphoreDirectory(plan);
  std::string inbound = WithoutSlash(binkd.inbound);
  return WithSlash(inbound.substr(0, inbound.rfind('/'))) + std::string(kFlagDirectory);
}

void TakeFlag(const BinkdConfig& binkd, InstallationPlan& plan) {
  for (const BinkdFlag& flag : binkd.flags) {
    if (flag.file.empty() || flag.file[0] != '/' || !FlagCoversMail(flag)) continue;
    if (!NameFits("binkd's flag", flag.file, plan)) continue;
    size_t slash = flag.file.rfind('/');
    plan.received_directory = flag.file.substr(0, slash + 1);
    plan.received_name = FlagSemaphoreName(flag.file.substr(slash + 1));
    std::string masks = MissingNodelistMasks(binkd, flag.file);
    if (!masks.empty()) plan.missing_nodelist_flag_line = "flag " + flag.file + masks;
    return;
  }
  std::string directory = FlagDirectory(binkd, plan);
  plan.received_directory = directory;
  plan.received_name = kReceivedName;
  plan.missing_flag_line = "flag " + directory + std::string(kReceivedFlag) + " " +
                           std::string(kFlagMailMasks) + " " + std::string(kFlagNodelistMasks);
}

// The user binkd runs as: its unit's, else the owner of its inbound; the group the
// unit's, else that user's own group, else the inbound's.
void TakeService(const BinkdConfig& binkd, const std::string& root, InstallationPlan& plan) {
  BinkdService service = ReadBinkdService(root);
  std::optional<FileOwner> inbound = OwnerOf(binkd.inbound);
  std::string user = service.user;
  if (user.empty() && inbound) user = inbound->user;
  if (user.empty() || user == CurrentUserName()) return;
  std::string group = service.group;
  if (group.empty() && !service.user.empty()) group = PrimaryGroupOf(user);
  if (group.empty() && inbound) group = inbound->group;
  plan.binkd_user = user;
  plan.binkd_group = group.empty() ? user : group;
}

// nodeinfo is "<speed>,<flags>".
void TakeNodeinfo(const std::string& nodeinfo, InstallationPlan& plan) {
  // "115200,TCP,BINKP" gives max_bps 115200 and the flags "TCP,BINKP". Without a comma substr
  // takes the whole text as the speed.
  size_t comma = nodeinfo.find(',');
  std::string speed = nodeinfo.substr(0, comma);
  auto [end, error] = std::from_chars(speed.data(), speed.data() + speed.size(), plan.max_bps);
  // The end check catches text such as "33600x", where from_chars stops at the x but has already
  // stored 33600; max_bps is then reset and the whole text counts as flags.
  if (error != std::errc() || end != speed.data() + speed.size()) {
    plan.max_bps = 0;
    plan.flags = nodeinfo;
  } else if (comma != std::string::npos) {
    plan.flags = nodeinfo.substr(comma + 1);
  }
}

// Returns false so that a caller can record the failure and leave in one statement.
bool PeerFailure(PlanResult& result, const std::string& error) {
  result.exit_code = kExitPeerConfig;
  result.error = error;
  return false;
}

bool TakeInbound(const BinkdConfig& binkd, InstallationPlan& plan, PlanResult& result) {
  std::string secure = binkd.inbound;
  // Without a separate nonsecure directory, both names are the secure one.
  std::string open = binkd.inbound_nonsecure.empty() ? secure : binkd.inbound_nonsecure;
  for (const std::string& dir : {secure, open}) {
    if (dir.empty() || dir[0] != '/') {
      return PeerFailure(result, "binkd's inbound '" + dir + "' is not an absolute directory");
    }
  }
  // inbound is the directory for nonsecure sessions, and sec_inbound is filled only when it
  // differs: /ftn/sec and /ftn/in give the inbound "/ftn/in/" and the sec_inbound "/ftn/sec/".
  // Both sides of the comparison go through WithSlash, so a trailing slash alone makes no
  // difference.
  plan.inbound = WithSlash(open);
  plan.sec_inbound = WithSlash(secure) == plan.inbound ? "" : WithSlash(secure);
  return true;
}

void TakeAddresses(const std::vector<FidoAddress>& akas, InstallationPlan& plan) {
  // The first addresses are kept, so the main one stays at the front; min keeps the end inside the
  // list.
  plan.akas.assign(akas.begin(), akas.begin() + std::min(akas.size(), kAkaCount));
  if (akas.size() > kAkaCount) {
    plan.notes.push_back("binkd lists " + std::to_string(akas.size()) +
                         " addresses; BL.SYS holds " + std::to_string(kAkaCount) +
                         ", the rest are left out");
  }
}

void TakeSystem(const BinkdConfig& binkd, InstallationPlan& plan) {
  if (binkd.pid_file.empty() || binkd.pid_file[0] != '/') {
    plan.notes.push_back(
        "binkd's configuration has no absolute pid-file: node line 1 cannot show binkd");
  } else if (NameFits("binkd's pid-file", binkd.pid_file, plan)) {
    plan.binkd_pid_file = binkd.pid_file;
  }
  plan.name = binkd.sysname;
  plan.sysop = binkd.sysop;
  plan.location = binkd.location;
  TakeNodeinfo(binkd.nodeinfo, plan);
}

// zpmbinkd runs as this user and must read binkd's log: Debian's binkd keeps it in
// /var/log/binkd, which only ftn and the group adm may read. A log not made yet is
// fine where its directory may be read.
void AdviseLogAccess(const std::string& log, InstallationPlan& plan) {
  std::string problem = ReadOnceMadeProblem(log);
  if (problem.empty()) return;
  std::string directory = log.substr(0, log.rfind('/') + 1);
  std::string note = "zpmbinkd cannot read binkd's log " + log + ": " + problem;
  if (std::optional<FileOwner> owner = OwnerOf(directory)) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", owner->mode);
    note += " (" + directory + ": owner " + owner->user + ", group " + owner->group + ", mode " +
            mode + "); to let it, join that group (sudo adduser " + CurrentUserName() + " " +
            owner->group + ") and log in again";
  }
  plan.notes.push_back(note);
}

// zpmbinkd follows binkd's log for the node lines: an absolute one (binkd opens a
// relative name from where it was started), with the sessions in it (level 2).
void TakeBridge(const std::string& file, const BinkdConfig& binkd, InstallationPlan& plan) {
  if (binkd.log.empty() || binkd.log[0] != '/') {
    plan.notes.push_back(
        "binkd's configuration has no absolute log line: the node lines cannot show binkd's "
        "sessions (zpmbinkd follows that log)");
    return;
  }
  if (binkd.loglevel >= 0 && binkd.loglevel < 2) {
    plan.notes.push_back("binkd's loglevel " + std::to_string(binkd.loglevel) +
                         " logs no sessions: zpmbinkd needs loglevel 2 or more");
  }
  plan.bridge_config = file;
  AdviseLogAccess(binkd.log, plan);
}

// Where zpmgr, given only ZPM_OUTBOUND, would put a zone's files.
std::string DefaultZoneDirectory(const InstallationPlan& plan, int zone) {
  std::string directory = WithoutSlash(plan.outbound);
  return zone == plan.akas[0].zone ? directory : ZoneSibling(directory, zone);
}

// Every zone binkd's configuration names (by a domain or an address) whose files
// binkd keeps elsewhere: a zone of another domain lies in that domain's outbound.
void TakeZoneOutbounds(const BinkdConfig& binkd, InstallationPlan& plan) {
  if (plan.outbound.empty()) return;
  std::set<int> zones;
  for (const BinkdDomain& domain : binkd.domains) zones.insert(domain.zone);
  for (const FidoAddress& address : binkd.addresses) zones.insert(address.zone);
  for (int zone : zones) {
    std::string directory = BinkdZoneDirectory(binkd, zone);
    if (zone <= 0 || directory.empty() || directory == DefaultZoneDirectory(plan, zone)) continue;
    if (directory[0] != '/') {
      plan.notes.push_back("binkd's outbound for zone " + std::to_string(zone) + " (" + directory +
                           ") is relative: polls for that zone go beside " +
                           WithoutSlash(plan.outbound));
      continue;
    }
    plan.zone_outbounds.emplace_back(zone, directory);
  }
}

bool TakeBinkd(const std::string& file, const std::string& root, InstallationPlan& plan,
               PlanResult& result, std::string& nodelist) {
  BinkdReadResult read = ReadBinkdConfig(file);
  if (!read.ok) return PeerFailure(result, read.error);
  const BinkdConfig& binkd = read.config;
  plan.binkd = true;
  plan.files_read = binkd.files_read;
  plan.notes.insert(plan.notes.end(), binkd.skipped.begin(), binkd.skipped.end());
  nodelist = binkd.nodelist;
  TakeAddresses(binkd.addresses, plan);
  if (!TakeInbound(binkd, plan, result)) return false;
  std::string outbound = OutboundForZone(binkd, plan.akas[0].zone);
  if (!outbound.empty() && outbound[0] == '/') plan.outbound = WithSlash(outbound);
  if (plan.outbound.empty())
    plan.notes.push_back("binkd has no outbound for zone " + std::to_string(plan.akas[0].zone) +
                         ": polls are written as netmail");
  TakeZoneOutbounds(binkd, plan);
  TakeSystem(binkd, plan);
  TakeBridge(file, binkd, plan);
  TakeService(binkd, root, plan);
  TakeFlag(binkd, plan);
  return true;
}

// binkd's configuration: the one given, else the one its package installed.
std::string BinkdFile(const InitOptions& options, const std::string& current_directory,
                      const std::string& root, PlanResult& result) {
  if (!options.binkd.empty()) return Absolute(options.binkd, current_directory);
  if (options.address) return {};
  std::string found = FindBinkdConfig(root);
  if (found.empty()) {
    std::string looked;
    for (const std::string& name : BinkdConfigCandidates(root))
      looked += (looked.empty() ? "" : ", ") + name;
    PeerFailure(result, "no binkd configuration found (looked for " + looked +
                            "): give --binkd FILE, or --address zone:net/node for a system "
                            "without binkd");
  }
  return found;
}

bool TakeCrashmail(const std::string& file, InstallationPlan& plan, PlanResult& result) {
  CrashmailReadResult read = ReadCrashmailConfig(file);
  if (!read.ok) return PeerFailure(result, read.error);
  plan.crashmail_config = file;
  plan.files_read.push_back(file);
  const CrashmailConfig& crashmail = read.config;
  if (!crashmail.nodelist.empty() && plan.nodelist.empty()) {
    plan.nodelist = WithSlash(crashmail.nodelist);
  }
  if (!crashmail.netmail.empty()) plan.netmail = WithSlash(crashmail.netmail);
  if (plan.sysop.empty()) plan.sysop = crashmail.sysop;
  if (!crashmail.inbound.empty() && !plan.inbound.empty() &&
      WithSlash(crashmail.inbound) != plan.inbound &&
      WithSlash(crashmail.inbound) != plan.sec_inbound) {
    plan.notes.push_back("crashmail tosses " + crashmail.inbound +
                         ", which is not one of binkd's inbound directories");
  }
  return true;
}

void StandAlone(const InitOptions& options, InstallationPlan& plan) {
  // The address must be present; CheckCombination guarantees it when --binkd is absent.
  plan.akas = {*options.address};
  plan.inbound = WithSlash(plan.root) + "in/";
  plan.received_directory = SemaphoreDirectory(plan);
  plan.received_name = kReceivedName;
}

}  // namespace

std::string SemaphoreDirectory(const InstallationPlan& plan) {
  return WithSlash(plan.root) + "sem/";
}

PlanResult MakeInstallationPlan(const InitOptions& options, const std::string& current_directory,
                                const std::string& root) {
  PlanResult result;
  InstallationPlan& plan = result.plan;
  plan.root = WithoutSlash(Absolute(options.directory, current_directory));
  if (!options.nodelist.empty())
    plan.nodelist = WithSlash(Absolute(options.nodelist, current_directory));
  std::string binkd = BinkdFile(options, current_directory, root, result);
  std::string binkd_nodelist;
  if (result.exit_code != kExitDone) return result;
  if (!binkd.empty() && !TakeBinkd(binkd, root, plan, result, binkd_nodelist)) return result;
  if (binkd.empty()) StandAlone(options, plan);
  if (!options.crashmail.empty() &&
      !TakeCrashmail(Absolute(options.crashmail, current_directory), plan, result)) {
    return result;
  }
  // The nodelist directory: --nodelist, crashmail's, the one binkd's nodelist hook reads.
  if (plan.nodelist.empty() && !binkd_nodelist.empty()) {
    plan.nodelist = binkd_nodelist;
    plan.binkds_nodelist = true;
  }
  if (plan.nodelist.empty()) plan.nodelist = WithSlash(plan.root) + "nodelist/";
  if (plan.netmail.empty()) plan.netmail = WithSlash(plan.root) + "netmail/";
  return result;
}

}  // namespace zpm::init
