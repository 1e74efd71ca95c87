/*
 * Describes the screen of fourteen directory fields and supplies two hooks to the screen runner.
 * One hook refuses to close the screen while both inbound paths are the same. The other opens the
 * fax file specifications from the FaxInbound item. Both work on the record being edited, so they
 * see values as soon as they are typed.
 */
#include "foundation/config/config_record.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/ui_keys.h"
#include "platform/files/dos_path.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/fax_specifications.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {
namespace {

// From value column 17 the field ends at column 76, inside the frame's right edge at 78.
constexpr int kPathWidth = 60;
// Compared with run.selected, an index into def.items, so it must change when an item is inserted
// above FaxInbound.
constexpr int kFaxInboundItem = 6;

// Compares the text without regard to case, so "C:\IN\" equals "c:\in\". Two empty paths do not
// count as the same, which lets a record with neither filled in be left.
bool SameInbounds(const FieldRecord& r) {
  const std::string inbound = r.Get(cfg::kInbound);
  return !inbound.empty() && EqualsIgnoringCase(inbound, r.Get(cfg::kSecInbound));
}

bool MayLeave(ScreenRun& run, bool by_timer) {
  if (!SameInbounds(run.record)) return true;
  // The timer is refused without a message, and the screen simply stays open.
  if (by_timer) return false;
  Screen& screen = run.screen();
  ShowFrameInactive(screen, run.def.frame);
  ShowMessageBox(screen, Rect{13, 8, 67, 12}, 15,
                 "\"Inbound\" and \"SecInbound\" paths cannot be the same", "", 10'000);
  // Keys typed while the message was up are dropped, so that they do not act on the screen once it
  // is active again.
  screen.keyboard().Flush();
  ShowFrameActive(screen, run.def.frame);
  run.ShowHelp();
  return false;
}

// Returning false tells the runner that the key was not taken, which includes F4 on another item.
// The fax screen edits this same record, with this window as its parent.
bool FaxKey(ScreenRun& run, UiKey key) {
  if (key != ui_key::kF4 || run.selected != kFaxInboundItem) return false;
  RunConfigScreen(run.session, FaxSpecificationsScreen(), run.record, run.def.frame);
  return true;
}

}  // namespace

ScreenDef PathnamesScreen() {
  ScreenDef def{WindowFrame{Rect{2, 6, 78, 23}, "Pathnames"}, 4, 17, 8, help_section::kPathnames};
  auto path = [](int row, std::string_view label, std::string_view help, StringField field) {
    return PathItem(row, label, help, field, kPathWidth);
  };
  def.items = {
      path(0, "System", "System directory where all the system files are stored", cfg::kSystem),
      path(1, "Netmail", "Netmail directory", cfg::kNetmail),
      path(2, "Nodelist", "Nodelist directory", cfg::kNodelist),
      path(3, "Inbound", "Directory where all incoming files in unsecured mail sessions are stored",
           cfg::kInbound),
      path(4, "SecInbound", "Inbound directory used with secured session", cfg::kSecInbound),
      path(5, "AltInbound", "Alternative inbound directory for received files", cfg::kAltInbound),
      path(6, "FaxInbound",
           "Inbound directory where all incoming faxes are stored (~F4~-Edit the filespecs)",
           cfg::kFaxInbound),
      path(7, "Packets", "Directory where ZenoPost keeps its temporary packets", cfg::kPackets),
      path(8, "Common",
           "Directory where node information is stored (~Empty~-BBS environment variable)",
           cfg::kCommon),
      path(9, "Userbase", "Directory where user database files are stored", cfg::kUserbase),
      path(10, "Temporary", "Temporary directory", cfg::kTemporary),
      path(11, "Swapping", "Directory where the files used for swapping are stored",
           cfg::kSwapping),
      path(12, "Semaphore 1", "Directory where all the semaphore files are stored",
           cfg::kSemaphore1),
      path(13, "Semaphore 2", "Secondary semaphore directory", cfg::kSemaphore2),
  };
  def.may_leave = MayLeave;
  def.extra_key = FaxKey;
  return def;
}

}  // namespace zpm
