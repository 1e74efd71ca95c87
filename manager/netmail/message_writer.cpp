/*
 * Writes file requests and forced polls, either as messages in the netmail folder or, when an
 * outbound is set, through SendThroughOutbound. On the netmail way WriteMessage joins the header
 * from HeaderOf with the kludge text from MessageText, creates the file under the next free number
 * and raises the rescan semaphore. The header carries net and node numbers, while zones and points
 * travel in the kludge lines, so both parts must be built from the same destination. MessageText
 * also moves on the MSGID serial kept in the loop state.
 */
#include "manager/netmail/message_writer.h"

#include <algorithm>
#include <cstdio>

#include "foundation/config/config_record.h"
#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "foundation/text/number_texts.h"
#include "foundation/text/time_texts.h"
#include "manager/netmail/bso_outbound.h"
#include "manager/netmail/netmail_folder.h"
#include "manager/netmail/stored_message.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

// Works on its own copy, so clearing the point does not touch the caller's address.
std::string NodeAddressText(FidoAddress address) {
  address.point = 0;
  return AddressText(address);
}

// Numbers taken by somebody else between the directory scan and the create are
// skipped; this many in a row means something else is wrong.
constexpr int kNumberAttempts = 100;

constexpr uint16_t kPollAttributes = msg_attribute::kPrivate | msg_attribute::kCrash |
                                     msg_attribute::kKillSent | msg_attribute::kLocal;
// The request bit makes the mailer read the subject as file names instead of a title.
constexpr uint16_t kRequestAttributes = kPollAttributes | msg_attribute::kFileRequest;

// Limits a part to what an address field holds; without the range check 65536 would be cut to 0 by
// the cast.
std::optional<uint16_t> ReadWord(std::string_view text) {
  std::optional<int64_t> value = ReadNumber(text);
  if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
  return static_cast<uint16_t>(*value);
}

const FidoAddress& MainAddress(const ManagerContext& context) { return context.state.akas[0]; }

// Holds views, so the name and subject must live until WriteMessage returns; for a file request
// the subject is the file specification itself.
struct OutgoingMessage {
  FidoAddress destination;
  std::string_view to_name;
  std::string_view subject;
  uint16_t attribute;
};

MessageHeader HeaderOf(ManagerContext& context, const OutgoingMessage& message) {
  const FidoAddress& origin = MainAddress(context);
  MessageHeader header;
  header.Set(msg_field::kFromUserName, kManagerSenderName);
  header.Set(msg_field::kToUserName, message.to_name.empty() ? kUnknownSysop : message.to_name);
  header.Set(msg_field::kSubject, message.subject);
  header.Set(msg_field::kDateTime, MessageDateText(context.clock.Now()));
  header.Set(msg_field::kDestNode, message.destination.node);
  header.Set(msg_field::kDestNet, message.destination.net);
  header.Set(msg_field::kOrigNode, origin.node);
  header.Set(msg_field::kOrigNet, origin.net);
  header.Set(msg_field::kAttribute, message.attribute);
  return header;
}

// Every other error is reported as denied access, including running out of attempts because the
// numbers were taken.
std::string CreateFailure(int error) {
  return error == dos_error::kPathNotFound ? "Path not found" : "Access denied";
}

// Writes the message under the next free number and asks the mailer tasks to
// rescan.
bool WriteMessage(ManagerContext& context, const OutgoingMessage& message) {
  std::string directory = NetmailDirectory(context);
  std::string text = MessageText(context, message.destination);
  std::vector<uint8_t> bytes = MessageBytes(HeaderOf(context, message), text);
  int64_t number = NextMessageNumber(directory);
  int error = 0;
  std::string name;
  for (int attempt = 0; attempt < kNumberAttempts; ++attempt, ++number) {
    name = directory + std::to_string(number) + ".msg";
    // A taken number alone is worth another try: when 7.msg has appeared since the scan, 8.msg is
    // next. After the loop error decides between success and failure, so it must be 0 once the
    // file is made.
    if (CreateFileAtomically(name, bytes, &error)) break;
    if (error != dos_error::kFileExists) break;
  }
  if (error != 0) {
    context.log.WriteStatus(log_char::kError,
                            "Unable to create '" + HostPath(name) + "': " + CreateFailure(error));
    return false;
  }
  CreateSemaphore(context.log, context.Semaphore1() + manager_semaphore::kRescan);
  return true;
}

}  // namespace

// The parts are cut off the front in the order zone, net, node and point, and the loop that runs
// once gives break a place to go. With main address 2:280/1, "30.5" becomes 2:280/30.5 and
// "5020/7" becomes 2:5020/7. Text without a readable first part leaves zone 0, which the poll
// callers take as no address.
FidoAddress ParseNodeAddress(std::string_view text, const FidoAddress& main_address) {
  FidoAddress address;
  bool zone_given = false;
  bool net_given = false;
  bool node_given = false;
  auto take = [](std::string_view part, uint16_t& field) {
    std::optional<uint16_t> value = ReadWord(part);
    if (value) field = *value;
    return value.has_value();
  };
  do {
    size_t colon = text.find(':');
    if (colon != std::string_view::npos) {
      if (!take(text.substr(0, colon), address.zone)) break;
      zone_given = true;
      text.remove_prefix(colon + 1);
    }
    size_t slash = text.find('/');
    if (slash != std::string_view::npos) {
      if (!take(text.substr(0, slash), address.net)) break;
      net_given = true;
      text.remove_prefix(slash + 1);
    }
    size_t dot = text.find('.');
    if (!take(text.substr(0, dot), address.node)) break;
    node_given = true;
    // An unreadable point does not spoil the address: "280/30.x" is still node 30, with point 0.
    if (dot != std::string_view::npos) take(text.substr(dot + 1), address.point);
  } while (false);
  if (!zone_given && (net_given || node_given)) address.zone = main_address.zone;
  // The main net is filled in even beside a zone that was typed: "3:30" becomes 3:280/30 when the
  // main net is 280.
  if (!net_given && node_given) address.net = main_address.net;
  return address;
}

int64_t NextMessageNumber(std::string_view netmail_directory) {
  int64_t highest = 0;
  std::string spec = std::string(netmail_directory) + "*.MSG";
  for (const FoundFile& found : FindFiles(spec, attr::kNormal)) {
    std::string_view base = std::string_view(found.name).substr(0, found.name.find('.'));
    // The digits are checked first so that a sign or other text which a number reader might accept
    // does not count as a message number.
    bool digits = !base.empty() && std::all_of(base.begin(), base.end(),
                                               [](char c) { return c >= '0' && c <= '9'; });
    std::optional<int64_t> number = digits ? ReadNumber(base) : std::nullopt;
    // The largest value is passed over because adding one to it below would overflow. Files 1, 5
    // and 12 give 13.
    if (number && *number < INT64_MAX) highest = std::max(highest, *number);
  }
  // 1.msg is the high-water mark of the tossers that share the folder: never a message.
  return std::max<int64_t>(highest + 1, kFirstMessageNumber);
}

std::string MessageText(ManagerContext& context, const FidoAddress& destination) {
  const FidoAddress& origin = MainAddress(context);
  uint32_t& last_serial = context.state.loop.last_msgid_serial;
  uint32_t serial = static_cast<uint32_t>(NowPacked(context.clock));
  // The serial keeps rising even when the clock is set back: after 1000, a clock value of 1000 or
  // 990 gives 1001. Zero means that no serial was used yet.
  if (last_serial != 0 && serial <= last_serial) serial = last_serial + 1;
  last_serial = serial;
  char serial_text[9];
  std::snprintf(serial_text, sizeof serial_text, "%08x", static_cast<unsigned>(serial));

  // INTL names nodes (zone:net/node); the points go into FMPT and TOPT.
  std::string text =
      "\x01INTL " + NodeAddressText(destination) + " " + NodeAddressText(origin) + "\r";
  text += "\x01MSGID: " + AddressText(origin) + " " + serial_text + "\r";
  // The literal is split after \x01 because F is a hexadecimal digit and would otherwise be read
  // as part of the escape.
  if (origin.point != 0)
    text +=
        "\x01"
        "FMPT " +
        std::to_string(origin.point) + "\r";
  if (destination.point != 0) text += "\x01TOPT " + std::to_string(destination.point) + "\r";
  text += "\x01PID: " + std::string(kManagerProductId) + "\r";
  // Split for the same reason as FMPT.
  text +=
      "\x01"
      "FLAGS LOC DIR IMM K/S CRA";
  if (context.config().Get(cfg::kMailerVersion) > 1) text += " FPU";
  // The text is zero-terminated, as stored messages are and tossers write them.
  text += std::string("\r\0", 2);
  return text;
}

// Through the outbound the request succeeds or fails as a whole, and one queued for a busy node
// counts as written. Through netmail the count may fall short: if the third of three messages
// fails, it is 2.
size_t WriteFileRequestTo(ManagerContext& context, const NodeRecord& node,
                          const std::vector<std::string>& file_specs) {
  if (!OutboundDirectory().empty()) {
    // One request: its names go to the .req file together, under one .bsy flag.
    std::string lines;
    for (const std::string& spec : file_specs) lines += RequestLines(spec);
    return SendThroughOutbound(context, node.address, lines) ? file_specs.size() : 0;
  }
  size_t written = 0;
  for (const std::string& spec : file_specs) {
    if (!WriteMessage(context, {node.address, node.sysop, spec, kRequestAttributes})) break;
    ++written;
  }
  return written;
}

bool WritePollMessageTo(ManagerContext& context, const FidoAddress& address,
                        std::string_view to_name) {
  // A flow file has no addressee, so to_name plays no part on this way.
  if (!OutboundDirectory().empty()) return SendThroughOutbound(context, address, {});
  return WriteMessage(context, {address, to_name, kPollSubject, kPollAttributes});
}

}  // namespace zpm
