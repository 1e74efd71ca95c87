/*
 * Turns a run-time error into its traces: a log entry, an optional signal and the report file, in
 * that order, and then the message handed back to the caller. A log that fails with a standard
 * exception does not keep the later steps from running.
 */
#include "manager/run/run_time_report.h"

#include <cstdio>

#include "manager/run/error_report.h"
#include "platform/files/dos_file.h"
#include "platform/terminal/cp437.h"

namespace zpm {

std::string RunTimeErrorMessage(int code, const std::string& address) {
  char text[64];
  // The code is padded to three digits, so 5 shows as 005. The whole message is cut at 63
  // characters, which a long address can reach.
  std::snprintf(text, sizeof text, "! Run-time error %03d at %s", code, address.c_str());
  return text;
}

std::string ReportRunTimeError(ManagerContext& context, int code, const std::string& address,
                               const std::vector<std::string>& log_window_lines) {
  try {
    context.log.WriteLog(log_char::kFatal,
                         "Run-time error " + std::to_string(code) + " at " + address);
  } catch (const std::exception&) {
    // The log itself failed; the report file still says what happened.
  }
  if (context.config().Get(cfg::kFatalError)) context.signals.Play(Signal::kFatalError);
  std::string text;
  for (const std::string& line :
       RunTimeErrorReport(context.clock.Now(), code, address, log_window_lines)) {
    text += line + "\r\n";
  }
  // Converted once the text is complete, as the report lines are CP437 and the file is to be
  // UTF-8.
  text = Cp437ToUtf8Text(text);  // read on the host, like the log
  ReplaceFileAtomically(context.state.dirs.manager + "ZPMGR.ERR",
                        std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  return RunTimeErrorMessage(code, address);
}

}  // namespace zpm
