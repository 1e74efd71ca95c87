// The one reporting path: status lines in the log window and the log file.
//
// Every line carries a log character that classifies it; the ten Log options bits
// decide which classes reach the log file, which is UTF-8 text (the screen shows the
// same characters in code page 437). The file stays open (deny-write) from
// startup to exit, except around child programs and the sleep wait, when it is
// closed so that others may write to it; on reopening, a separator line marks the
// place when somebody else did.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/files/dos_file.h"
#include "platform/process/clock.h"

namespace zpm {

namespace log_char {
inline constexpr char kFatal = '!';         // bit 0
inline constexpr char kError = '?';         // bit 1
inline constexpr char kAccounting = '$';    // bit 2
inline constexpr char kReceivedFile = '*';  // bit 3
inline constexpr char kBrief = '+';         // bit 4
inline constexpr char kTrivial = '-';       // bit 5
inline constexpr char kSemaphore = ':';     // bit 6
inline constexpr char kTransfer = '%';      // bit 7
inline constexpr char kPassword = '#';      // bit 8
inline constexpr char kSession = '~';       // bit 9
inline constexpr char kPlain = ' ';         // never filtered
inline constexpr char kDebug = '\xFE';      // never filtered
}  // namespace log_char

// Log options bit 10: every filtered character passes.
inline constexpr int kLogAllBit = 10;

// True when a line with this log character passes the Log options.
bool LogOptionsAdmit(uint16_t log_options, char log_char);

// The status/log window of the screen, drawn by the screen code.
class LogWindow {
 public:
  virtual ~LogWindow() = default;
  // Scrolls the window up by one line and shows line in the last visible slot, cut
  // to the window's width; wakes a blanked screen and restarts the blanking timer as
  // the configuration asks.
  virtual void AddLine(std::string_view line) = 0;
  // Writes text on the next plain screen line, for failures of the log itself.
  virtual void ShowMessage(std::string_view text) = 0;
};

class Log {
 public:
  Log(const Clock& clock, LogWindow& window) : clock_(clock), window_(window) {}
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // The Log file (already expanded; empty: no log file) and the Log options word.
  void Configure(std::string log_file, uint16_t log_options);
  // The DEBUG and SDEBUG switches.
  void SetDebug(bool debug, bool sdebug);

  bool debug() const { return debug_; }
  bool sdebug() const { return sdebug_; }
  const Clock& clock() const { return clock_; }
  const std::string& file_name() const { return file_name_; }
  uint16_t log_options() const { return log_options_; }
  bool is_open() const { return file_.is_open(); }

  // Shows "<c> HH:MM <text>" in the log window and writes the line to the log file.
  // Texts often carry names from other systems: control characters in them are shown
  // as escapes (VisibleText), in the window and in the file, so none forges a line.
  void WriteStatus(char log_char, std::string_view text);
  // Appends "<c> HH:MM.SS  <text>" to the log file when the Log options let c through.
  // $[NAME] macros in text are expanded first; the line is written as UTF-8
  // (Cp437ToUtf8Text). A write that fails on the open file
  // closes it and throws RunTimeError (101).
  void WriteLog(char log_char, std::string_view text);
  // WriteLog for a condition that recurs on every pass (a name held by a link): only its
  // first report of the run reaches the file, so weeks of service do not fill the log.
  void WriteLogOnce(char log_char, std::string_view text);
  // "[Debug] " + text, to the log file only, when DEBUG is on.
  void Debug(std::string_view text);
  // "[sDebug] " + text, to the log file only, when SDEBUG is on.
  void SDebug(std::string_view text);

  // Opens the log file for appending and, when asked, writes the separator line with
  // the date, program_name and the version. Nothing to do without a log file. False
  // when the file can be neither opened nor created: the message has been shown and
  // the program must end with errorlevel 1.
  bool OpenLog(std::string_view program_name, bool write_separator);
  // Closes the log before a child program, the DOS shell or the sleep wait, noting
  // its size.
  void CloseLog();
  // Opens it again afterwards, with the separator only when the size changed in the
  // meantime. Same result as OpenLog.
  bool ReopenLog();

 private:
  std::string FileLine(char log_char, std::string_view text, const LocalTime& now) const;
  void WriteLine(char log_char, std::string_view text, const LocalTime& now);
  void WriteBytes(std::string_view bytes);
  void AppendWhileClosed(std::string_view bytes);

  const Clock& clock_;
  LogWindow& window_;
  std::string file_name_;
  uint16_t log_options_ = 0;
  bool debug_ = false;
  bool sdebug_ = false;
  DosFile file_;
  std::string program_name_;
  // The size noted by CloseLog; no value while the log is not closed around a child.
  std::optional<int64_t> size_when_closed_;
  std::set<std::string, std::less<>> reported_once_;
};

}  // namespace zpm
