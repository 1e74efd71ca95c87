#include "foundation/config/config_record.h"
#include "foundation/records/external_program.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/program_entry_editor.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

// Values start at column 19, so 58 characters end at column 76, inside the frame's right edge at
// 78.
constexpr size_t kShownWidth = 58;

// The slot says where in the configuration the program entry lies, and the label also goes to the
// entry editor.
struct Utility {
  std::string_view label;
  ProgramSlot slot;
  std::string_view help;
};

// Screen order; the record keeps the Fax viewer after Session end.
const Utility kUtilities[] = {
    {"Mail reader", cfg::kMailReader, "Full path to the external mail reader"},
    {"Msg editor", cfg::kMsgEditor, "Full path to the external message editor"},
    {"Node manager", cfg::kNodeManager,
     "Full path to the nodelist compiler/manager (eg. ZPNC.EXE)"},
    {"Fax viewer", cfg::kFaxViewer, "Full path to the external fax file viewer"},
    {"Editor", cfg::kEditor, "Full path to the external file editor used with ~F3~ in ZPMSETUP"},
    {"Toss mail", cfg::kTossMailProgram, "Filename to execute when tossing mail"},
    {"Scan mail", cfg::kScanMail, "Filename to execute when scanning the message base"},
    {"Toss files", cfg::kTossFiles, "Filename to execute when processing incoming files"},
    {"Import mail", cfg::kImportMail, "Filename to execute when importing netmails"},
    {"Upd nodelist", cfg::kUpdNodelist, "Filename to execute when updating nodelists"},
    {"Session start", cfg::kSessionStart, "Filename to execute when a mail session starts"},
    {"Session end", cfg::kSessionEnd, "Filename to execute when a mail session ends"},
    {"Caller in", cfg::kCallerIn, "Filename to execute when a human caller enters the BBS"},
    {"Caller out", cfg::kCallerOut, "Filename to execute when a human caller logs out of the BBS"},
};

std::string ProgramAndSwitches(const FieldRecord& record, ProgramSlot slot) {
  // The entry is cut out of the configuration at the slot's offset, and its fields are then read
  // relative to the start of that slice.
  ExternalProgram program(record.Slice(slot.offset, kExternalProgramSize));
  std::string text =
      program.Get(program_field::kProgramFile) + " " + program.Get(program_field::kSwitches);
  // A long path can push the switches out of view; the stored entry is not shortened. An unused
  // slot with both fields empty gives a single blank.
  return text.substr(0, kShownWidth);
}

}  // namespace

ScreenDef ExternalUtilitiesScreen() {
  ScreenDef def{WindowFrame{Rect{2, 6, 78, 23}, "External utilities"}, 4, 19, 8,
                help_section::kExternalUtilities};
  int row = 0;
  for (const Utility& utility : kUtilities) {
    const Utility* u = &utility;
    ScreenItem item = ActionItem(row++, u->label, u->help, [u](ScreenRun& run) {
      EditProgramEntry(run.session, u->slot, u->label, run.def.frame);
    });
    item.shown = [u](const FieldRecord& r) { return ProgramAndSwitches(r, u->slot); };
    def.items.push_back(item);
  }
  return def;
}

}  // namespace zpm
