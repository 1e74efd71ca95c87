// EVENT.MGR as the event manager changes it: the marking pass and the default
// schedule on entry, single records written at their place, and new records at the end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/records/event_record.h"

namespace zpm {

// On entry: every record of a file longer than 82 bytes gets the deletion mark 0 when
// its tag is known and 1 otherwise, written back in place; a file that cannot be
// opened or holds no whole record is created with the default event alone.
void PrepareEventFile(const std::string& file_name);

// The schedule's default: tag "@", every day, 00:00 for 00:01.
EventRecord DefaultScheduleEvent();

// The records the list shows: those before the first record with an unknown tag.
std::vector<EventRecord> ReadListedEvents(const std::string& file_name);

// Writes the record over the one at its position (creating the file when needed) in
// one write. False when the file cannot be opened.
bool WriteEventAt(const std::string& file_name, size_t position, const EventRecord& record);

// Appends an empty record; its position, or no value when the file cannot be opened.
std::optional<size_t> AppendEmptyEvent(const std::string& file_name);
// Cuts the file back to the records before position (undoing an append).
bool RemoveEventsFrom(const std::string& file_name, size_t position);

// The list line of a record from column 3: position, mark, tag, type, days, start,
// length, errorlevel and the program's name.
std::string EventListLine(const EventRecord& event, size_t position);
// "MTWTFSS" letters for the bits 0..6 that are set, "-------A" with bit 7.
std::string DaysText(uint8_t days);
// Two-digit hours, a colon, two-digit minutes.
std::string ClockText(int hours, int minutes);

}  // namespace zpm
