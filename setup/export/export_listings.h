// The three listings of Export data, line by line: the configuration record,
// the event schedule and the nodelist list, each in the same frame (header with
// the date, 72 dashes, body, "// end of file //").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/config_record.h"
#include "foundation/records/event_record.h"
#include "foundation/records/nodelist_list.h"
#include "platform/process/clock.h"

namespace zpm {

enum class ExportKind { kSystemData, kEventManager, kNodelistManager };

using ListingLines = std::vector<std::string>;

// The listing around a body: header, dashes, an empty line, the body, an empty
// line and the end mark.
ListingLines FramedListing(ExportKind kind, const ListingLines& body, const LocalTime& date);

// The configuration record; SEMAFORE.MGR is read from home (a DOS directory
// name ending in a separator). An audio time that is not five characters long
// is set to "00:00" in the record first.
ListingLines SystemDataBody(ConfigRecord& config, const std::string& home);
ListingLines EventManagerBody(const std::vector<EventRecord>& events);
ListingLines NodelistManagerBody(const std::vector<NodelistListEntry>& entries);

// The lines as a DOS text file: each ends in CR LF; the bytes are code page
// 437.
std::string ListingText(const ListingLines& lines);

// "Yes" or "No".
std::string_view YesNo(bool value);

}  // namespace zpm
