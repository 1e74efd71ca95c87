#include "setup/screens/fax_specifications.h"

#include <array>

#include "foundation/config/config_record.h"
#include "setup/screens/item_builders.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

// One label for each specification; a larger kFaxSpecCount without new labels would leave the
// added rows blank. The leading blank lines up 1 to 9 with 10.
constexpr std::array<std::string_view, kFaxSpecCount> kNumbers = {" 1", " 2", " 3", " 4", " 5",
                                                                  " 6", " 7", " 8", " 9", "10"};

}  // namespace

ScreenDef FaxSpecificationsScreen() {
  ScreenDef def{WindowFrame{Rect{30, 7, 49, 20}, "FaxInbound"}, 32, 36, 9,
                help_section::kPathnames};
  def.help = HelpMode::kFixed;
  def.fixed_help = "Filenames to search from the fax inbound directory. Wildcards allowed";
  for (int i = 0; i < kFaxSpecCount; ++i) {
    // Masks take wild cards, which a file-name field refuses.
    def.items.push_back(TextItem(i, kNumbers[static_cast<size_t>(i)], "", cfg::FaxFileSpec(i), 12));
  }
  return def;
}

}  // namespace zpm
