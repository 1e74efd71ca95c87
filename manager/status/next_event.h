// Which event of the weekly schedule starts next, for the status file: the scheduler
// itself only knows the event in force.
#pragma once

#include <optional>
#include <vector>

#include "foundation/records/event_record.h"
#include "platform/process/clock.h"

namespace zpm {

struct NextEvent {
  size_t position = 0;  // the record's index in EVENT.MGR
  char tag = 'E';
  LocalTime start;  // the day and the minute it becomes due
};

// The soonest start after now within the coming week of an event the scheduler would
// run: not marked for deletion, active, of a known tag other than '@', with a length,
// on one of its days, and not already started in that window. The earlier record
// wins on equal starts, as in the scheduler.
std::optional<NextEvent> FindNextEvent(const std::vector<EventRecord>& events,
                                       const LocalTime& now);

}  // namespace zpm
