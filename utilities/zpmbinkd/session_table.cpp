/*
 * Turns log events into sessions keyed by process number and keeps lines_ in step with them. Apply
 * starts, names and ends sessions; End is the one way off a line: it records the result in ended_,
 * clears the line and hands it to a waiting session. A session's line index and the busy entry in
 * lines_ point at each other, so both have to change together, as they do in Place and End.
 */
#include "utilities/zpmbinkd/session_table.h"

#include <utility>

namespace zpm {
namespace {

// A log that starts sessions and never ends them (or names thousands of binkds)
// must not grow the table without bound.
constexpr size_t kMaxSessions = 1024;
constexpr size_t kMaxCalls = 1024;
constexpr size_t kMaxBinkds = 64;

}  // namespace

SessionTable::SessionTable(size_t line_count) : lines_(line_count) {}

void SessionTable::Apply(const BinkdEvent& event) {
  using K = BinkdEventKind;
  uint32_t id = event.process;
  switch (event.kind) {
    case K::kBinkdStarted:
      End(id, false, false, {});
      // The set is ordered by process number, so at 64 entries the lowest number makes room,
      // whatever its age.
      if (binkds_.size() >= kMaxBinkds) binkds_.erase(binkds_.begin());
      binkds_.insert(id);
      break;
    case K::kCalling:
      // Losing the calls costs only the early address: such a session starts without a remote and
      // Named fills it in later.
      if (calls_.size() >= kMaxCalls) calls_.clear();
      calls_[id] = event.address;
      break;
    case K::kSessionStarted: Start(id, event.incoming); break;
    case K::kRemoteAddress: Named(id, event.address); break;
    case K::kRemoteSystem:
    case K::kRemoteLocation: {
      auto found = sessions_.find(id);
      if (found == sessions_.end()) break;
      std::string& field =
          event.kind == K::kRemoteSystem ? found->second.system : found->second.location;
      if (field.empty()) field = event.text;
      break;
    }
    case K::kSessionDone: End(id, true, event.ok, event.totals); break;
    case K::kProcessEnded:
      End(id, false, false, {});
      calls_.erase(id);
      binkds_.erase(id);
      break;
    case K::kOther: break;
  }
}

void SessionTable::ForgetGone(const std::function<bool(uint32_t)>& runs) {
  // The numbers are collected first because End erases from sessions_, which would break the loop
  // over it. End may also hand a line to a session that is itself gone: if 10 holds the only line
  // and 20 waits, ending 10 places 20, and ending 20 then frees the line again.
  std::vector<uint32_t> gone;
  for (const auto& [id, session] : sessions_) {
    if (!runs(id)) gone.push_back(id);
  }
  for (uint32_t id : gone) End(id, false, false, {});
  std::erase_if(calls_, [&](const auto& call) { return !runs(call.first); });
  std::erase_if(binkds_, [&](uint32_t id) { return !runs(id); });
}

std::vector<EndedSession> SessionTable::TakeEnded() { return std::exchange(ended_, {}); }

// A session that starts on a process that has one still running is a new one: the
// old one ended unseen.
void SessionTable::Start(uint32_t process, bool incoming) {
  End(process, false, false, {});
  if (sessions_.size() >= kMaxSessions) DropOldestWaiting();
  Session session;
  session.order = next_order_++;
  session.incoming = incoming;
  auto call = calls_.find(process);
  // Only an outgoing session takes the address of the call; the entry is dropped either way, so it
  // cannot reach a later session of the same process.
  if (call != calls_.end() && !incoming) session.remote = call->second;
  calls_.erase(process);
  // Place has to get the entry in the map, not the local copy, since it writes the line number
  // into it.
  Session& placed = sessions_[process] = session;
  Place(process, placed, FreeLine());
}

// The first SYS (system) or LOC line of a session counts.
void SessionTable::Words(uint32_t process, bool system, const std::string& text) {
  auto found = sessions_.find(process);
  if (found == sessions_.end()) return;
  std::string& field = system ? found->second.system : found->second.location;
  if (field.empty()) field = text;
}

void SessionTable::Named(uint32_t process, const FidoAddress& address) {
  auto found = sessions_.find(process);
  // The first address stays, also one that came from the call.
  if (found == sessions_.end() || found->second.remote) return;
  found->second.remote = address;
  if (found->second.line >= 0) lines_[static_cast<size_t>(found->second.line)].remote = address;
}

void SessionTable::Place(uint32_t process, Session& session, int line) {
  session.line = line;
  if (line >= 0) lines_[static_cast<size_t>(line)] = {true, session.remote, process};
}

void SessionTable::End(uint32_t process, bool done, bool ok, const SessionTotals& totals) {
  auto found = sessions_.find(process);
  if (found == sessions_.end()) return;
  Session session = std::move(found->second);
  sessions_.erase(found);
  // A session that never got a line leaves no record in ended_ and has no line to pass on.
  if (session.line < 0) return;
  ended_.push_back({static_cast<size_t>(session.line), session.incoming, session.remote,
                    session.system, session.location, done && ok, done ? totals : SessionTotals{}});
  // The line is cleared before it is handed over, because HandOver may fill it at once.
  lines_[static_cast<size_t>(session.line)] = {};
  HandOver(session.line);
}

// The line goes to the session that has waited longest for one.
void SessionTable::HandOver(int line) {
  Session* next = nullptr;
  uint32_t next_process = 0;
  for (auto& [id, waiting] : sessions_) {
    if (waiting.line < 0 && (!next || waiting.order < next->order)) {
      next = &waiting;
      next_process = id;
    }
  }
  if (next) Place(next_process, *next, line);
}

int SessionTable::FreeLine() const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    if (!lines_[i].busy) return static_cast<int>(i);
  }
  return -1;
}

// Sessions that hold a line are never dropped, so with none waiting the table may pass its limit.
void SessionTable::DropOldestWaiting() {
  auto oldest = sessions_.end();
  for (auto it = sessions_.begin(); it != sessions_.end(); ++it) {
    if (it->second.line < 0 &&
        (oldest == sessions_.end() || it->second.order < oldest->second.order))
      oldest = it;
  }
  if (oldest != sessions_.end()) sessions_.erase(oldest);
}

}  // namespace zpm
