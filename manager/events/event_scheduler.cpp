#include "manager/events/event_scheduler.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "foundation/launch/launcher.h"
#include "foundation/run/timers.h"
#include "foundation/text/crc32.h"
#include "foundation/text/macros.h"
#include "foundation/text/number_texts.h"
#include "foundation/text/text_trim.h"
#include "foundation/text/time_texts.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/windows.h"
#include "manager/context/exit_program.h"
#include "manager/context/waits.h"
#include "manager/runner/external_runner.h"
#include "manager/runner/program_output.h"
#include "manager/screen/status_screen.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"

namespace zpm {
namespace {

constexpr int kMinutesPerDay = 24 * 60;
constexpr int kEveryDayBit = 0x80;
// Arguments beyond this length are cut off, not refused.
constexpr size_t kMaxCommandArguments = 61;
constexpr int kBlankingWakeLimit = 4;  // Blackout timer values above this wake the screen

std::string EventFileName(const ManagerContext& context) {
  return context.state.dirs.manager + "EVENT.MGR";
}

// TimeInWindow takes its limits as text: 1410 minutes become "23:30".
std::string HourMinuteText(int minutes) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes / 60 % 100, minutes % 60);
  return text;
}

bool SameDate(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The calendar day before today, with its weekday.
LocalTime Yesterday(const LocalTime& now) {
  // Counting back from noon leaves hours of slack on both sides, so a day made shorter or longer
  // by a clock change cannot move the result to a wrong date. Counted from 00:30, 24 hours back
  // over a 23-hour day would land two dates earlier.
  LocalTime noon = now;
  noon.hour = 12;
  noon.minute = 0;
  noon.second = 0;
  return FromUnixTime(ToUnixTime(noon) - 24 * 60 * 60);
}

// Days bit 0 is Monday, bit 6 Sunday; DOS counts weekdays from Sunday.
bool ScheduledOn(const EventRecord& event, int weekday) {
  uint8_t days = event.Get(event_field::kDays);
  // Sunday, weekday 0, gives (0 + 6) % 7 = bit 6; Monday, weekday 1, gives bit 0. The every-day
  // bit overrides the seven single days.
  return (days & kEveryDayBit) != 0 || (days & (1 << ((weekday + 6) % 7))) != 0;
}

// True when the event's window is open now, the window's day is one of its days
// and it has not been started in this window yet. A window that runs past
// midnight belongs, after midnight, to the day on which it opened: it runs once
// per opening and on that day's schedule.
bool IsDue(const EventRecord& event, const LocalTime& now) {
  if (event.Get(event_field::kDeletionMark) != 0 || event.Get(event_field::kInactive)) return false;
  // The @-event is the fallback when nothing is due, so it never counts as due itself.
  if (event.tag() == '@' || !IsKnownEventTag(event.tag())) return false;
  int start_hour = event.Get(event_field::kStartHour);
  int start_minute = event.Get(event_field::kStartMinute);
  int length = event.Get(event_field::kLengthHours) * 60 + event.Get(event_field::kLengthMinutes);
  if (length == 0 || start_hour > 23 || start_minute > 59) return false;
  int start = start_hour * 60 + start_minute;
  // An end that carries past 23:59 (23:30 + 00:45) wraps to the next morning.
  int end = (start + length) % kMinutesPerDay;
  if (!TimeInWindow(HourMinuteText(start), HourMinuteText(end), now)) return false;

  // With 23:30 + 00:45, start is 1410 and end is 15. At 00:10 the 10 minutes lie before start, so
  // the window opened yesterday; at 23:40 it opened today.
  bool opened_yesterday = end < start && now.hour * 60 + now.minute < start;
  LocalTime opening_day = opened_yesterday ? Yesterday(now) : now;
  if (!ScheduledOn(event, opening_day.weekday)) return false;
  LocalTime started = UnpackDosTime(static_cast<uint32_t>(event.Get(event_field::kLastStarted)));
  // A stamp from earlier on the opening day does not block the event: a start at 00:05 belongs to
  // the previous night's window, not to the one opening at 23:30.
  if (SameDate(started, opening_day) && started.hour * 60 + started.minute >= start) return false;
  // A start made after midnight carries today's date, which the test against the opening day
  // misses. Without this line the event would start again until the window closed.
  return !(opened_yesterday && SameDate(started, now));
}

// Works on a copy, so the position is set only in memory; the record written back to the file
// keeps its own byte.
EventRecord WithPosition(EventRecord event, size_t position) {
  event.Set(event_field::kPosition, static_cast<uint8_t>(position));
  return event;
}

// 20 immediate attempts, for a moment in which the setup program holds the file.
DosFile OpenEventFile(const std::string& name, int* error) {
  return OpenWithRetries(name, Access::kReadWrite, Share::kDenyWrite, WhenNotFound::kStop, error);
}

// held: the file is there, but another program held it at every attempt; the cause
// goes on a line of its own below the "File not found".
void EndForMissingFile(ManagerContext& context, const std::string& name, bool held) {
  std::string text = "Unable to open '" + name + "': File not found";
  context.log.WriteStatus(log_char::kFatal, text);
  if (held) context.log.WriteStatus(log_char::kFatal, std::string(kHeldFileCause));
  context.signals.Play(Signal::kInvalidKey);
  context.clock.Sleep(1000);
  ExitProgram(context, 10, "! " + text + (held ? "\n" + std::string(kHeldFileCause) : ""));
}

void Announce(ManagerContext& context) {
  EventState& events = context.state.events;
  const EventRecord& current = events.current_event;
  int position = current.Get(event_field::kPosition);
  std::string tag(1, current.tag());
  if (context.config().Get(cfg::kBlackoutTimer) > kBlankingWakeLimit) WakeScreen(context);
  context.log.WriteStatus(log_char::kBrief, "Event " + std::to_string(position) + "-" + tag);
  WriteBeneath(context.screen, 61, 18, context.screen.palette()[slot::kNormalText],
               "Event " + PadLeft(position, 3) + " " + tag);
  events.announced_event = current;
}

// kCheckAgain is returned only after a command event. The paths through ExitProgram return kDone,
// so the loop in CheckEvents stops there too.
enum class CheckOutcome { kDone, kCheckAgain };

// One evaluation of the schedule, up to the work of the event it finds.
CheckOutcome CheckOnce(ManagerContext& context, bool report) {
  EventState& events = context.state.events;
  std::string name = EventFileName(context);
  int error = 0;
  DosFile file = OpenEventFile(name, &error);
  if (!file.is_open()) {
    EndForMissingFile(context, name, error == dos_error::kSharingViolation);
    return CheckOutcome::kDone;
  }
  std::vector<EventRecord> records = ReadEventRecords(file);
  std::optional<size_t> default_at = FindDefaultEvent(records);
  if (!default_at) {
    file.Close();
    ExitProgram(context, 2, "Unable to read '" + name + "': @-event not defined");
    return CheckOutcome::kDone;
  }
  events.default_event = WithPosition(records[*default_at], *default_at);
  events.current_event = events.default_event;
  LocalTime now = context.clock.Now();
  for (size_t i = 0; i < records.size(); ++i) {
    if (!IsDue(records[i], now)) continue;
    records[i].Set(event_field::kLastStarted, NowPacked(context.clock));
    WriteEventRecord(file, i, records[i]);
    events.current_event = WithPosition(records[i], i);
    break;
  }
  file.Close();
  if (Crc32(events.current_event.raw()) == Crc32(events.announced_event.raw())) {
    events.current_event = events.default_event;
    return CheckOutcome::kDone;
  }

  Announce(context);
  if (report) {
    LoopState& loop = context.state.loop;
    if (context.hooks.process_netmail) loop.mail_waiting = context.hooks.process_netmail();
    DrawIndicators(context);
  }
  const EventRecord& current = events.current_event;
  if (current.tag() == 'E' || current.tag() == 'S') {
    std::string command = Trim(current.Get(event_field::kFilename));
    context.log.WriteStatus(log_char::kSemaphore,
                            "\xC0"
                            "Executing: '" +
                                command + "'");
    context.clock.Sleep(500);
    RunEventCommand(context, command);
    return CheckOutcome::kCheckAgain;  // the next due event, or the default event again
  }
  if (current.tag() == 'X') {
    std::string text = "eXternal event, exiting with errorlevel " +
                       std::to_string(current.Get(event_field::kErrorlevel));
    context.log.WriteStatus(log_char::kPlain, text);
    context.clock.Sleep(500);
    ExitProgram(context, current.Get(event_field::kErrorlevel), text);
    return CheckOutcome::kDone;
  }
  if (report) context.log.WriteStatus(log_char::kPlain, kWaitingLine);
  if (context.config().Get(cfg::kBlackoutTimer) > kBlankingWakeLimit) RestartBlankingTimer(context);
  return CheckOutcome::kDone;
}

// The exit code is the low byte, while the message shows the full number: "?300" exits with 44 and
// reports 300. Text that is not a number is logged and the task manager goes on running.
void ExitWithErrorlevel(ManagerContext& context, const std::string& command) {
  std::string value = command.substr(1);
  context.log.WriteStatus(log_char::kPlain,
                          "\xC0"
                          "Exiting with errorlevel " +
                              value);
  std::optional<int64_t> number = ReadNumber(value);
  if (!number) {
    context.log.WriteStatus(log_char::kError, "Invalid errorlevel value");
    return;
  }
  ExitProgram(context, static_cast<int>(*number & 0xFF),
              "> Exiting with errorlevel " + std::to_string(*number));
}

// Looks the program up and runs it, a batch file through COMSPEC.
void LaunchEventProgram(ManagerContext& context, const std::string& program,
                        const std::string& arguments) {
  // A batch file is named to COMSPEC by the path found, and an unset COMSPEC is not
  // replaced: the start then fails and is reported like any other.
  std::optional<ResolvedProgram> resolved =
      ResolveProgram(context, {program, arguments, {}, false});
  if (!resolved) return;
  const std::string& run = resolved->program;
  const std::string& run_arguments = resolved->arguments;
  if (UpperAscii(SplitPath(UpperAscii(program)).ext).find(".SCR") != std::string::npos) {
    context.log.WriteStatus(log_char::kError, "Script files not supported in this revision");
    return;
  }
  ChildScreen child_screen = ClearScreenForChild(context);
  context.log.CloseLog();
  SpawnOptions options;
  options.terminal = child_screen.terminal();
  if (options.terminal == ChildTerminal::kDetached) {
    options.output_file = ProgramOutputFile(context, program);
  }
  int result = context.launcher.SwapSpawn(run, run_arguments, options);
  if (!context.log.ReopenLog()) ExitForUnopenedLog(context);
  if (result != -1) LogProgramOutput(context, program, result, options.output_file);
  RestoreScreenAfterChild(context, child_screen);
  if (result == -1) {
    ReportSpawnFailure(context, run);
  } else {
    context.log.Debug("Returned an errorlevel " + std::to_string(result));
  }
}

// The seconds between runs of the event's program: its Delay when it is the default
// event and has a Filename, else 0 (no repetition).
uint16_t RepeatDelay(const EventRecord& event) {
  if (event.tag() != '@' || Trim(event.Get(event_field::kFilename)).empty()) return 0;
  return event.Get(event_field::kDelay);
}

// The blank is part of the match, so a word that merely begins with "/c" is left alone.
bool StartsWithSwitchC(std::string_view text) {
  return text.size() >= 3 && text[0] == '/' && (text[1] == 'C' || text[1] == 'c') && text[2] == ' ';
}

}  // namespace

// With two events due, the first pass runs one, the second the other, and the third returns to the
// default event. The loop ends because a started event is no longer due in its window.
void CheckEvents(ManagerContext& context, bool report) {
  while (CheckOnce(context, report) == CheckOutcome::kCheckAgain) {
  }
}

void RunEventCommand(ManagerContext& context, std::string_view command) {
  if (command.empty()) return;
  std::string_view rest = command;
  if (StartsWithSwitchC(rest)) {
    rest.remove_prefix(3);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  // Expanded before the line is split, so a variable may supply the program as well as its
  // arguments.
  std::string text = TrimRight(ExpandEnvironment(rest));
  // A question mark with one to three characters after it. A longer text is taken as a program
  // name.
  if (text.size() >= 2 && text.size() <= 4 && text[0] == '?') {
    ExitWithErrorlevel(context, text);
    return;
  }
  // The first blank ends the program name. Without a blank the whole text is the program.
  size_t blank = text.find(' ');
  std::string program = Trim(text.substr(0, blank));
  std::string arguments =
      blank == std::string::npos ? "" : Trim(text.substr(blank + 1, kMaxCommandArguments));
  if (program.empty()) return;

  // Has to be created before ChangeDirectory, as it is what ReturnToDirectory goes back to.
  SavedDirectory saved_directory;
  std::string directory = ProgramDirectory(program);
  // A directory that cannot be entered shows in the look-up of the program below.
  if (!directory.empty()) ChangeDirectory(directory);
  LaunchEventProgram(context, program, arguments);
  ReturnToDirectory(context, saved_directory);
  HideCursor(context.screen);
}

void RepeatDefaultEvent(ManagerContext& context) {
  const EventRecord& current = context.state.events.current_event;
  Timer& timer = context.state.loop.event_timer;
  uint16_t delay = RepeatDelay(current);
  if (delay == 0 || !TimerExpired(timer, context.clock)) return;
  std::string command = Trim(current.Get(event_field::kFilename));
  context.log.WriteStatus(log_char::kBrief,
                          "Event @ timer expired; " + std::to_string(delay) + " seconds");
  context.log.WriteStatus(log_char::kBrief,
                          "\xC0"
                          "Executing: '" +
                              command + "'");
  RunEventCommand(context, command);
  // Set after the program has returned, so the delay runs from its end: a 50-second program with a
  // delay of 60 starts about every 110 seconds.
  SetTimer(timer, context.clock, delay);
  context.log.WriteStatus(log_char::kPlain, kWaitingLine);
}

void StartDefaultEventTimer(ManagerContext& context) {
  // With a delay of 0 the timer is left alone; RepeatDefaultEvent tests the delay before it looks
  // at the timer.
  uint16_t delay = RepeatDelay(context.state.events.current_event);
  if (delay > 0) SetTimer(context.state.loop.event_timer, context.clock, delay);
}

// Both hooks refer to the context that holds them, so it must stay in place while they can be
// called. The first-call flag is the reverse of report.
void ConnectEventScheduler(ManagerContext& context) {
  ManagerHooks& hooks = context.hooks;
  hooks.check_events = [&context](bool first_call) { CheckEvents(context, !first_call); };
  hooks.repeat_default_event = [&context] { RepeatDefaultEvent(context); };
}

}  // namespace zpm
