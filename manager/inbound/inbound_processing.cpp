#include "manager/inbound/inbound_processing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/run/timers.h"
#include "foundation/text/macros.h"
#include "foundation/text/text_trim.h"
#include "manager/context/waits.h"
#include "manager/runner/external_runner.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/opened_directory.h"

namespace zpm {
namespace {

const std::vector<std::string> kMailMasks = {"*.PKT", "*.MO?", "*.TU?", "*.WE?",
                                             "*.TH?", "*.FR?", "*.SA?", "*.SU?"};
const std::vector<std::string> kFileMasks = {"*.??C"};
// Both kinds in one listing: it serves the file packets too while nothing ran since.
const std::vector<std::string> kInboundMasks = {"*.PKT", "*.MO?", "*.TU?", "*.WE?", "*.TH?",
                                                "*.FR?", "*.SA?", "*.SU?", "*.??C"};
constexpr int kForceTossSlot = 1;
constexpr int kForceTicSlot = 2;
// Tosses after the first for packets that arrive while the tosser runs.
constexpr int kExtraTossRounds = 3;

void Status(ManagerContext& context, char c, const std::string& text) {
  context.log.WriteStatus(c, text);
}

bool IsHexDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
}

// The second inbound directory, when it is set and not the first one.
std::string SecondInbound(ManagerContext& context) {
  std::string second = context.config().Get(cfg::kSecInbound);
  if (second.empty() || EqualsIgnoringCase(second, context.config().Get(cfg::kInbound))) return {};
  return second;
}

bool SemaphoreFormExists(ManagerContext& context, int slot) {
  for (const std::string& name : {context.state.config.primary_semaphores[slot],
                                  context.state.config.secondary_semaphores[slot]}) {
    if (!name.empty() && SemaphoreExists(name)) return true;
  }
  return false;
}

// The program as a host path; its switches as they are handed over.
void WriteExecutingLine(ManagerContext& context, const ExternalProgram& program) {
  std::string file = Trim(ExpandEnvironment(program.Get(program_field::kProgramFile)));
  size_t blank = std::min(file.find(' '), file.size());
  std::string line =
      "\xC0"
      "Executing: '" +
      HostPath(file.substr(0, blank)) + file.substr(blank);
  std::string switches = TrimRight(program.Get(program_field::kSwitches));
  if (!switches.empty()) line += " " + ExpandEnvironment(switches);
  Status(context, log_char::kPlain, line + "'");
}

void ReportMissingProgram(ManagerContext& context, const std::string& file) {
  Status(context, log_char::kError, "Unable to execute '" + HostPath(file) + "': File not found");
}

// A processor that fails says so only through its errorlevel: the sysop must see it.
void RunAndReport(ManagerContext& context, const ExternalProgram& program) {
  WriteExecutingLine(context, program);
  std::optional<int> errorlevel = RunExternalProgram(context, true, program);
  if (errorlevel.value_or(0) == 0) return;
  std::string file = Trim(ExpandEnvironment(program.Get(program_field::kProgramFile)));
  Status(context, log_char::kError,
         "'" + HostPath(file.substr(0, file.find(' '))) + "' ended with errorlevel " +
             std::to_string(*errorlevel));
}

// Runs a processor when its program exists; false (and the message) when it does not.
// An entry without a program is skipped without a word.
bool RunProcessor(ManagerContext& context, ProgramSlot slot) {
  ExternalProgram program = context.config().Get(slot);
  if (!program.HasProgramFile()) return false;
  std::string file = program.Get(program_field::kProgramFile);
  if (!ProgramExists(file)) {
    ReportMissingProgram(context, file);
    return false;
  }
  RunAndReport(context, program);
  if (slot.offset == cfg::kTossMailProgram.offset) ++context.state.counts.tosses;
  return true;
}

bool MatchesAny(const std::vector<std::string>& masks, std::string_view name) {
  return std::any_of(masks.begin(), masks.end(),
                     [&](const std::string& mask) { return MatchesWildcard(mask, name); });
}

// The matches of one listing of each inbound directory (the second only when it is
// not the first): the decisions, the reports and the names remembered around the
// tosser's run all come from it, so that a full inbound is read once, and again only
// after a processor ran.
struct InboundMatches {
  std::vector<ListedFile> inbound;
  std::vector<ListedFile> second;
  bool Any(const std::vector<std::string>& masks) const {
    auto matches = [&](const ListedFile& file) { return MatchesAny(masks, file.name); };
    return std::any_of(inbound.begin(), inbound.end(), matches) ||
           std::any_of(second.begin(), second.end(), matches);
  }
};

std::vector<ListedFile> ListMatches(const std::string& directory,
                                    const std::vector<std::string>& masks) {
  if (directory.empty()) return {};
  return OpenedDirectory(directory).List(masks, attr::kNormal);
}

InboundMatches ListInbound(ManagerContext& context, const std::vector<std::string>& masks) {
  return {ListMatches(context.config().Get(cfg::kInbound), masks),
          ListMatches(SecondInbound(context), masks)};
}

// Reports the matches that pass the test, mask by mask in the given order; true when
// there was one. The names come from other systems: the log shows their control
// characters as escapes.
bool ReportPackets(ManagerContext& context, const std::vector<ListedFile>& files,
                   const std::vector<std::string>& masks, bool (*test)(std::string_view),
                   const std::string& what, const std::string& suffix) {
  bool found = false;
  for (const std::string& mask : masks) {
    for (const ListedFile& file : files) {
      if (!MatchesWildcard(mask, file.name) || !test(UpperAscii(file.name))) continue;
      Status(context, log_char::kReceivedFile, what + " found: '" + file.name + "'" + suffix);
      found = true;
    }
  }
  return found;
}

// The inbound's matches, then the second inbound's marked as such.
bool ReportBoth(ManagerContext& context, const InboundMatches& matches,
                const std::vector<std::string>& masks, bool (*test)(std::string_view),
                const std::string& what) {
  bool found = ReportPackets(context, matches.inbound, masks, test, what, "");
  return ReportPackets(context, matches.second, masks, test, what, " (Sec)") || found;
}

void WaitingUnlessRescanPending(ManagerContext& context) {
  if (FileStampNs(context.Semaphore1() + manager_semaphore::kRescan) ==
      context.state.loop.rescan_stamp) {
    Status(context, log_char::kPlain, kWaitingLine);
  }
}

void PollAtOnce(ManagerContext& context) {
  SetTimer(context.state.loop.poll_timer, context.clock, 0);
}

void WakeForWork(ManagerContext& context) {
  if (context.config().Get(cfg::kScreenBlanking)) WakeScreen(context);
}

// The mail packets and bundles of both inbound directories.
std::set<std::string> MailPacketNames(ManagerContext& context, const InboundMatches& matches) {
  std::set<std::string> names;
  for (const auto& [directory, files] :
       {std::pair{context.config().Get(cfg::kInbound), &matches.inbound},
        std::pair{SecondInbound(context), &matches.second}}) {
    for (const ListedFile& file : *files) {
      if (MatchesAny(kMailMasks, file.name) && IsMailPacketName(UpperAscii(file.name))) {
        names.insert(directory + file.name);
      }
    }
  }
  return names;
}

// SearchMailPackets on what one listing found; true when the tosser ran.
bool ReportMailAndToss(ManagerContext& context, bool force, const InboundMatches& matches) {
  Status(context, log_char::kBrief, "Searching for incoming mail packets");
  bool found = ReportBoth(context, matches, kMailMasks, IsMailPacketName, "Mail packet");
  if (found || force) return RunProcessor(context, cfg::kTossMailProgram);
  Status(context, log_char::kTrivial, "No mail packets found");
  return false;
}

// SearchFilePackets on what one listing found.
void ReportFilesAndProcess(ManagerContext& context, bool force, const InboundMatches& matches) {
  Status(context, log_char::kBrief, "Searching for incoming file packets");
  bool found = ReportBoth(context, matches, kFileMasks, IsFilePacketName, "File packet");
  if (!found && !force) {
    Status(context, log_char::kTrivial, "No file packets found");
  } else {
    RunProcessor(context, cfg::kTossFiles);
  }
  if (context.state.loop.nodelist_enabled) CallHook(context.hooks.nodelist_search);
}

bool AnyNew(const std::set<std::string>& now, const std::set<std::string>& before) {
  return std::any_of(now.begin(), now.end(), [&](const auto& name) { return !before.count(name); });
}

// A packet that came in while the tosser ran is tossed now when its mailer left no
// new flag (a flag starts the next search); one the tosser would not take (it was
// there before) is left alone. Only a tosser that ran makes the inbound worth listing
// again. The listing that is still current when the search ends is returned for the
// file packets: the Received flag went before the search began, so whatever a mailer
// brings later comes with a flag of its own.
std::optional<InboundMatches> SearchMailAndWhatArrivesMeanwhile(ManagerContext& context, bool force,
                                                                const std::string& semaphore,
                                                                InboundMatches matches) {
  std::set<std::string> before = MailPacketNames(context, matches);
  bool ran = ReportMailAndToss(context, force, matches);
  for (int round = 0; ran && round < kExtraTossRounds; ++round) {
    if (!semaphore.empty() && SemaphoreExists(semaphore)) return std::nullopt;
    matches = ListInbound(context, kInboundMasks);
    std::set<std::string> now = MailPacketNames(context, matches);
    if (!AnyNew(now, before)) return matches;
    before = std::move(now);
    ran = ReportMailAndToss(context, false, matches);
  }
  if (ran) return std::nullopt;
  return matches;
}

// The listing still current at its end, if any.
std::optional<InboundMatches> MailPart(ManagerContext& context, const std::string& semaphore) {
  bool given = !semaphore.empty();
  WakeForWork(context);
  bool force = !given || SemaphoreFormExists(context, kForceTossSlot);
  InboundMatches matches = ListInbound(context, kInboundMasks);
  if (matches.Any(kMailMasks) || force) {
    return SearchMailAndWhatArrivesMeanwhile(context, force, semaphore, std::move(matches));
  }
  Status(context, log_char::kBrief, "Searching for incoming mail packets");
  Status(context, log_char::kTrivial, "No mail packets found");
  return matches;
}

void FilePart(ManagerContext& context, bool given, std::optional<InboundMatches> current) {
  bool force = !given || SemaphoreFormExists(context, kForceTicSlot);
  InboundMatches matches = current ? std::move(*current) : ListInbound(context, kFileMasks);
  if (matches.Any(kFileMasks) || force) {
    ReportFilesAndProcess(context, force, matches);
  } else {
    Status(context, log_char::kBrief, "Searching for incoming file packets");
    Status(context, log_char::kTrivial, "No file packets found");
    if (context.state.loop.nodelist_enabled) CallHook(context.hooks.nodelist_search);
  }
}

void ReportFound(ManagerContext& context, const std::string& semaphore) {
  Status(context, log_char::kSemaphore,
         "Semaphore '" + HostPath(FirstMatch(semaphore)) + "' found");
}

void RemoveSemaphore(ManagerContext& context, const std::string& semaphore) {
  if (semaphore.empty()) return;
  Status(context, log_char::kPlain, "Removing semaphore");
  DeleteSemaphore(context.log, semaphore);
}

// Without a Scan mail program the semaphore goes all the same; Ctrl-S is told.
void ScanWithoutProgram(ManagerContext& context, const std::string& semaphore) {
  RemoveSemaphore(context, semaphore);
  if (semaphore.empty()) {
    ReportProgramNotDefined(context, "Scan mail program");
  } else {
    Status(context, log_char::kPlain, kWaitingLine);
  }
  RestartBlankingTimer(context);
}

}  // namespace

bool IsMailPacketName(std::string_view name) {
  // binkd keeps the names the sending tossers gave (r2a00001.pkt) and crashmail tosses
  // any *.pkt: the mailer's eight hex digits are asked of bundles only.
  if (EqualsIgnoringCase(SplitPath(name).ext, ".PKT")) return true;
  if (name.size() < 8) return false;
  for (size_t i = 0; i < 8; ++i) {
    if (!IsHexDigit(UpperAscii(name[i]))) return false;
  }
  return true;
}

bool IsFilePacketName(std::string_view name) {
  if (name.size() < 2) return false;
  char c = UpperAscii(name[name.size() - 2]);
  return std::isdigit(static_cast<unsigned char>(c)) || c == 'I';
}

void SearchMailPackets(ManagerContext& context, bool force) {
  ReportMailAndToss(context, force, ListInbound(context, kMailMasks));
}

void SearchFilePackets(ManagerContext& context, bool force) {
  ReportFilesAndProcess(context, force, ListInbound(context, kFileMasks));
}

void SemaphoreSearch(ManagerContext& context, const std::string& semaphore) {
  LoopState& loop = context.state.loop;
  bool given = !semaphore.empty();
  if (given && !loop.toss_enabled && !loop.files_enabled) return;
  if (given) ReportFound(context, semaphore);
  // The semaphore goes before the processors start, so that a flag the mailer makes
  // while they run starts another search. It stays only while the file part is
  // suppressed, to be found again then.
  bool stays = given && !loop.files_enabled && !loop.nodelist_enabled;
  if (!stays) RemoveSemaphore(context, semaphore);
  std::optional<InboundMatches> current;
  if (loop.toss_enabled || !given) current = MailPart(context, semaphore);
  if (stays) return;
  FilePart(context, given, std::move(current));
  WaitingUnlessRescanPending(context);
  PollAtOnce(context);
}

void ScanMessageBase(ManagerContext& context, const std::string& semaphore) {
  bool given = !semaphore.empty();
  if (given && !context.state.loop.scan_enabled) return;
  WakeForWork(context);
  if (given) ReportFound(context, semaphore);
  ExternalProgram program = context.config().Get(cfg::kScanMail);
  std::string file = program.Get(program_field::kProgramFile);
  if (!program.HasProgramFile()) return ScanWithoutProgram(context, semaphore);
  if (ProgramExists(file)) {
    Status(context, log_char::kPlain, "Scanning message base for new mail");
    // Removed first, like the Received semaphore: new mail written while the scanner
    // runs makes it again and is scanned next.
    RemoveSemaphore(context, semaphore);
    RunAndReport(context, program);
    ++context.state.counts.scans;
    WaitingUnlessRescanPending(context);
    PollAtOnce(context);
    return;
  }
  ReportMissingProgram(context, file);
  RemoveSemaphore(context, semaphore);
  Status(context, log_char::kPlain, kWaitingLine);
  RestartBlankingTimer(context);
}

void ImportNetmail(ManagerContext& context, bool from_key) {
  Status(context, log_char::kBrief, "Importing NetMail messages");
  if (from_key && !context.config().Get(cfg::kImportMail).HasProgramFile()) {
    ReportProgramNotDefined(context, "Import mail program");
  } else {
    RunProcessor(context, cfg::kImportMail);
    if (from_key) WaitingUnlessRescanPending(context);
  }
  PollAtOnce(context);
}

void ConnectInboundProcessing(ManagerContext& context) {
  ManagerHooks& hooks = context.hooks;
  hooks.inbound = [&context](InboundTrigger trigger, const std::string& name) {
    switch (trigger) {
      case InboundTrigger::kForceToss: return SearchMailPackets(context, true);
      case InboundTrigger::kForceTic: return SearchFilePackets(context, true);
      case InboundTrigger::kReceived: return SemaphoreSearch(context, name);
      case InboundTrigger::kTossMail: return SearchMailPackets(context, false);
      case InboundTrigger::kMessageBase: return ScanMessageBase(context, name);
    }
  };
  hooks.search_packets = [&context] { SemaphoreSearch(context, ""); };
  hooks.scan_message_base = [&context] { ScanMessageBase(context, ""); };
  hooks.import_netmail = [&context] { ImportNetmail(context, true); };
}

}  // namespace zpm
