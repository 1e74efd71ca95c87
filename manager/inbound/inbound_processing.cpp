#include "manager/inbound/inbound_processing.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

#include "foundation/macros.h"
#include "foundation/semaphores.h"
#include "foundation/text_trim.h"
#include "foundation/timers.h"
#include "manager/runner/external_runner.h"
#include "manager/waits.h"
#include "platform/dos_find.h"
#include "platform/dos_path.h"

namespace zpm {
namespace {

constexpr std::array<const char*, 8> kMailMasks = {"*.PKT", "*.MO?", "*.TU?", "*.WE?",
                                                   "*.TH?", "*.FR?", "*.SA?", "*.SU?"};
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
bool RunProcessor(ManagerContext& context, ProgramSlot slot) {
  ExternalProgram program = context.config().Get(slot);
  std::string file = program.Get(program_field::kProgramFile);
  if (!ProgramExists(file)) {
    ReportMissingProgram(context, file);
    return false;
  }
  RunAndReport(context, program);
  return true;
}

// Reports the matches that pass the test; true when there was one.
bool ReportPackets(ManagerContext& context, const std::string& directory,
                   std::initializer_list<const char*> masks, bool (*test)(std::string_view),
                   const std::string& what, const std::string& suffix) {
  bool found = false;
  for (const char* mask : masks) {
    for (const FoundFile& file : FindFiles(directory + mask, attr::kArchive)) {
      if (!test(UpperAscii(file.name))) continue;
      Status(context, log_char::kReceivedFile, what + " found: '" + file.name + "'" + suffix);
      found = true;
    }
  }
  return found;
}

bool ReportMail(ManagerContext& context, const std::string& directory, const std::string& suffix) {
  bool found = false;
  for (const char* mask : kMailMasks) {
    found |= ReportPackets(context, directory, {mask}, IsMailPacketName, "Mail packet", suffix);
  }
  return found;
}

// One listing of the directory for all masks: with many files waiting, a listing per
// mask would read the directory eight times over.
bool AnyMatches(const std::string& directory, std::initializer_list<const char*> masks) {
  if (directory.empty()) return false;
  std::string prepared = SemaphoreName(directory);
  return !prepared.empty() &&
         AnyMatchIn(prepared, std::vector<std::string>(masks.begin(), masks.end()), attr::kNormal);
}

void WaitingUnlessRescanPending(ManagerContext& context) {
  if (FileStampNs(context.Semaphore1() + "ZPRESCAN.NOW") == context.state.loop.rescan_stamp) {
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
std::set<std::string> MailPacketNames(ManagerContext& context) {
  std::set<std::string> names;
  std::string inbound = context.config().Get(cfg::kInbound);
  for (const std::string& directory : {inbound, SecondInbound(context)}) {
    if (directory.empty()) continue;
    for (const char* mask : kMailMasks) {
      for (const FoundFile& file : FindFiles(directory + mask, attr::kArchive)) {
        if (IsMailPacketName(UpperAscii(file.name))) names.insert(directory + file.name);
      }
    }
  }
  return names;
}

bool AnyNew(const std::set<std::string>& now, const std::set<std::string>& before) {
  return std::any_of(now.begin(), now.end(), [&](const auto& name) { return !before.count(name); });
}

// A packet that came in while the tosser ran is tossed now when its mailer left no
// new flag (a flag starts the next search); one the tosser would not take (it was
// there before) is left alone.
void SearchMailAndWhatArrivesMeanwhile(ManagerContext& context, bool force,
                                       const std::string& semaphore) {
  std::set<std::string> before = MailPacketNames(context);
  SearchMailPackets(context, force);
  for (int round = 0; round < kExtraTossRounds; ++round) {
    if (!semaphore.empty() && SemaphoreExists(semaphore)) break;
    std::set<std::string> now = MailPacketNames(context);
    if (!AnyNew(now, before)) break;
    before = std::move(now);
    SearchMailPackets(context, false);
  }
}

void MailPart(ManagerContext& context, const std::string& semaphore) {
  bool given = !semaphore.empty();
  WakeForWork(context);
  bool force = !given || SemaphoreFormExists(context, kForceTossSlot);
  std::string inbound = context.config().Get(cfg::kInbound);
  std::string second = SecondInbound(context);
  auto masks = {"*.MO?", "*.TU?", "*.WE?", "*.TH?", "*.FR?", "*.SA?", "*.SU?", "*.PKT"};
  if (AnyMatches(inbound, masks) || AnyMatches(second, masks) || force) {
    SearchMailAndWhatArrivesMeanwhile(context, force, semaphore);
  } else {
    Status(context, log_char::kBrief, "Searching for incoming mail packets");
    Status(context, log_char::kTrivial, "No mail packets found");
  }
}

void FilePart(ManagerContext& context, bool given) {
  bool force = !given || SemaphoreFormExists(context, kForceTicSlot);
  std::string inbound = context.config().Get(cfg::kInbound);
  std::string second = SecondInbound(context);
  if (AnyMatches(inbound, {"*.??C"}) || AnyMatches(second, {"*.??C"}) || force) {
    SearchFilePackets(context, force);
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

}  // namespace

bool IsMailPacketName(std::string_view name) {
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
  Status(context, log_char::kBrief, "Searching for incoming mail packets");
  bool found = ReportMail(context, context.config().Get(cfg::kInbound), "");
  std::string second = SecondInbound(context);
  if (!second.empty()) found |= ReportMail(context, second, " (Sec)");
  if (found || force) {
    RunProcessor(context, cfg::kTossMailProgram);
  } else {
    Status(context, log_char::kTrivial, "No mail packets found");
  }
}

void SearchFilePackets(ManagerContext& context, bool force) {
  Status(context, log_char::kBrief, "Searching for incoming file packets");
  bool found = ReportPackets(context, context.config().Get(cfg::kInbound), {"*.??C"},
                             IsFilePacketName, "File packet", "");
  std::string second = SecondInbound(context);
  if (!second.empty()) {
    found |= ReportPackets(context, second, {"*.??C"}, IsFilePacketName, "File packet", " (Sec)");
  }
  if (!found && !force) {
    Status(context, log_char::kTrivial, "No file packets found");
  } else {
    RunProcessor(context, cfg::kTossFiles);
  }
  if (context.state.loop.nodelist_enabled) CallHook(context.hooks.nodelist_search);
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
  if (loop.toss_enabled || !given) MailPart(context, semaphore);
  if (stays) return;
  FilePart(context, given);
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
  if (ProgramExists(file)) {
    Status(context, log_char::kPlain, "Scanning message base for new mail");
    // Removed first, like the Received semaphore: new mail written while the scanner
    // runs makes it again and is scanned next.
    RemoveSemaphore(context, semaphore);
    RunAndReport(context, program);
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
  RunProcessor(context, cfg::kImportMail);
  if (from_key) WaitingUnlessRescanPending(context);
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
