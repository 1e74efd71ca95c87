#include "foundation/config/config_record.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

constexpr std::string_view kTimeHelp =
    "If start time is 00:00 and end time is 00:00, audio is always enabled";

// highest is a character, not a number: Digit('7', '5') is false, which is how a minute such as 75
// is refused.
bool Digit(char c, char highest) { return c >= '0' && c <= highest; }

// HH:MM with hours 0..2x and minutes 0..59 (any third character, which becomes ":").
void NormaliseTime(FieldRecord& r, StringField field) {
  std::string time = r.Get(field);
  // The length is tested first because the later tests index characters 0 to 4. "9:30" has four
  // characters and becomes "00:00".
  if (time.size() != 5 || !Digit(time[0], '2') || !Digit(time[1], '9') || !Digit(time[3], '5') ||
      !Digit(time[4], '9')) {
    time = "00:00";
  }
  // Reached with five characters in every case, so index 2 exists; "12.30" is stored as "12:30".
  time[2] = ':';
  r.Set(field, time);
}

}  // namespace

ScreenDef AudioControlScreen() {
  ScreenDef def{WindowFrame{Rect{31, 7, 57, 20}, "Audio control"}, 33, 51, 9,
                help_section::kAudioControl};
  ScreenItem start{8, "Audio start time", kTimeHelp, ItemKind::kTime, cfg::kAudioStartTime};
  ScreenItem end{9, "Audio end time", kTimeHelp, ItemKind::kTime, cfg::kAudioEndTime};
  def.items = {
      ToggleItem(0, "Clock", "Enable clock ticks (tick every one minute)", cfg::kClock),
      ToggleItem(1, "BBS caller", "Make noise when a human caller has entered the BBS",
                 cfg::kBbsCaller),
      ToggleItem(2, "Session started", "Make noise when a mail session has started",
                 cfg::kSessionStarted),
      ToggleItem(3, "Session ended", "Make noise when a mail session has ended",
                 cfg::kSessionEnded),
      ToggleItem(4, "Mail waiting", "Make noise if unreceived mail exists", cfg::kMailWaiting),
      ToggleItem(5, "Fax waiting", "Make noise if a new fax exists", cfg::kFaxWaiting),
      ToggleItem(6, "Fatal error", "Make noise if a fatal error occurs", cfg::kFatalError),
      start,
      end,
  };
  def.timer = false;
  def.normalise = [](FieldRecord& r) {
    NormaliseTime(r, cfg::kAudioStartTime);
    NormaliseTime(r, cfg::kAudioEndTime);
  };
  return def;
}

}  // namespace zpm
