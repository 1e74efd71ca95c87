/*
 * Finds the address of a mail session's remote system by computing the key of each candidate
 * address and comparing it with the keys taken from work file names. IdentifyRemote tries the
 * sources in order of cost and stops at the first match. The keys lie in one buffer of
 * MonitorState that serves every node, so CollectSessionKeys has to fill it for a node before
 * IdentifyRemote reads and clears it. The outcome is kept in the node's record.
 */
#include "manager/monitor/session_identification.h"

#include "foundation/nodelist/nodelist_index.h"
#include "foundation/run/log.h"
#include "foundation/text/crc32.h"
#include "manager/monitor/node_status_line.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr size_t kPasswordRecordSize = 18;
// Read limit for the password file: 18 * 65536 = 1179648 bytes.
constexpr size_t kMaxPasswordFileBytes = kPasswordRecordSize * 65536;
constexpr std::string_view kUnlisted = "-Unlisted-";

// Reads four 16-bit words in the member order of FidoAddress, so bytes must hold at least eight.
FidoAddress AddressAt(const ByteView& bytes) {
  return FidoAddress{bytes.U16(0), bytes.U16(2), bytes.U16(4), bytes.U16(6)};
}

bool AnyKey(const SessionKeys& keys) {
  for (const std::string& key : keys) {
    if (!key.empty()) return true;
  }
  return false;
}

}  // namespace

// Clears every slot first, so no key of an earlier node survives. The result counts the files, not
// the keys stored: with 32 slots, 40 files give 32 keys and the result 40.
int CollectSessionKeys(std::string_view pattern, SessionKeys& keys) {
  keys.fill(std::string());
  std::vector<FoundFile> files = FindFiles(pattern, attr::kNormal);
  size_t count = std::min(files.size(), keys.size());
  for (size_t i = 0; i < count; ++i) keys[i] = WorkFileKey(files[i].name);
  return static_cast<int>(files.size());
}

// The comparison is exact, letter case included, so WorkFileKey and SessionKey must write a key
// the same way.
bool MatchesSessionKey(const SessionKeys& keys, const FidoAddress& address) {
  std::string key = SessionKey(address);
  for (const std::string& k : keys) {
    if (k == key) return true;
  }
  return false;
}

std::optional<FidoAddress> FindInRecentAddresses(
    const std::array<std::string, kRecentAddressCount>& recent, const SessionKeys& keys) {
  for (const std::string& text : recent) {
    if (text.empty()) continue;
    FidoAddress address = ParseAddress(text);
    if (MatchesSessionKey(keys, address)) return address;
  }
  return std::nullopt;
}

std::optional<FidoAddress> FindInPasswordFile(std::string_view mailer_directory,
                                              const SessionKeys& keys) {
  // The name is appended as it is, so mailer_directory must end with a separator. A file that
  // cannot be read counts as no match.
  auto data = ReadFileBytes(std::string(mailer_directory) + "PASSWORD.CFG", kMaxPasswordFileBytes,
                            Share::kDenyWrite);
  if (!data) return std::nullopt;
  ByteView bytes{std::span<uint8_t>(*data)};
  // An incomplete last record is ignored: 40 bytes give records at 0 and 18, and the one at 36
  // would need 54.
  for (size_t at = 0; at + kPasswordRecordSize <= data->size(); at += kPasswordRecordSize) {
    FidoAddress address = AddressAt(bytes.Sub(at, kPasswordRecordSize));
    if (MatchesSessionKey(keys, address)) return address;
  }
  return std::nullopt;
}

FidoAddress FindRemoteInNodelist(ManagerContext& context, int node,
                                 std::string_view nodelist_directory, const SessionKeys& keys) {
  ShowNodeLine(context, node, "Searching for the remote address...");
  WakeBlankedScreen(context);
  const MonitorHooks& hooks = context.state.monitor.hooks;
  bool indicator = context.state.switches.indicator && hooks.advance_indicators;
  NodelistIndex index = OpenNodelistIndex(nodelist_directory);
  std::optional<FidoAddress> found;
  while (!found && NextEntry(index)) {
    FidoAddress address = CurrentAddress(index);
    if (MatchesSessionKey(keys, address)) found = address;
    if (indicator) hooks.advance_indicators();
  }
  // Closed before the result is looked at, so both returns below leave no index open.
  CloseNodelistIndex(index);
  if (found) return *found;
  context.log.WriteStatus(log_char::kError,
                          "Remote address wasn't found from ZenoPost nodelist database");
  return FidoAddress{};
}

// A known address keeps its place, so the order is that of first entry, not of last use. With 50
// full entries, 1 to 49 move to 0 to 48 and the new text goes to 49.
void RememberRecentAddress(std::array<std::string, kRecentAddressCount>& recent,
                           const std::string& address_text) {
  for (std::string& entry : recent) {
    if (entry.empty() || entry == address_text) {
      entry = address_text;
      return;
    }
  }
  std::move(recent.begin() + 1, recent.end(), recent.begin());
  recent.back() = address_text;
}

std::optional<FidoAddress> IdentifyRemote(ManagerContext& context, int node) {
  MonitorState& monitor = context.state.monitor;
  SessionKeys& keys = monitor.session_keys;
  NodeMonitor& state = monitor.Node(node);
  // A session shown without its address stays pending; its keys are not looked up
  // again on every pass.
  std::vector<std::string> current(keys.begin(), keys.end());
  if (AnyKey(keys) && current == state.identified_keys) {
    monitor.ClearSessionKeys();
    return state.identified_address;
  }
  std::optional<FidoAddress> found =
      FindInRecentAddresses(context.state.data.recent_addresses, keys);
  if (!found) found = FindInPasswordFile(context.state.dirs.mailer, keys);
  // Without a key nothing can match, so the long walk is spared. Zone 0 stands for "not found".
  if (!found && AnyKey(keys)) {
    FidoAddress address =
        FindRemoteInNodelist(context, node, context.config().Get(cfg::kNodelist), keys);
    if (address.zone != 0) found = address;
  }
  // A failed search is remembered too; otherwise an unlisted system would cost a nodelist walk on
  // every pass.
  state.identified_keys = std::move(current);
  state.identified_address = found;
  if (found) {
    state.remote_address = AddressText(*found);
    RememberRecentAddress(context.state.data.recent_addresses, state.remote_address);
  } else {
    state.remote_address = kUnlisted;
  }
  monitor.ClearSessionKeys();
  return found;
}

}  // namespace zpm
