/*
 * Reads, marks and changes the event schedule file, and turns its records into list text.
 * Positions count whole records from 0, and the index of a record in the listed vector is also its
 * position in the file, which lets a caller write a listed record back to its own place. No
 * function keeps state or an open file between calls, so a caller has to read again after a
 * change. PrepareEventFile belongs before the first read, as it creates a missing schedule and
 * resets the marks.
 */
#include "setup/events/event_file.h"

#include "foundation/text/number_texts.h"
#include "foundation/ui/ui_strings.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "setup/editors/record_file_open.h"

namespace zpm {

namespace {
namespace ef = event_field;
constexpr uint8_t kEveryDay = 0x80;
constexpr size_t kShownNameLength = 8;

// Marks do not survive from one entry to the next: a known tag gets 0 even if the record was
// marked for deletion, an unknown tag gets 1. Records that already carry the right mark are not
// written again.
void MarkRecords(DosFile& file) {
  std::vector<EventRecord> events = ReadEventRecords(file);
  for (size_t i = 0; i < events.size(); ++i) {
    uint8_t mark = IsKnownEventTag(events[i].tag()) ? 0 : 1;
    if (events[i].Get(ef::kDeletionMark) == mark) continue;
    events[i].Set(ef::kDeletionMark, mark);
    WriteEventRecord(file, i, events[i]);
  }
}

std::string_view TypeName(char tag) {
  switch (tag) {
    case '@': return "Default event";
    case 'E': return "Execute a filename";
    case 'X': return "eXternal event";
    case 'S': return "Execute a script";
    default: return "";
  }
}

std::string_view Mark(const EventRecord& event) {
  // Tested first, so a record that is both marked and inactive shows only the asterisk.
  if (event.Get(ef::kDeletionMark) != 0) return " * ";
  if (event.Get(ef::kInactive)) return " \xFB ";
  return "   ";
}

// The name and extension of the program that Filename starts.
std::string ProgramName(const std::string& filename) {
  // Without a blank, find gives npos and substr keeps the whole text.
  PathParts parts = SplitPath(filename.substr(0, filename.find(' ')));
  return UpperAscii(parts.name + parts.ext).substr(0, kShownNameLength);
}

// Pads line with blanks so that the next text starts at column (counted from 3).
void PadTo(std::string& line, int column) { line = PadRight(line, column - 3); }
}  // namespace

EventRecord DefaultScheduleEvent() {
  EventRecord event;
  event.Set(ef::kTag, static_cast<uint8_t>('@'));
  event.Set(ef::kDays, kEveryDay);
  event.Set(ef::kLengthMinutes, 1);
  return event;
}

void PrepareEventFile(const std::string& file_name) {
  {
    bool missing = false;
    DosFile file = OpenRecordFileForUpdate(file_name, false, &missing);
    // A schedule that another program holds is left alone, never replaced.
    if (!file.is_open() && !missing) return;
    if (file.is_open() && file.Size() > static_cast<int64_t>(kEventRecordSize) - 1) {
      MarkRecords(file);
      return;
    }
  }
  // Reached when the file is missing or shorter than one record. The inner block has ended by now,
  // so file is destroyed before its name is replaced.
  ReplaceFileAtomically(file_name, DefaultScheduleEvent().raw());
}

std::vector<EventRecord> ReadListedEvents(const std::string& file_name) {
  std::vector<EventRecord> events = ReadEventFile(file_name).value_or(std::vector<EventRecord>{});
  for (size_t i = 0; i < events.size(); ++i) {
    if (!IsKnownEventTag(events[i].tag())) {
      // The list is cut here instead of skipping the record, so that indexes stay equal to file
      // positions.
      events.resize(i);
      break;
    }
  }
  return events;
}

bool WriteEventAt(const std::string& file_name, size_t position, const EventRecord& record) {
  DosFile file = OpenRecordFileForUpdate(file_name, true);
  if (!file.is_open()) return false;
  WriteEventRecord(file, position, record);
  return true;
}

std::optional<size_t> AppendEmptyEvent(const std::string& file_name) {
  DosFile file = OpenRecordFileForUpdate(file_name, true);
  if (!file.is_open()) return std::nullopt;
  // The division drops a partial record at the end: two and a half records give position 2, and
  // the new record overwrites the half.
  size_t position = static_cast<size_t>(file.Size()) / kEventRecordSize;
  EventRecord empty;
  int64_t offset = static_cast<int64_t>(position * kEventRecordSize);
  if (file.WriteAt(offset, empty.raw().data(), kEventRecordSize) !=
      static_cast<int64_t>(kEventRecordSize)) {
    return std::nullopt;
  }
  return position;
}

bool RemoveEventsFrom(const std::string& file_name, size_t position) {
  DosFile file = OpenRecordFileForUpdate(file_name, false);
  // Everything behind position goes too, so this undoes an append only while the new record is
  // still the last one.
  return file.is_open() && file.Truncate(static_cast<int64_t>(position * kEventRecordSize));
}

std::string DaysText(uint8_t days) {
  // Bit 7 overrides the single days. Without it, 0x21 (bits 0 and 5) gives "M----S--".
  if (days & kEveryDay) return "-------A";
  std::string text = "--------";
  static constexpr char kLetters[] = "MTWTFSS";
  for (int bit = 0; bit < 7; ++bit) {
    if (days & (1u << bit)) text[static_cast<size_t>(bit)] = kLetters[bit];
  }
  return text;
}

std::string ClockText(int hours, int minutes) {
  return PadLeft(hours, 2, '0') + ":" + PadLeft(minutes, 2, '0');
}

std::string EventListLine(const EventRecord& event, size_t position) {
  std::string line = PadLeft(static_cast<int64_t>(position + 1), 3);
  line += Mark(event);
  line += event.tag();
  // The line starts in column 3, so column 14 follows after 11 characters.
  PadTo(line, 14);
  line += TypeName(event.tag());
  PadTo(line, 34);
  line += DaysText(event.Get(ef::kDays)) + "  " +
          ClockText(event.Get(ef::kStartHour), event.Get(ef::kStartMinute));
  PadTo(line, 52);
  int length_minutes = event.Get(ef::kLengthMinutes);
  int length_hours = event.Get(ef::kLengthHours);
  // A zero length is shown as 00:01; the record itself keeps its zeros.
  if (length_hours == 0 && length_minutes == 0) length_minutes = 1;
  line += ClockText(length_hours, length_minutes);
  PadTo(line, 60);
  line += std::to_string(event.Get(ef::kErrorlevel));
  PadTo(line, 66);
  return line + ProgramName(event.Get(ef::kFilename));
}

}  // namespace zpm
