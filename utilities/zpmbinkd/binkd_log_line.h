// What a line of binkd's log says about its sessions. binkd writes
//   "<mark> DD Mon HH:MM:SS [<id>] <text>"
// where the mark is '!' for a fatal line (the process ends with it), '?', '+', '-' or
// a blank, and id is the process (or thread) that wrote it: binkd runs every session
// in a process of its own, so the id names the session.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/fido_address.h"

namespace zpm {

enum class BinkdEventKind {
  kOther,           // nothing a node line shows
  kBinkdStarted,    // "BEGIN, binkd/...": a binkd starts; id is its main process
  kSessionStarted,  // "incoming session with ..." or "outgoing session with ..."
  kCalling,         // "call to ADDRESS": whom the outgoing session will be with
  kRemoteAddress,   // "addr: ADDRESS": an address of the remote that binkd took
  kRemoteSystem,    // "SYS name"
  kRemoteLocation,  // "LOC location"
  kSessionDone,     // "done (...)": the session is over, well or not
  kProcessEnded,    // "rc(ID)=N" of a child, a fatal line or a poll's "quitting"
};

// What a "done" line counts: files and bytes sent and received.
struct SessionTotals {
  uint32_t files_sent = 0;
  uint32_t files_received = 0;
  uint32_t bytes_sent = 0;
  uint32_t bytes_received = 0;
  bool operator==(const SessionTotals&) const = default;
};

struct BinkdEvent {
  BinkdEventKind kind = BinkdEventKind::kOther;
  uint32_t process = 0;  // the bracketed id; for "rc(ID)=N" the child's ID
  bool incoming = false;
  FidoAddress address;
  std::string text;  // SYS and LOC: the remote's words, control characters left out
  bool ok = false;   // done: "OK" rather than "failed"
  SessionTotals totals;
};

// The event of one line (without its line end); no value for a line that is not
// binkd's: no mark and time, no [id].
std::optional<BinkdEvent> ReadBinkdLogLine(std::string_view line);

}  // namespace zpm
