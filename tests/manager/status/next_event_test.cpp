// The next event of the week for the status file, from EVENT.MGR's records.
#include <gtest/gtest.h>

#include "manager/status/next_event.h"
#include "platform/files/dos_time.h"

namespace zpm {
namespace {

// Builds a record with just the tag, days, start and length set. The length is narrowed to one
// byte, so it must stay within 255 minutes.
EventRecord Event(char tag, uint8_t days, int hour, int minute, int length_minutes = 30) {
  EventRecord event;
  event.Set(event_field::kTag, static_cast<uint8_t>(tag));
  event.Set(event_field::kDays, days);
  event.Set(event_field::kStartHour, static_cast<uint8_t>(hour));
  event.Set(event_field::kStartMinute, static_cast<uint8_t>(minute));
  event.Set(event_field::kLengthMinutes, static_cast<uint8_t>(length_minutes));
  return event;
}

// Every day is a flag of its own in bit 7, not the sum of the day bits. Those count from Monday as
// bit 0, so Tuesday is 2 and Thursday 8.
constexpr uint8_t kEveryDay = 0x80;
constexpr uint8_t kTuesday = 1 << 1;
constexpr uint8_t kThursday = 1 << 3;

TEST(NextEvent, SoonestStartOfAnEventTheSchedulerWouldRun) {
  LocalTime now = FromUnixTime(ToUnixTime({2026, 12, 22, 12, 0, 0}));  // a Tuesday noon
  EventRecord inactive = Event('E', kEveryDay, 12, 30);
  inactive.Set(event_field::kInactive, true);
  // Started this morning, before today's window: the window is still to come.
  EventRecord started_earlier = Event('X', kTuesday, 14, 0);
  started_earlier.Set(event_field::kLastStarted,
                      static_cast<int32_t>(PackDosTime({2026, 12, 22, 9, 0, 0})));
  // The position is an index into events, and no value means that nothing qualifies.
  struct Case {
    std::vector<EventRecord> events;
    std::optional<size_t> position;
    std::string start;  // YYYY-MM-DD HH:MM
  };
  // In the first case each event fails for its own reason: the '@' tag, the inactive flag, a
  // length of 0. In the second, 11:00 has passed at noon, so 18:00 today beats 11:00 tomorrow and
  // position 1 wins. The last is a tie at 15:00, which goes to the earlier record.
  const Case cases[] = {
      {{Event('@', kEveryDay, 12, 30), inactive, Event('E', kEveryDay, 12, 40, 0)}, {}, ""},
      {{Event('E', kEveryDay, 11, 0), Event('S', kEveryDay, 18, 0)}, 1, "2026-12-22 18:00"},
      {{Event('E', kEveryDay, 11, 0)}, 0, "2026-12-23 11:00"},  // today's start has passed
      {{Event('E', kThursday, 6, 15)}, 0, "2026-12-24 06:15"},
      {{Event('E', kTuesday, 9, 0)}, 0, "2026-12-29 09:00"},  // a week on
      {{started_earlier}, 0, "2026-12-22 14:00"},
      {{Event('E', kEveryDay, 15, 0), Event('X', kEveryDay, 15, 0)}, 0, "2026-12-22 15:00"},
  };
  for (const Case& c : cases) {
    std::optional<NextEvent> next = FindNextEvent(c.events, now);
    // Ends the test on a mismatch, so neither optional is dereferenced empty below.
    ASSERT_EQ(next.has_value(), c.position.has_value()) << c.start;
    if (!next) continue;
    EXPECT_EQ(next->position, *c.position) << c.start;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", next->start.year,
                  next->start.month, next->start.day, next->start.hour, next->start.minute);
    EXPECT_EQ(text, c.start);
  }
}

}  // namespace
}  // namespace zpm
