#include "manager/status/next_event.h"

#include "platform/files/dos_time.h"

namespace zpm {
namespace {

constexpr int kEveryDayBit = 0x80;
constexpr int kSecondsPerDay = 24 * 60 * 60;

bool Schedulable(const EventRecord& event) {
  if (event.Get(event_field::kDeletionMark) != 0 || event.Get(event_field::kInactive)) return false;
  if (event.tag() == '@' || !IsKnownEventTag(event.tag())) return false;
  int length = event.Get(event_field::kLengthHours) * 60 + event.Get(event_field::kLengthMinutes);
  return length > 0 && event.Get(event_field::kStartHour) < 24 &&
         event.Get(event_field::kStartMinute) < 60;
}

// Days bit 0 is Monday, bit 6 Sunday; weekday 0 is Sunday.
bool OnDay(const EventRecord& event, int weekday) {
  uint8_t days = event.Get(event_field::kDays);
  return (days & kEveryDayBit) != 0 || (days & (1 << ((weekday + 6) % 7))) != 0;
}

bool SameDate(const LocalTime& a, const LocalTime& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

// The event's start on the day `days` after today's, or none when it does not start
// then (not its day, already past, or started in today's window).
std::optional<LocalTime> StartOn(const EventRecord& event, const LocalTime& now, int days) {
  LocalTime day = now;
  day.hour = 12;  // noon: a day later is the next date whatever the clock change
  day.minute = day.second = day.millisecond = 0;
  LocalTime start = FromUnixTime(ToUnixTime(day) + static_cast<std::time_t>(days) * kSecondsPerDay);
  start.hour = event.Get(event_field::kStartHour);
  start.minute = event.Get(event_field::kStartMinute);
  start.second = 0;
  if (!OnDay(event, start.weekday) || ToUnixTime(start) <= ToUnixTime(now)) return std::nullopt;
  LocalTime started = UnpackDosTime(static_cast<uint32_t>(event.Get(event_field::kLastStarted)));
  bool started_there = SameDate(started, start) &&
                       started.hour * 60 + started.minute >= start.hour * 60 + start.minute;
  return started_there ? std::nullopt : std::optional<LocalTime>(start);
}

}  // namespace

std::optional<NextEvent> FindNextEvent(const std::vector<EventRecord>& events,
                                       const LocalTime& now) {
  std::optional<NextEvent> next;
  for (size_t i = 0; i < events.size(); ++i) {
    if (!Schedulable(events[i])) continue;
    for (int days = 0; days <= 7; ++days) {
      std::optional<LocalTime> start = StartOn(events[i], now, days);
      if (!start) continue;
      if (!next || ToUnixTime(*start) < ToUnixTime(next->start)) {
        next = NextEvent{i, events[i].tag(), *start};
      }
      break;
    }
  }
  return next;
}

}  // namespace zpm
