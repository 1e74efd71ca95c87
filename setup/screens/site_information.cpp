/*
 * Describes the screen for the system's name, people, phone numbers, flags and top speed. Some
 * items stay locked until the one they build on is filled in, and the speed is picked from a list
 * instead of typed. Two hooks tidy the record, one when the screen opens and one before values are
 * drawn.
 */
#include "foundation/config/config_record.h"
#include "platform/files/dos_path.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/screens/speed_list.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

// Also an entry of the speed list, so PickSpeed opens with it selected.
constexpr int32_t kDefaultSpeed = 14400;

// An item that can be edited only when the one above it holds something.
ScreenItem Below(ScreenItem item, StringField above) {
  // Looks at one field only. Clearing "Phone 1" locks "Phone 2", but "Phone 3" stays editable as
  // long as "Phone 2" holds text.
  item.editable = [above](const FieldRecord& r) { return !r.Get(above).empty(); };
  return item;
}

void PickMaxBps(ScreenRun& run) {
  // No value comes back when the list was left without a choice, and the old speed then stays.
  if (std::optional<int32_t> speed = PickSpeed(run.session, run.record.Get(cfg::kMaxBps))) {
    run.record.Set(cfg::kMaxBps, *speed);
  }
}

}  // namespace

ScreenDef SiteInformationScreen() {
  ScreenDef def{WindowFrame{Rect{8, 7, 71, 19}, "Site information"}, 10, 20, 9,
                help_section::kSiteInformation};
  ScreenItem max_bps = ActionItem(8, "Max BPS", "Maximum connection (DCE) speed", PickMaxBps);
  // An action item is given no field here, so the value has to be turned into text by hand.
  max_bps.shown = [](const FieldRecord& r) { return std::to_string(r.Get(cfg::kMaxBps)) + " BPS"; };
  def.items = {
      TextItem(0, "Name", "Name of the system (eg. VELKORA SYSTEMS BBS)", cfg::kName, 35),
      TextItem(1, "Location",
               "What is the geographical location of the system (eg. Helsinki, Finland)",
               cfg::kLocation, 35),
      TextItem(2, "SysOp", "Who is the system operator", cfg::kSysOp, 35),
      Below(TextItem(3, "Co-SysOp", "If there is a co-operator please specify", cfg::kCoSysOp, 35),
            cfg::kSysOp),
      TextItem(4, "Phone 1", "Phone number of the system (eg. +000 00 000 000)", cfg::kPhone1, 35),
      Below(TextItem(5, "Phone 2", "Phone number of the second line", cfg::kPhone2, 35),
            cfg::kPhone1),
      Below(TextItem(6, "Phone 3", "Phone number of the third line", cfg::kPhone3, 35),
            cfg::kPhone2),
      TextItem(7, "Flags", "Nodelist flags", cfg::kFlags, 50, FieldType::kUpperText),
      max_bps,
  };
  // Covers flags stored earlier in lower case; the field's kUpperText type concerns what is typed.
  def.on_open = [](FieldRecord& r) { r.Set(cfg::kFlags, UpperAscii(r.Get(cfg::kFlags))); };
  def.normalise = [](FieldRecord& r) {
    if (r.Get(cfg::kMaxBps) == 0) r.Set(cfg::kMaxBps, kDefaultSpeed);
  };
  return def;
}

}  // namespace zpm
