/*
 * Turns one binkd log line into a BinkdEvent. ReadBinkdLogLine checks fixed columns, reads the
 * process id in the brackets and passes the rest to ReadText, which knows a message by its opening
 * words and has helpers fill in the details. A line whose prefix fits yields an event even when
 * its text is not recognised; the kind then keeps its default.
 */
#include "utilities/zpmbinkd/binkd_log_line.h"

#include <charconv>

#include "foundation/peers/strict_address.h"

namespace zpm {
namespace {

// "<mark> DD Mon HH:MM:SS [": the id starts after it.
constexpr size_t kIdStart = 19;

// Moves at past the digits only on success. A sign, a leading space or a number too large for the
// type gives no value.
template <typename Number>
std::optional<Number> ReadUnsigned(std::string_view text, size_t& at) {
  Number value = 0;
  auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  at = static_cast<size_t>(end - text.data());
  return value;
}

// On a mismatch at stays put; on a match it moves just past the expected text, so it never runs
// beyond the end.
bool Skip(std::string_view text, size_t& at, std::string_view expected) {
  if (text.substr(at, expected.size()) != expected) return false;
  at += expected.size();
  return true;
}

// The remote's words as a node line may show them: no control characters.
std::string Printable(std::string_view text) {
  std::string printable;
  for (char c : text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would be dropped.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) printable += c;
  }
  return printable;
}

// "done (from 2:280/1@fidonet, OK, S/R: 0/1 (0/6 bytes))".
void ReadDone(std::string_view text, BinkdEvent& event) {
  event.kind = BinkdEventKind::kSessionDone;
  event.ok = text.find(", OK, S/R: ") != std::string_view::npos;
  // Searched from the end, so that the totals are taken from the last such mark; the 7 added below
  // is its length.
  size_t at = text.rfind(", S/R: ");
  if (at == std::string_view::npos) return;
  at += 7;
  SessionTotals& t = event.totals;
  auto sent = ReadUnsigned<uint32_t>(text, at);
  auto received = Skip(text, at, "/") ? ReadUnsigned<uint32_t>(text, at) : std::nullopt;
  auto bytes_sent = Skip(text, at, " (") ? ReadUnsigned<uint32_t>(text, at) : std::nullopt;
  auto bytes_received = Skip(text, at, "/") ? ReadUnsigned<uint32_t>(text, at) : std::nullopt;
  // The totals are set all together or not at all; kind and ok stay set either way.
  if (!sent || !received || !bytes_sent || !bytes_received) return;
  t = {*sent, *received, *bytes_sent, *bytes_received};
}

bool ReadAddress(std::string_view text, BinkdEvent& event, BinkdEventKind kind) {
  std::optional<FidoAddress> address = ParseStrictAddress(text);
  if (!address) return false;
  event.kind = kind;
  event.address = *address;
  return true;
}

// "rc(8217)=0": the child 8217 has ended.
void ReadChildEnd(std::string_view text, BinkdEvent& event) {
  // Starts after "rc(". The event then carries the child's id in place of the id of the process
  // that logged the line.
  size_t at = 3;
  std::optional<uint32_t> child = ReadUnsigned<uint32_t>(text, at);
  if (!child || !Skip(text, at, ")=")) return;
  event.kind = BinkdEventKind::kProcessEnded;
  event.process = *child;
}

// The openings exclude one another, so at most one of these tests applies to a line and their
// order does not matter.
void ReadText(std::string_view text, BinkdEvent& event) {
  using K = BinkdEventKind;
  if (text.starts_with("BEGIN, binkd/")) event.kind = K::kBinkdStarted;
  bool in = text.starts_with("incoming session with ");
  if (in || text.starts_with("outgoing session with ")) {
    event.kind = K::kSessionStarted;
    event.incoming = in;
  }
  if (text.starts_with("call to ")) ReadAddress(text.substr(8), event, K::kCalling);
  // "addr: 2:280/1@fidonet (n/a or busy)" and the like were not taken.
  if (text.starts_with("addr: ") && text.find(' ', 6) == std::string_view::npos) {
    ReadAddress(text.substr(6), event, K::kRemoteAddress);
  }
  if (text.starts_with("SYS ") || text.starts_with("LOC ")) {
    event.kind = text[0] == 'S' ? K::kRemoteSystem : K::kRemoteLocation;
    event.text = Printable(text.substr(4));
  }
  if (text.starts_with("done (")) ReadDone(text, event);
  if (text.starts_with("rc(")) ReadChildEnd(text, event);
  if (text == "the queue is empty, quitting...") event.kind = K::kProcessEnded;
}

}  // namespace

std::optional<BinkdEvent> ReadBinkdLogLine(std::string_view line) {
  // The length is tested first, which keeps the indexes up to 18 within the line.
  if (line.size() <= kIdStart || line[1] != ' ' || line[17] != ' ' || line[18] != '[') {
    return std::nullopt;
  }
  size_t at = kIdStart;
  std::optional<uint32_t> id = ReadUnsigned<uint32_t>(line, at);
  if (!id || !Skip(line, at, "] ")) return std::nullopt;
  BinkdEvent event;
  event.process = *id;
  ReadText(line.substr(at), event);
  // binkd ends a process with every line it logs at level 0.
  if (line[0] == '!') {
    // Starting afresh drops whatever ReadText found, so only the end and the process id are
    // reported.
    event = BinkdEvent();
    event.kind = BinkdEventKind::kProcessEnded;
    event.process = *id;
  }
  return event;
}

}  // namespace zpm
