#include "manager/netmail/netmail_folder.h"

#include <algorithm>

#include "foundation/config/config_record.h"
#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/text/text_trim.h"
#include "manager/netmail/header_cache.h"
#include "manager/netmail/stored_message.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/opened_directory.h"

namespace zpm {
namespace {

constexpr std::string_view kAny = "*";

bool IsAny(std::string_view pattern) { return pattern == kAny; }

std::string RescanSemaphore(const ManagerContext& context) {
  return context.Semaphore1() + manager_semaphore::kRescan;
}

// Destination net and node each match some address of this system (not necessarily
// the same one), and the message has not been received yet.
bool AddressedToThisSystem(const ManagerContext& context, const MessageFacts& message) {
  const auto& akas = context.state.akas;
  auto in_use = [](const FidoAddress& a) { return a.zone != 0; };
  // Net and node are looked up separately. With own addresses 2:280/30 and 2:281/5, a message to
  // 280/5 passes both tests. Entries with zone 0 are unused and must not match a message whose net
  // or node is 0.
  bool net_known = std::any_of(akas.begin(), akas.end(), [&](const FidoAddress& a) {
    return in_use(a) && a.net == message.dest_net;
  });
  bool node_known = std::any_of(akas.begin(), akas.end(), [&](const FidoAddress& a) {
    return in_use(a) && a.node == message.dest_node;
  });
  if (!net_known || !node_known) return false;
  if (message.attribute & msg_attribute::kReceived) return false;
  return !message.to_point;
}

// The message is for one of the system users, or for the recipient a rule names. A
// sender that the rule names must match as well.
bool ForOurUsers(const ConfigRecord& config, const std::string& to_name,
                 const std::string& from_name, std::string_view to_pattern,
                 std::string_view from_pattern) {
  // A sender that does not fit rules the message out before any recipient is compared.
  if (!IsAny(from_pattern) && !EqualsIgnoringCase(from_name, from_pattern)) return false;
  for (int k = 0; k < kUserCount; ++k) {
    std::string user = TrimRight(config.User(k).Get(user_field::kName));
    // An unused user slot would otherwise match a message with an empty recipient.
    if (user.empty()) continue;
    // The pattern tests sit inside the loop, so they need at least one named user: without one,
    // even "*" gives false.
    if (IsAny(to_pattern) || EqualsIgnoringCase(to_name, user) ||
        EqualsIgnoringCase(to_name, to_pattern)) {
      return true;
    }
  }
  return false;
}

bool NamesMatch(const std::string& to_name, const std::string& from_name,
                std::string_view to_pattern, std::string_view from_pattern) {
  bool to_matches = IsAny(to_pattern) || EqualsIgnoringCase(to_name, to_pattern);
  bool from_matches = IsAny(from_pattern) || EqualsIgnoringCase(from_name, from_pattern);
  return to_matches && from_matches;
}

// The patterns are views and own nothing; the caller's strings must last until the scan returns.
struct ScanRequest {
  bool announce;
  std::string_view to_pattern;
  std::string_view from_pattern;
};

// True when the message counts; reports it then.
bool Counts(ManagerContext& context, const std::string& file_name, const MessageFacts& message,
            const ScanRequest& request) {
  const std::string& from_name = message.from_name;
  std::string to_compared = TrimRight(message.to_name);
  bool addressed = AddressedToThisSystem(context, message) || !IsAny(request.to_pattern) ||
                   !IsAny(request.from_pattern);
  bool wanted = ForOurUsers(context.config(), to_compared, from_name, request.to_pattern,
                            request.from_pattern) ||
                (request.announce &&
                 NamesMatch(to_compared, from_name, request.to_pattern, request.from_pattern));
  if (!addressed || !wanted) return false;
  std::string number = file_name.substr(0, file_name.find('.'));
  context.log.WriteStatus(
      log_char::kBrief,
      "Msg #" + number + " from " + TrimRightOf(from_name, " ") + " to " + message.to_name);
  return true;
}

// One listing of the folder; a message unchanged since an earlier scan is not opened.
bool ScanFolder(ManagerContext& context, const std::string& directory, const ScanRequest& request) {
  LocalTime now = context.clock.Now();
  // Read before the folder is listed, in nanoseconds: 5 s and 250 ms become 5,250,000,000. The
  // seconds are widened first because the product does not fit in 32 bits.
  int64_t listed_ns =
      static_cast<int64_t>(ToUnixTime(now)) * 1'000'000'000 + now.millisecond * 1'000'000LL;
  OpenedDirectory folder(directory);
  std::vector<ListedFile> listed = folder.List({"*.MSG"}, attr::kNormal);
  NetmailHeaderCache& cache = context.state.netmail_headers;
  bool mail = false;
  for (const ListedFile& file : listed) {
    MessageRead read = ReadMessageFacts(folder, file, listed_ns, cache);
    // The loop does not stop at the first hit, because Counts reports each message and the cache
    // is to see every file.
    if (read.facts && Counts(context, file.name, *read.facts, request)) mail = true;
    if (read.close_failed) {
      context.log.WriteStatus(log_char::kError, "Unable to close '" + folder.host_path() +
                                                    file.name + "': Access denied");
    }
  }
  // Drops the cached headers of files that are gone, so the cache cannot outgrow the folder.
  KeepOnlyListed(cache, listed);
  return mail;
}

}  // namespace

std::string NetmailDirectory(const ManagerContext& context) {
  return AsDirectory(context.config().Get(cfg::kNetmail));
}

NetmailScan RunNetmailScan(ManagerContext& context, bool announce, std::string_view to_pattern,
                           std::string_view from_pattern) {
  NetmailScan scan;
  if (SemaphoreExists(context.Semaphore1() + manager_semaphore::kNoRescan)) return scan;
  std::optional<int64_t>& remembered = context.state.loop.netmail_stamp;
  if (announce) {
    if (remembered && FileStampNs(RescanSemaphore(context)) <= *remembered) return scan;
    context.log.WriteStatus(log_char::kPlain, "Processing NetMail folder");
  }
  scan.scanned = true;
  const ScanRequest request{announce, to_pattern, from_pattern};
  std::string directory = NetmailDirectory(context);
  if (!directory.empty()) scan.mail = ScanFolder(context, directory, request);
  remembered = FileStampNs(RescanSemaphore(context));
  return scan;
}

bool ScanNetmailFolder(ManagerContext& context, bool announce, std::string_view to_pattern,
                       std::string_view from_pattern) {
  // False has two meanings here: no message counted, or ZPNOSCAN.NOW held the scan back.
  return RunNetmailScan(context, announce, to_pattern, from_pattern).mail;
}

bool ProcessNetmailFolder(ManagerContext& context) {
  NetmailScan scan = RunNetmailScan(context, true, kAny, kAny);
  // Without a scan, scan.mail is merely its default, so the indicator's present state is returned
  // instead.
  return scan.scanned ? scan.mail : context.state.loop.mail_waiting;
}

}  // namespace zpm
