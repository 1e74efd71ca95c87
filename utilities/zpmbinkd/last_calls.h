// The last-call files of zpmbinkd's lines, kept as a mailer task keeps its own: each
// session binkd ends on a line is counted in that line's file (today's calls, files,
// bytes, completed and failed sessions), and one with a known remote becomes its
// last inbound or outbound call. zpmgr's "From:" and "To:" lines and its Alt-R window
// read them. Node 1's file is LASTCALL.ZP, node n's LASTCALL.nnn, in the mailer
// directory. A file is written at most once every 2 seconds (the monitor's pass):
// what ends meanwhile waits for Flush, so a busy binkd costs one write a line and
// pass rather than one a session.
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/process/clock.h"
#include "utilities/zpmbinkd/line_names.h"
#include "utilities/zpmbinkd/session_table.h"

namespace zpm {

class LastCalls {
 public:
  // mailer_directory ends in a separator; empty: no files are kept.
  LastCalls(std::string mailer_directory, const std::vector<LineNames>& lines, const Clock& clock)
      : mailer_directory_(std::move(mailer_directory)), lines_(lines), clock_(clock) {}

  // Counts the session at once when its line's file was not written within the last
  // 2 seconds, else with the next Flush.
  void Count(const EndedSession& session);
  // Writes what waits.
  void Flush();

 private:
  void Write(size_t line);

  std::string mailer_directory_;
  const std::vector<LineNames>& lines_;
  const Clock& clock_;
  std::map<size_t, std::vector<EndedSession>> waiting_;  // by line
  std::map<size_t, std::time_t> written_;                // by line: when, in seconds
};

}  // namespace zpm
