#include "foundation/config/config_record.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

// 255 is a stored value of the BBS software field like the others, and the one Normalise falls
// back to.
constexpr uint8_t kBbsDisabled = 255;
constexpr uint8_t kShortestBlackout = 5;

// Each test looks at one field alone, so their order does not matter. A field is written just when
// its value has to change.
void Normalise(FieldRecord& r) {
  if (r.Get(cfg::kYourCountryCode) == 0) r.Set(cfg::kYourCountryCode, 1);
  // A timer of 3 becomes 5; there is no upper test, as a byte cannot pass 255.
  if (r.Get(cfg::kBlackoutTimer) < kShortestBlackout) r.Set(cfg::kBlackoutTimer, kShortestBlackout);
  if (r.Get(cfg::kMailerVersion) != 0) r.Set(cfg::kMailerVersion, 0);
  const uint8_t bbs = r.Get(cfg::kBbsSoftware);
  // Values 2 and 4 to 254 have no entry in the list below and become 255, so the item has a name
  // to show: 7 turns into Disabled, while 0, 1 and 3 stay.
  if (bbs == 2 || (bbs >= 4 && bbs < kBbsDisabled)) r.Set(cfg::kBbsSoftware, kBbsDisabled);
  if (r.Get(cfg::kActiveNodes) == 0) r.Set(cfg::kActiveNodes, 1);
}

}  // namespace

ScreenDef GlobalOptionsScreen() {
  ScreenDef def{WindowFrame{Rect{21, 6, 63, 22}, "Global options"}, 23, 42, 8,
                help_section::kGlobalOptions};
  ScreenItem blackout =
      NumberItem(2,
                 "\xC0"
                 "Blackout timer",
                 "Blackout timer (in seconds)", ItemKind::kByte, cfg::kBlackoutTimer, 3, 255);
  blackout.shown = NumberOr(cfg::kBlackoutTimer, -1, "", " seconds");
  ScreenItem mailer{6, "Mailer version", "ZenoPost version", ItemKind::kFixed, cfg::kMailerVersion};
  mailer.shown = [](const FieldRecord&) { return std::string("ZenoPost 2.29"); };
  ScreenItem visible = NumberItem(9, "Visible nodes", "The amount of nodes to display at a time",
                                  ItemKind::kByte, cfg::kVisibleNodes, 3, 15);
  visible.shown = NumberOr(cfg::kVisibleNodes, 0, "Disabled");
  ScreenItem bbs_node =
      NumberItem(12, "Inst'l to the BBS", "Install ZPMGR on one of the nodes (usually nodes + 1)",
                 ItemKind::kByte, cfg::kInstlToTheBbs, 3, 255);
  bbs_node.shown = NumberOr(cfg::kInstlToTheBbs, 0, "Inactive");
  def.items = {
      NumberItem(0, "Your country code", "Your country code", ItemKind::kWord,
                 cfg::kYourCountryCode, 3, 999),
      ToggleItem(1, "Screen blanking",
                 "Blank screen when blackout timer has expired and no activity",
                 cfg::kScreenBlanking),
      blackout,
      ToggleItem(3, "Time format", "Time format (separators will be taken from the environment)",
                 cfg::kTimeFormat24Hrs, {{0, "12 hrs"}, {1, "24 hrs"}}),
      ToggleItem(4, "Enable bright BG",
                 "Enable bright background colors and disable blinking (EGA/VGA)",
                 cfg::kEnableBrightBg),
      ToggleItem(5, "\xC0Reset bright BG", "Enable blinking upon termination (EGA/VGA)",
                 cfg::kResetBrightBg),
      mailer,
      CycleItem(7, "BBS software", "BBS software", cfg::kBbsSoftware,
                {{0, "RemoteAccess 2.0x"},
                 {1, "Concord 0.01 Gamma-2"},
                 {3, "PCBoard 15.x"},
                 {kBbsDisabled, "Disabled"}}),
      NumberItem(8, "Active nodes", "Number of active nodes (1-255)", ItemKind::kByte,
                 cfg::kActiveNodes, 3, 255, 1),
      visible,
      ToggleItem(10,
                 "\xC0"
                 "Display info",
                 "When disabled ZPMGR will not display information about the active nodes",
                 cfg::kDisplayInfo),
      ToggleItem(11, "Announce users",
                 "When enabled ZPMGR will announce all logins/logouts to the other lines",
                 cfg::kAnnounceUsers),
      bbs_node,
  };
  def.blank_before_number = 11;
  def.normalise = Normalise;
  return def;
}

}  // namespace zpm
