#include "foundation/config/config_record.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {

ScreenDef FilenamesScreen() {
  ScreenDef def{WindowFrame{Rect{8, 9, 72, 16}, "Filenames"}, 10, 21, 11, help_section::kFilenames};
  def.items = {
      TextItem(0, "Reply msg",
               "Full path to the file which will be sent when replying to a message",
               cfg::kReplyMsg, 50),
      TextItem(1, "USERNET", "Full path to the USERNET.XXX files (required w/PCBoard support)",
               cfg::kUsernet, 50),
      TextItem(2, "PCBSTATS", "Full path to the PCBSTATS.DAT file", cfg::kPcbstats, 50),
      TextItem(3, "Log file", "Full path to the log file", cfg::kLogFile, 50),
  };
  return def;
}

}  // namespace zpm
