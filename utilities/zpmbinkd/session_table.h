// The sessions binkd runs, as its log tells them, and the node lines they hold. A
// session takes the lowest free line of the range when it starts; when every line is
// busy it waits and takes the first line that comes free. It ends with its "done"
// line, when its process ends, or when the process is found gone.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "utilities/zpmbinkd/binkd_log_line.h"

namespace zpm {

// What a node line shows.
struct LineSession {
  bool busy = false;
  std::optional<FidoAddress> remote;  // once binkd has named it
  uint32_t process = 0;
  bool operator==(const LineSession&) const = default;
};

// A session that has ended on a line, with what its lines told.
struct EndedSession {
  size_t line = 0;
  bool incoming = false;
  std::optional<FidoAddress> remote;
  std::string system;
  std::string location;
  bool ok = false;  // ended with "done (..., OK, ...)"
  SessionTotals totals;
};

class SessionTable {
 public:
  explicit SessionTable(size_t line_count);

  void Apply(const BinkdEvent& event);
  // Ends every session, call and binkd whose process runs() no longer finds.
  void ForgetGone(const std::function<bool(uint32_t process)>& runs);

  const std::vector<LineSession>& lines() const { return lines_; }
  bool AnySession() const { return !sessions_.empty(); }
  // A binkd has begun in the log and not ended there (nor been found gone).
  bool BinkdBegun() const { return !binkds_.empty(); }
  // process began as a binkd (its BEGIN line) and has not ended.
  bool IsBinkd(uint32_t process) const { return binkds_.count(process) > 0; }
  // The sessions that ended on a line since the last call.
  std::vector<EndedSession> TakeEnded();

 private:
  struct Session {
    int line = -1;  // -1: waiting for a free line
    uint64_t order = 0;
    bool incoming = false;
    std::optional<FidoAddress> remote;
    std::string system;
    std::string location;
  };

  void Start(uint32_t process, bool incoming);
  void End(uint32_t process, bool done, bool ok, const SessionTotals& totals);
  void Named(uint32_t process, const FidoAddress& address);
  void Words(uint32_t process, bool system, const std::string& text);
  void Place(uint32_t process, Session& session, int line);
  void HandOver(int line);
  int FreeLine() const;
  void DropOldestWaiting();

  std::vector<LineSession> lines_;
  std::map<uint32_t, Session> sessions_;
  std::map<uint32_t, FidoAddress> calls_;  // "call to" before its session starts
  std::set<uint32_t> binkds_;
  std::vector<EndedSession> ended_;
  uint64_t next_order_ = 0;
};

}  // namespace zpm
