/*
 * Builds the definition of the Semaphores screen: one action that opens the node-status editor,
 * followed by text fields that are each tied to a configuration setting. Nothing is read or saved
 * here; the function only describes the items and returns the definition by value for a caller to
 * run.
 */
#include "foundation/config/config_record.h"
#include "setup/node_status/node_status_editor.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/screen_tables.h"
#include "setup/session/help_sections.h"

namespace zpm {

ScreenDef SemaphoresScreen() {
  ScreenDef def{WindowFrame{Rect{2, 6, 78, 23}, "Semaphores"}, 4, 18, 8, help_section::kSemaphores};
  // Gives all the name fields the same width of 59, so a change here affects every one of them.
  auto name = [](int row, std::string_view label, std::string_view help, StringField field) {
    return TextItem(row, label, help, field, 59);
  };
  // Row 1 stays free, which sets the action apart from the names. The action captures nothing and
  // takes the session and frame from the run it is given, so it stays valid after this function
  // returns. The frame it passes on is this screen's own, as the parent the editor stands over.
  def.items = {
      ActionItem(0, "Node status", "Status indicator semaphores",
                 [](ScreenRun& run) { EditNodeStatus(run.session, run.def.frame); }),
      name(2, "Toss mail", "Search for incoming mail when this semaphore exists", cfg::kTossMail),
      name(3, "Scan msgbase", "Scan message base for new echomail and netmail", cfg::kScanMsgbase),
      name(4, "Process .TIC", "Search for incoming .TIC files when this semaphore exists",
           cfg::kProcessTic),
      name(5, "Force toss",
           "Force starting of incoming mail processor even if no mail packets exist",
           cfg::kForceToss),
      name(6, "Force .TIC",
           "Force starting of incoming file processor even it no file packets exist",
           cfg::kForceTic),
      name(7, "New local",
           "Semaphore indicates that new local mail has been written \xCD\xCD\x10 start mail "
           "scanner",
           cfg::kNewLocal),
      name(8, "New echomail", "Semaphore indicates that new echomail has been written",
           cfg::kNewEchomail),
      name(9, "New netmail", "Semaphore indicates that new netmail has been written",
           cfg::kNewNetmail),
      name(10, "ECHOMAIL.JAM", "Full path to ECHOMAIL.JAM or .HMB if used in Hudson environment",
           cfg::kEchomailJam),
      name(11, "NETMAIL.JAM", "Full path to NETMAIL.JAM or .HMB if used in Hudson environment",
           cfg::kNetmailJam),
      name(12, "Received",
           "Scan for new mail and file packets (equals to MailExit semaphore in ZPSETUP)",
           cfg::kReceived),
      name(13, "ZPMGR online",
           "Indicates to the BBS software that ZPMGR is on-line in one of the nodes",
           cfg::kZpmgrOnline),
  };
  return def;
}

}  // namespace zpm
