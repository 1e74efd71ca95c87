#include "foundation/run/log.h"

#include "foundation/run/semaphores.h"
#include "foundation/run/version.h"
#include "foundation/text/macros.h"
#include "foundation/text/number_texts.h"
#include "foundation/text/time_texts.h"
#include "foundation/text/visible_text.h"
#include "platform/process/run_time_error.h"
#include "platform/terminal/cp437.h"

namespace zpm {
namespace {

// The filtered characters, in the order of their Log options bits.
constexpr std::string_view kFilteredChars = "!?$*+-:%#~";
constexpr int kDiskWriteError = 101;

std::string TwoDigits(int value) { return PadLeft(value, 2, '0'); }

// An existing file, tried up to 20 times in a row while somebody else holds it.
DosFile OpenExisting(const std::string& name) {
  return OpenWithRetries(name, Access::kWrite, Share::kDenyWrite, WhenNotFound::kStop);
}

// The log file opened for appending: an existing file first, else a new one. An
// existing file is never truncated, so a log held by somebody else loses nothing.
DosFile OpenForAppend(const std::string& name) {
  DosFile file = OpenExisting(name);
  if (!file.is_open()) file = DosFile::OpenOrCreate(name, Share::kDenyWrite);
  if (file.is_open() && !file.SeekToEnd()) file.Close();
  return file;
}

}  // namespace

bool LogOptionsAdmit(uint16_t log_options, char log_char) {
  size_t bit = kFilteredChars.find(log_char);
  if (bit == std::string_view::npos) return true;
  return ((log_options >> kLogAllBit) & 1) || ((log_options >> bit) & 1);
}

void Log::Configure(std::string log_file, uint16_t log_options) {
  file_name_ = std::move(log_file);
  log_options_ = log_options;
}

void Log::SetDebug(bool debug, bool sdebug) {
  debug_ = debug;
  sdebug_ = sdebug;
}

void Log::WriteStatus(char log_char, std::string_view text) {
  LocalTime now = clock_.Now();
  std::string line;
  line += log_char;
  line += ' ';
  line += TwoDigits(now.hour) + kTimeSeparator + TwoDigits(now.minute) + ' ';
  line += VisibleText(text);
  window_.AddLine(line);
  WriteLine(log_char, text, now);
}

void Log::WriteLog(char log_char, std::string_view text) {
  WriteLine(log_char, text, clock_.Now());
}

void Log::WriteLogOnce(char log_char, std::string_view text) {
  if (reported_once_.emplace(text).second) WriteLog(log_char, text);
}

void Log::Debug(std::string_view text) {
  if (debug_) WriteLog(log_char::kDebug, "[Debug] " + std::string(text));
}

void Log::SDebug(std::string_view text) {
  if (sdebug_) WriteLog(log_char::kDebug, "[sDebug] " + std::string(text));
}

std::string Log::FileLine(char log_char, std::string_view text, const LocalTime& now) const {
  std::string line;
  line += log_char;
  line += ' ';
  line += TwoDigits(now.hour) + kTimeSeparator + TwoDigits(now.minute) + '.' +
          TwoDigits(now.second) + "  ";
  line += VisibleText(ExpandEnvironment(text));
  // The file is read with grep, tail and editors: UTF-8 text, the screen's glyphs.
  return Cp437ToUtf8Text(line) + "\r\n";
}

void Log::WriteLine(char log_char, std::string_view text, const LocalTime& now) {
  if (file_name_.empty() || !LogOptionsAdmit(log_options_, log_char)) return;
  std::string line = FileLine(log_char, text, now);
  if (file_.is_open()) {
    WriteBytes(line);
  } else {
    AppendWhileClosed(line);
  }
}

// Others may append to the same file between our lines: always write at its end.
void Log::WriteBytes(std::string_view bytes) {
  if (!file_.SeekToEnd() ||
      file_.Write(bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size())) {
    file_.Close();
    throw RunTimeError(kDiskWriteError);
  }
}

// A line reported while the log is closed (before it is opened, or around a child
// program) is appended on its own, so that nothing is lost; our own line does not
// count as a change made by somebody else.
void Log::AppendWhileClosed(std::string_view bytes) {
  DosFile file = OpenForAppend(file_name_);
  if (!file.is_open()) return;
  int64_t before = file.Size();
  if (file.Write(bytes.data(), bytes.size()) != static_cast<int64_t>(bytes.size())) return;
  if (size_when_closed_ && *size_when_closed_ == before) *size_when_closed_ = file.Size();
}

bool Log::OpenLog(std::string_view program_name, bool write_separator) {
  program_name_ = std::string(program_name);
  size_when_closed_.reset();
  if (file_name_.empty()) return true;
  file_.Close();
  file_ = OpenForAppend(file_name_);
  if (!file_.is_open()) {
    window_.ShowMessage("Unable to create '" + file_name_ + "': Access denied");
    return false;
  }
  if (write_separator) {
    std::string separator = "\r\n----------  " + DateText(clock_.Now()) + ", " + program_name_ +
                            " " + std::string(kVersionText) + "\r\n";
    WriteBytes(separator);
  }
  return true;
}

void Log::CloseLog() {
  if (file_name_.empty()) return;
  file_.Close();
  size_when_closed_ = FileSize(file_name_);
}

bool Log::ReopenLog() {
  if (file_name_.empty()) return true;
  bool changed = !size_when_closed_ || FileSize(file_name_) != *size_when_closed_;
  return OpenLog(program_name_, changed);
}

}  // namespace zpm
