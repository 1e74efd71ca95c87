// The edit window of one event: tag, days, start time, length, errorlevel, delay and
// Filename, and the save question when it is left with changes.
#pragma once

#include <string>

#include "foundation/records/event_record.h"
#include "setup/session/setup_session.h"
#include "setup/session/window_frame.h"

namespace zpm {

enum class EventEditResult { kUnchanged, kSaved, kDiscarded };

// Edits record, the one at position of file_name, in a window titled "Edit" or, for
// a record just appended, "New". Saving writes it at its position with the
// last-started time cleared, so that the task manager may start it again today.
EventEditResult EditEvent(SetupSession& session, const WindowFrame& list,
                          const std::string& file_name, size_t position, EventRecord record,
                          bool is_new);

// The days list: Space toggles the day's bit (a single day clears "All"), Enter
// keeps the result, Esc and the GoBackTimer give back the days as they were. The
// edit window behind it is shown inactive by its caller.
uint8_t SelectDays(SetupSession& session, uint8_t days);

}  // namespace zpm
