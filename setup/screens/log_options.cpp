#include "foundation/config/config_record.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

constexpr int kDebugBit = 10;
// 1024 - 1 = 0x3FF, which is bits 0 to 9.
constexpr uint16_t kAllButDebug = (1u << kDebugBit) - 1;
constexpr uint16_t kDebug = 1u << kDebugBit;

// DEBUG stands for every other item: choosing it leaves it alone, and choosing any
// other item while it is on starts from all of them.
void ToggleLogBit(FieldRecord& r, int bit) {
  // With DEBUG on (0x400), choosing bit 2 first gives 0x3FF and then 0x3FB. Choosing DEBUG itself
  // goes through 0x3FF and 0x7FF back to 0x400, so its own row cannot switch it off.
  uint16_t bits = r.Get(cfg::kLogOptions);
  if (bits & kDebug) bits = static_cast<uint16_t>((bits | kAllButDebug) & ~kDebug);
  bits = static_cast<uint16_t>(bits ^ (1u << bit));
  if (bits & kDebug) bits = static_cast<uint16_t>(bits & ~kAllButDebug);
  r.Set(cfg::kLogOptions, bits);
}

}  // namespace

ScreenDef LogOptionsScreen() {
  ScreenDef def{WindowFrame{Rect{23, 7, 56, 21}, "Log options"}, 25, 52, 9,
                help_section::kLogOptions};
  static constexpr std::string_view kLabels[] = {
      "! Fatal errors",        "? Other errors",           "$ Accounting info",
      "* Received files",      "+ Brief messages",         "- Trivial messages",
      ": Existing semaphores", "% Transfer messages",      "# Password errors",
      "~ Session information", "  DEBUG: All of the above"};
  for (int bit = 0; bit <= kDebugBit; ++bit) {
    ScreenItem item = ToggleItem(bit, kLabels[bit], "",
                                 FlagField{cfg::kLogOptions.offset, static_cast<uint8_t>(bit)});
    item.action = [bit](ScreenRun& run) { ToggleLogBit(run.record, bit); };
    def.items.push_back(item);
  }
  def.timer = false;
  def.help = HelpMode::kKeep;
  return def;
}

}  // namespace zpm
