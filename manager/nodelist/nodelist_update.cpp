#include "manager/nodelist/nodelist_update.h"

#include <array>
#include <vector>

#include "foundation/nodelist/nodelist_format.h"
#include "foundation/nodelist/nodelist_index.h"
#include "foundation/records/external_program.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/text/text_trim.h"
#include "manager/context/waits.h"
#include "manager/runner/external_runner.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/opened_directory.h"

namespace zpm {
namespace {

struct InboundDirectory {
  std::string path;
  const char* suffix;  // after the file name in the "found" lines
  // The Nodelist directory itself: only lists as distributed count there, and not the
  // one its index is built from (this extension).
  bool nodelist_directory = false;
  std::string indexed_extension;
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
  const std::array<InboundDirectory, 3> all = {
      {{config.Get(cfg::kInbound), "'", false, ""},
       {config.Get(cfg::kSecInbound), "' (Sec)", false, ""},
       {config.Get(cfg::kAltInbound), "' (Alt)", false, ""}}};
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

// The Nodelist directory after the inbounds, for a list put there by hand; not when an
// inbound directory is the same.
void AddNodelistDirectory(const ConfigRecord& config, std::vector<InboundDirectory>& directories) {
  std::string path = config.Get(cfg::kNodelist);
  if (path.empty()) return;
  for (const InboundDirectory& earlier : directories) {
    if (EqualsIgnoringCase(earlier.path, path)) return;
  }
  directories.push_back({path, "' (Nodelist)", true, IndexedNodelistExtension(path)});
}

// A file of the Nodelist directory that the updater has work with: a nodediff, or a
// nodelist other than the indexed one.
bool NewInNodelistDirectory(const InboundDirectory& directory, const std::string& name,
                            bool is_nodelist) {
  std::string extension = SplitPath(name).ext;
  if (!extension.empty()) extension.erase(0, 1);
  if (!IsDistributedListExtension(extension)) return false;
  return !is_nodelist || !EqualsIgnoringCase(extension, directory.indexed_extension);
}

// The two masks of an entry; empty for a name that cannot be searched.
std::pair<std::string, std::string> EntryMasks(const NodelistListEntry& entry) {
  std::string nodelist = SearchBaseName(entry.Get(nodelist_field::kNodelistName));
  std::string nodediff = SearchBaseName(entry.Get(nodelist_field::kNodediffName));
  // "NODELIST" becomes "NODELIST.*". An empty name stays empty instead of turning into a bare
  // ".*", and the users of the masks skip it.
  return {nodelist.empty() ? "" : nodelist + ".*", nodediff.empty() ? "" : nodediff + ".*"};
}

// Reports every listed file that matches the mask; true when one did. The names come
// from other systems: the log shows their control characters as escapes.
bool ReportMatches(ManagerContext& context, const std::vector<ListedFile>& files,
                   const std::string& mask, const InboundDirectory& directory, bool nodelists) {
  if (mask.empty()) return false;
  bool found = false;
  for (const ListedFile& file : files) {
    if (!MatchesWildcard(mask, file.name)) continue;
    if (directory.nodelist_directory && !NewInNodelistDirectory(directory, file.name, nodelists))
      continue;
    Status(context, log_char::kReceivedFile,
           std::string(nodelists ? "Nodelist" : "Nodediff") + " found: '" + UpperAscii(file.name) +
               directory.suffix);
    found = true;
  }
  return found;
}

// Each directory is listed once for the masks of every entry, however many there are.
std::vector<std::vector<ListedFile>> ListDirectories(
    const std::vector<InboundDirectory>& directories,
    const std::vector<NodelistListEntry>& entries) {
  std::vector<std::string> masks;
  for (const NodelistListEntry& entry : entries) {
    auto [nodelist, nodediff] = EntryMasks(entry);
    for (const std::string& mask : {nodelist, nodediff}) {
      if (!mask.empty()) masks.push_back(mask);
    }
  }
  std::vector<std::vector<ListedFile>> listings;
  for (const InboundDirectory& directory : directories) {
    // Without masks the directory is not read, but an empty listing is still added to keep the
    // positions in step with directories.
    listings.push_back(masks.empty() ? std::vector<ListedFile>{}
                                     : OpenedDirectory(directory.path).List(masks, attr::kNormal));
  }
  return listings;
}

bool SearchEntry(ManagerContext& context, const NodelistListEntry& entry,
                 const std::vector<InboundDirectory>& directories,
                 const std::vector<std::vector<ListedFile>>& listings) {
  Status(context, log_char::kBrief, "Searching for nodelist/nodelist difference files");
  auto [nodelist, nodediff] = EntryMasks(entry);
  bool found = false;
  for (size_t d = 0; d < directories.size(); ++d) {
    found |= ReportMatches(context, listings[d], nodelist, directories[d], true);
    found |= ReportMatches(context, listings[d], nodediff, directories[d], false);
  }
  return found;
}

void RunDefinedUpdater(ManagerContext& context, const ExternalProgram& program) {
  std::string file = program.Get(program_field::kProgramFile);
  if (!ProgramExists(file)) {
    Status(context, log_char::kError, "Unable to execute '" + HostPath(file) + "': File not found");
    return;
  }
  Status(context, log_char::kPlain,
         "\xC0"
         "Executing: " +
             file);
  RunExternalProgram(context, true, program);
}

void RunUpdater(ManagerContext& context) {
  ExternalProgram program = context.config().Get(cfg::kUpdNodelist);
  // Nobody asked for it: an entry without a program is skipped without a word.
  if (program.HasProgramFile()) RunDefinedUpdater(context, program);
  Status(context, log_char::kPlain, kWaitingLine);
}

}  // namespace

std::string SearchBaseName(std::string_view field) {
  std::string name = UpperAscii(Trim(field));
  for (char c : name) {
    // One drive or directory mark discards the whole name, not just its path part:
    // "C:\LISTS\NODELIST" gives an empty text, so that field is not searched for.
    if (c == ':' || IsSeparator(c)) return {};
  }
  return name;
}

void UpdateNodelists(ManagerContext& context) {
  ManagerState& state = context.state;
  if (AnyMailSession(state.monitor)) return;
  if (SemaphoreExists(context.Semaphore1() + manager_semaphore::kNoNodelist)) return;
  if (state.nodelists.empty()) return;
  std::vector<InboundDirectory> directories = InboundDirectories(context.config());
  AddNodelistDirectory(context.config(), directories);
  std::vector<std::vector<ListedFile>> listings = ListDirectories(directories, state.nodelists);
  bool found = false;
  for (const NodelistListEntry& entry : state.nodelists) {
    found |= SearchEntry(context, entry, directories, listings);
  }
  if (found) {
    RunUpdater(context);
  } else {
    Status(context, log_char::kTrivial, "No nodelist/nodelist difference files found");
  }
}

void ConnectNodelistUpdate(ManagerContext& context) {
  // The hook keeps a reference, so the context must outlive it.
  context.hooks.nodelist_search = [&context] { UpdateNodelists(context); };
}

}  // namespace zpm
