/*
 * Fills the demo's mail histories and callers' log from two fixed tables. SessionRecord turns a
 * row of kSessions and the current time into a history record, and WriteStartingHistories hands
 * these over one at a time, stopping at the first that fails. WriteCallerLog instead collects its
 * records in memory and replaces the whole file in one step, so a second call leaves the same
 * content.
 */
#include "tools/zpmdemo/demo_activity.h"

#include <vector>

#include "manager/bbs/bbs_records.h"
#include "manager/history/history_records.h"
#include "platform/files/dos_file.h"
#include "tools/zpmdemo/history_append.h"

namespace zpm::demo {
namespace {

struct PastSession {
  HistoryKind kind;
  uint16_t node;
  const char* system;
  const char* location;
  // Keep this within 0 to 24: beyond that the sum in SessionRecord can fall below zero, and the
  // cast to uint16_t would make a huge hour of it.
  int hours_ago;
};

constexpr PastSession kSessions[] = {
    {HistoryKind::kInbound, 1, "Cologne Hub", "Cologne", 2},
    {HistoryKind::kOutbound, 1, "Cologne Hub", "Cologne", 2},
    {HistoryKind::kInbound, 100, "Rhine Valley BBS", "Bonn", 1},
    {HistoryKind::kOutbound, 100, "Rhine Valley BBS", "Bonn", 1},
    {HistoryKind::kInbound, 200, "Northern Lights", "Dusseldorf", 1},
};

HistoryRecord SessionRecord(const PastSession& session, const LocalTime& now) {
  namespace f = history_field;
  HistoryRecord record;
  record.Set(f::kYear, static_cast<uint16_t>(now.year));
  record.Set(f::kMonth, static_cast<uint16_t>(now.month));
  record.Set(f::kDay, static_cast<uint16_t>(now.day));
  record.Set(f::kHour, static_cast<uint16_t>((now.hour + 24 - session.hours_ago) % 24));
  record.Set(f::kMinute, static_cast<uint16_t>(now.minute));
  // Zone and net are the same for every row, so the row with node 100 stands for 2:280/100.
  record.Set(f::kZone, uint16_t{2});
  record.Set(f::kNet, uint16_t{280});
  record.Set(f::kNode, session.node);
  record.Set(f::kSystemName, session.system);
  record.Set(f::kLocation, session.location);
  // Has to agree with the task number that WriteStartingHistories passes to AppendHistoryRecord.
  record.Set(f::kTask, uint8_t{1});
  record.Set(f::kSessionSeconds, uint16_t{95});
  record.Set(f::kBytesSent, int32_t{12345});
  return record;
}

struct PastCaller {
  uint8_t line;
  const char* name;
  const char* location;
  int32_t calls;
  const char* login;
  const char* logout;
};

constexpr PastCaller kCallers[] = {
    {1, "Anna Schmidt", "Cologne", 42, "08:12", "08:40"},
    {1, "Ben Miller", "Bonn", 7, "09:03", "09:15"},
    {1, "Carla Rossi", "Aachen", 118, "10:20", "10:51"},
};

}  // namespace

bool WriteStartingHistories(const std::string& mailer_directory, const LocalTime& now) {
  for (const PastSession& session : kSessions) {
    if (!AppendHistoryRecord(mailer_directory, session.kind, 1, SessionRecord(session, now))) {
      return false;
    }
  }
  return true;
}

bool WriteCallerLog(const std::string& bbs_directory) {
  namespace f = ra_lastcall_field;
  // The records lie end to end in table order, with no header before them.
  std::vector<uint8_t> data;
  for (const PastCaller& caller : kCallers) {
    FieldRecord record(kRaLastCallRecordSize);
    record.Set(f::kLine, caller.line);
    record.Set(f::kUserName, caller.name);
    record.Set(f::kLocation, caller.location);
    record.Set(f::kCalls, caller.calls);
    record.Set(f::kLogin, caller.login);
    record.Set(f::kLogout, caller.logout);
    data.insert(data.end(), record.raw().begin(), record.raw().end());
  }
  return ReplaceFileAtomically(bbs_directory + std::string(kRaLastCallFileName), data);
}

}  // namespace zpm::demo
