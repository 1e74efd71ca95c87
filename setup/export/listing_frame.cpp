// The frame every listing shares, and the two listings of the record files.
#include "foundation/run/version.h"
#include "foundation/text/number_texts.h"
#include "foundation/text/time_texts.h"
#include "setup/export/export_listings.h"

namespace zpm {
namespace {

// With a date of 11 characters (two-digit day, three-letter month, four-digit year and two dashes)
// the header is 61 + 11 = 72 wide, the same as the row of dashes.
constexpr size_t kHeaderWidth = 61;
constexpr size_t kDashCount = 72;

// Each name is padded to 16 characters, so the header has the same length for all three listings.
std::string_view KindName(ExportKind kind) {
  switch (kind) {
    case ExportKind::kSystemData: return "System data     ";
    case ExportKind::kEventManager: return "Event manager   ";
    case ExportKind::kNodelistManager: return "Nodelist manager";
  }
  // Only a value outside the enumeration gets here.
  return {};
}

std::string TwoDigitNumber(int value) { return PadLeft(value, 2, '0'); }

std::string ExportDate(const LocalTime& date) {
  return TwoDigitNumber(date.day) + "-" + std::string(MonthAbbreviation(date.month)) + "-" +
         std::to_string(date.year);
}

std::string_view EventKindText(char tag) {
  switch (tag) {
    case '@': return "  Default";
    case 'E': return "  Execute a filename";
    case 'S': return "  Execute a script";
    // An external event ("X") also ends up here, so its wording differs from the type shown in the
    // event manager's list.
    default: return "  Exit with errorlevel";
  }
}

// Gives the same text as the DaysText declared in event_file.h: 0x60 (bits 5 and 6) becomes
// "-----SS-", and bit 7 overrides the rest. Including that header here would make the calls
// ambiguous, as both functions take the same argument.
std::string DaysText(uint8_t days) {
  if (days & 0x80) return "-------A";
  static constexpr std::string_view kLetters = "MTWTFSS";
  std::string text = "--------";
  for (int bit = 0; bit < 7; ++bit) {
    if (days & (1 << bit)) text[bit] = kLetters[bit];
  }
  return text;
}

void AddEvent(ListingLines& lines, size_t position, const EventRecord& event) {
  namespace f = event_field;
  lines.push_back("  Event " + std::to_string(position));
  lines.push_back("    Tag         " + std::string(1, event.tag()) +
                  std::string(EventKindText(event.tag())));
  lines.push_back("    Days        " + DaysText(event.Get(f::kDays)));
  lines.push_back("    Start time  " + TwoDigitNumber(event.Get(f::kStartHour)) + ":" +
                  TwoDigitNumber(event.Get(f::kStartMinute)));
  // The length is written as stored: a zero length reads 00:00 here, while the event manager's
  // list shows it as 00:01.
  lines.push_back("    Length      " + TwoDigitNumber(event.Get(f::kLengthHours)) + ":" +
                  TwoDigitNumber(event.Get(f::kLengthMinutes)));
  lines.push_back("    Errorlevel  " + std::to_string(event.Get(f::kErrorlevel)));
  lines.push_back("    Delay       " + std::to_string(event.Get(f::kDelay)));
  std::string filename = event.Get(f::kFilename);
  // The one line that may be absent; the other fields are listed even when they are zero.
  if (!filename.empty()) lines.push_back("    Filename    " + filename);
}

}  // namespace

std::string_view YesNo(bool value) { return value ? "Yes" : "No"; }

ListingLines FramedListing(ExportKind kind, const ListingLines& body, const LocalTime& date) {
  std::string header =
      "ZenoPost Task Manager " + std::string(kVersionText) + " " + std::string(KindName(kind));
  // Only ever widens: a header longer than 61 characters is kept whole and pushes the date to the
  // right.
  if (header.size() < kHeaderWidth) header.resize(kHeaderWidth, ' ');
  ListingLines lines = {header + ExportDate(date), std::string(kDashCount, '-'), ""};
  lines.insert(lines.end(), body.begin(), body.end());
  lines.push_back("");
  lines.push_back("// end of file //");
  return lines;
}

// The empty line between two entries goes after every listed entry but the
// last.
ListingLines EventManagerBody(const std::vector<EventRecord>& events) {
  ListingLines lines = {"Event manager", ""};
  bool first = true;
  for (size_t i = 0; i < events.size(); ++i) {
    // An unknown tag is skipped and the listing goes on, unlike ReadListedEvents, which stops
    // there. The number stays the record's position in the file, so with an unknown second record
    // the listing has Event 1 and Event 3.
    if (!IsKnownEventTag(events[i].tag())) continue;
    // The blank line goes in front of an entry. A flag is needed because the first listed entry
    // need not be at index 0.
    if (!first) lines.push_back("");
    first = false;
    AddEvent(lines, i + 1, events[i]);
  }
  return lines;
}

ListingLines NodelistManagerBody(const std::vector<NodelistListEntry>& entries) {
  ListingLines lines = {"Nodelist manager", ""};
  bool first = true;
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string nodelist = entries[i].Get(nodelist_field::kNodelistName);
    std::string nodediff = entries[i].Get(nodelist_field::kNodediffName);
    // An entry with just one of the names is still listed, with the other left blank. Skipped
    // entries keep their number, as with events.
    if (nodelist.empty() && nodediff.empty()) continue;
    if (!first) lines.push_back("");
    first = false;
    lines.push_back("  Nodelist " + std::to_string(i + 1));
    lines.push_back("    Nodelist  " + nodelist);
    lines.push_back("    Nodediff  " + nodediff);
  }
  return lines;
}

std::string ListingText(const ListingLines& lines) {
  std::string text;
  // The last line gets its CR LF too, so the text never ends in the middle of a line.
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace zpm
