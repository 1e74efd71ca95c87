#include "manager/netmail/netmail_folder.h"

#include <algorithm>

#include "foundation/config_record.h"
#include "foundation/semaphores.h"
#include "foundation/text_trim.h"
#include "manager/bbs/online_message_blocks.h"
#include "manager/netmail/stored_message.h"
#include "platform/dos_find.h"
#include "platform/dos_path.h"

namespace zpm {
namespace {

// Enough text for the kludge lines at the start of a message.
constexpr size_t kKludgeTextBytes = 1024;

constexpr std::string_view kAny = "*";

bool IsAny(std::string_view pattern) { return pattern == kAny; }

std::string RescanSemaphore(const ManagerContext& context) {
  return context.Semaphore1() + "ZPRESCAN.NOW";
}

// A point's message names the point in a TOPT line; the node does not keep it.
bool AddressedToPoint(std::string_view text) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\r\x1A", start);
    if (end == std::string_view::npos) end = text.size();
    std::string line = UpperAscii(Trim(text.substr(start, end - start)));
    if (line.find("\x01TOPT ") != std::string::npos &&
        line.find("\x01TOPT 0") == std::string::npos) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

// Destination net and node each match some address of this system (not necessarily
// the same one), and the message has not been received yet.
bool AddressedToThisSystem(const ManagerContext& context, const MessageHeader& header,
                           DosFile& file) {
  const auto& akas = context.state.akas;
  auto in_use = [](const FidoAddress& a) { return a.zone != 0; };
  uint16_t net = header.Get(msg_field::kDestNet);
  uint16_t node = header.Get(msg_field::kDestNode);
  bool net_known = std::any_of(akas.begin(), akas.end(),
                               [&](const FidoAddress& a) { return in_use(a) && a.net == net; });
  bool node_known = std::any_of(akas.begin(), akas.end(),
                                [&](const FidoAddress& a) { return in_use(a) && a.node == node; });
  if (!net_known || !node_known) return false;
  if (header.Get(msg_field::kAttribute) & msg_attribute::kReceived) return false;
  return !AddressedToPoint(ReadMessageText(file, kKludgeTextBytes));
}

// The message is for one of the system users, or for the recipient a rule names. A
// sender that the rule names must match as well.
bool ForOurUsers(const ConfigRecord& config, const std::string& to_name,
                 const std::string& from_name, std::string_view to_pattern,
                 std::string_view from_pattern) {
  if (!IsAny(from_pattern) && !EqualsIgnoringCase(from_name, from_pattern)) return false;
  for (int k = 0; k < kUserCount; ++k) {
    std::string user = TrimRight(config.User(k).Get(user_field::kName));
    if (user.empty()) continue;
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

struct ScanRequest {
  bool announce;
  std::string_view to_pattern;
  std::string_view from_pattern;
};

// True when the message counts; reports it then.
bool CheckMessage(ManagerContext& context, const FoundFile& found, const ScanRequest& request) {
  std::string dos_name = NetmailDirectory(context) + found.name;
  DosFile file = DosFile::Open(dos_name, Access::kRead, Share::kDenyWrite);
  if (!file.is_open()) return false;
  bool counts = false;
  if (std::optional<MessageHeader> header = ReadMessageHeader(file)) {
    std::string to_name = header->Get(msg_field::kToUserName);
    std::string from_name = header->Get(msg_field::kFromUserName);
    std::string to_compared = TrimRight(to_name);
    bool addressed = AddressedToThisSystem(context, *header, file) || !IsAny(request.to_pattern) ||
                     !IsAny(request.from_pattern);
    bool wanted = ForOurUsers(context.config(), to_compared, from_name, request.to_pattern,
                              request.from_pattern) ||
                  (request.announce &&
                   NamesMatch(to_compared, from_name, request.to_pattern, request.from_pattern));
    counts = addressed && wanted;
    if (counts) {
      std::string number = found.name.substr(0, found.name.find('.'));
      context.log.WriteStatus(log_char::kBrief,
                              "Msg #" + number + " from " +
                                  StripControlCharacters(TrimRightOf(from_name, " ")) + " to " +
                                  StripControlCharacters(to_name));
    }
  }
  if (!file.Close()) {
    context.log.WriteStatus(log_char::kError,
                            "Unable to close '" + HostPath(dos_name) + "': Access denied");
  }
  return counts;
}

}  // namespace

std::string NetmailDirectory(const ManagerContext& context) {
  return AsDirectory(context.config().Get(cfg::kNetmail));
}

NetmailScan RunNetmailScan(ManagerContext& context, bool announce, std::string_view to_pattern,
                           std::string_view from_pattern) {
  NetmailScan scan;
  if (SemaphoreExists(context.Semaphore1() + "ZPNOSCAN.NOW")) return scan;
  std::optional<int64_t>& remembered = context.state.loop.netmail_stamp;
  if (announce) {
    if (remembered && FileStampNs(RescanSemaphore(context)) <= *remembered) return scan;
    context.log.WriteStatus(log_char::kPlain, "Processing NetMail folder");
  }
  scan.scanned = true;
  const ScanRequest request{announce, to_pattern, from_pattern};
  std::string directory = NetmailDirectory(context);
  if (!directory.empty()) {
    for (const FoundFile& found : FindFiles(directory + "*.MSG", attr::kNormal)) {
      if (CheckMessage(context, found, request)) scan.mail = true;
    }
  }
  remembered = FileStampNs(RescanSemaphore(context));
  return scan;
}

bool ScanNetmailFolder(ManagerContext& context, bool announce, std::string_view to_pattern,
                       std::string_view from_pattern) {
  return RunNetmailScan(context, announce, to_pattern, from_pattern).mail;
}

bool ProcessNetmailFolder(ManagerContext& context) {
  NetmailScan scan = RunNetmailScan(context, true, kAny, kAny);
  return scan.scanned ? scan.mail : context.state.loop.mail_waiting;
}

}  // namespace zpm
