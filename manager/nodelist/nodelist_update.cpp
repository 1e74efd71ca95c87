#include "manager/nodelist/nodelist_update.h"

#include <array>
#include <vector>

#include "foundation/records/external_program.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/semaphores.h"
#include "foundation/text_trim.h"
#include "manager/bbs/online_message_blocks.h"
#include "manager/runner/external_runner.h"
#include "manager/waits.h"
#include "platform/dos_find.h"
#include "platform/dos_path.h"

namespace zpm {
namespace {

struct InboundDirectory {
  std::string path;
  const char* suffix;  // after the file name in the "found" lines
};

void Status(ManagerContext& context, char c, const std::string& text) {
  context.log.WriteStatus(c, text);
}

bool AnyMailSession(const MonitorState& monitor) {
  for (const NodeMonitor& node : monitor.nodes) {
    if (node.state == NodeState::kMailSession) return true;
  }
  return false;
}

// Inbound, SecInbound and AltInbound in this order, without the empty ones and
// without a directory that an earlier one already names: its files would be reported
// twice, once under a directory they are not in.
std::vector<InboundDirectory> InboundDirectories(const ConfigRecord& config) {
  std::vector<InboundDirectory> directories;
  const std::array<InboundDirectory, 3> all = {{{config.Get(cfg::kInbound), "'"},
                                                {config.Get(cfg::kSecInbound), "' (Sec)"},
                                                {config.Get(cfg::kAltInbound), "' (Alt)"}}};
  for (const InboundDirectory& directory : all) {
    if (directory.path.empty()) continue;
    bool repeated = false;
    for (const InboundDirectory& earlier : directories) {
      repeated |= EqualsIgnoringCase(earlier.path, directory.path);
    }
    if (!repeated) directories.push_back(directory);
  }
  return directories;
}

// Reports every ordinary file that matches directory + base + ".*"; true when one did.
// The names come from other systems: control characters in them could forge lines of
// the log.
bool ReportMatches(ManagerContext& context, const InboundDirectory& directory,
                   const std::string& base, const char* what) {
  if (base.empty()) return false;
  std::vector<FoundFile> files = FindFiles(directory.path + base + ".*", attr::kNormal);
  for (const FoundFile& file : files) {
    Status(context, log_char::kReceivedFile,
           std::string(what) + " found: '" + StripControlCharacters(UpperAscii(file.name)) +
               directory.suffix);
  }
  return !files.empty();
}

bool SearchEntry(ManagerContext& context, const NodelistListEntry& entry,
                 const std::vector<InboundDirectory>& directories) {
  Status(context, log_char::kBrief, "Searching for nodelist/nodelist difference files");
  std::string nodelist = SearchBaseName(entry.Get(nodelist_field::kNodelistName));
  std::string nodediff = SearchBaseName(entry.Get(nodelist_field::kNodediffName));
  bool found = false;
  for (const InboundDirectory& directory : directories) {
    found |= ReportMatches(context, directory, nodelist, "Nodelist");
    found |= ReportMatches(context, directory, nodediff, "Nodediff");
  }
  return found;
}

void RunUpdater(ManagerContext& context) {
  ExternalProgram program = context.config().Get(cfg::kUpdNodelist);
  std::string file = program.Get(program_field::kProgramFile);
  if (ProgramExists(file)) {
    Status(context, log_char::kPlain,
           "\xC0"
           "Executing: " +
               file);
    RunExternalProgram(context, true, program);
  } else {
    Status(context, log_char::kError, "Unable to execute '" + HostPath(file) + "': File not found");
  }
  Status(context, log_char::kPlain, kWaitingLine);
}

}  // namespace

std::string SearchBaseName(std::string_view field) {
  std::string name = UpperAscii(Trim(field));
  for (char c : name) {
    if (c == ':' || IsSeparator(c)) return {};
  }
  return name;
}

void UpdateNodelists(ManagerContext& context) {
  ManagerState& state = context.state;
  if (AnyMailSession(state.monitor)) return;
  if (SemaphoreExists(context.Semaphore1() + "ZPNOLIST.MGR")) return;
  if (state.nodelists.empty()) return;
  std::vector<InboundDirectory> directories = InboundDirectories(context.config());
  bool found = false;
  for (const NodelistListEntry& entry : state.nodelists) {
    found |= SearchEntry(context, entry, directories);
  }
  if (found) {
    RunUpdater(context);
  } else {
    Status(context, log_char::kTrivial, "No nodelist/nodelist difference files found");
  }
}

void ConnectNodelistUpdate(ManagerContext& context) {
  context.hooks.nodelist_search = [&context] { UpdateNodelists(context); };
}

}  // namespace zpm
