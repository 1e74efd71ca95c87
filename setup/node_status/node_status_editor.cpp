/*
 * Edits the status record of one node. EditNodeStatus asks for the node, loads or creates its
 * record, keeps an untouched copy and runs the screen that NodeStatusScreen builds. When the user
 * or the timer leaves that screen, SaveOnLeaving compares the record with the copy and saves it if
 * a field differs.
 */
#include "setup/node_status/node_status_editor.h"

#include <array>
#include <string>

#include "setup/node_status/node_number_prompt.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/item_builders.h"
#include "setup/session/help_sections.h"
#include "setup/session/save_question.h"

namespace zpm {
namespace {

namespace tf = task_status_field;

constexpr int kNameWidth = 50;
constexpr int kTemplateWidth = 58;

struct NodeItem {
  int row;
  std::string_view label;
  StringField field;
  std::string_view help;
};

// Both the screen and the change test walk this table, so an entry added here is shown and
// compared alike. Rows 4 to 6 are left out, which separates the semaphore names from the
// templates.
const std::array<NodeItem, 11> kItems = {{
    {0, "Mailer alive ", tf::kMailerAlive, "Mailer is alive (ZPALIVE.<task>)"},
    {1, "Mailer asleep", tf::kMailerAsleep, "Task is asleep"},
    {2, "Mail session ", tf::kMailSession, "Mailer is having a mail session (ZPINSESS.<task>)"},
    {3, "User on-line ", tf::kUserOnlineSemaphore,
     "User has been logged into the BBS (eg. RABUSY.<node>)"},
    {7, "Logging in   ", tf::kLoggingIn, "User is logging in to the BBS"},
    {8, "Task inactive", tf::kTaskInactive, "Task/Node is inactive"},
    {9, "User on-line ", tf::kUserOnline, "Task/Node is having a user on-line in the BBS"},
    {10, "Waiting call ", tf::kWaitingCall, "Mailer is waiting for a call or event"},
    {11, "Task asleep  ", tf::kTaskAsleep, "Task/Node is asleep"},
    {12, "Session      ", tf::kSession, "Task/Node is having a mail session"},
    {13, "ZPTerminal   ", tf::kZpTerminal, "Task is in ZPTerminal"},
}};

std::string FileName(const SetupSession& session) {
  return session.home + std::string(kTaskStatusFileName);
}

// Compares only the fields in kItems; a difference elsewhere in the record would not lead to a
// save.
bool Changed(const FieldRecord& now, const FieldRecord& before) {
  for (const NodeItem& item : kItems) {
    if (now.Get(item.field) != before.Get(item.field)) return true;
  }
  return false;
}

// Y saves (a failed write stays in the editor, nothing lost), N leaves, Esc stays.
bool SaveOnLeaving(SetupSession& session, ScreenRun& run, const FieldRecord& before,
                   bool by_timer) {
  if (!Changed(run.record, before)) return true;
  // When the timer ran out there may be nobody to answer, so changes are saved without the
  // question.
  SaveAnswer answer = by_timer ? SaveAnswer::kYes : AskSaveChanges(session);
  if (answer == SaveAnswer::kNo) return true;
  if (answer == SaveAnswer::kYes) {
    int error = 0;
    if (SaveTaskStatusRecord(FileName(session), TaskStatusRecord(run.record), &error)) return true;
    ShowWriteFailure(session, FileName(session), error, "Press any key to continue");
  }
  // Reached when the question was answered with neither Y nor N, or when the write failed. The
  // question or message stood over the screen, so frame and help line are drawn again.
  ShowFrameActive(run.screen(), run.def.frame);
  run.ShowHelp();
  return false;
}

// A file that cannot be read and a node without an entry both lead to a new record. It exists only
// in memory until SaveOnLeaving writes it.
TaskStatusRecord RecordOf(const SetupSession& session, uint8_t node) {
  auto records = ReadTaskStatusFile(FileName(session));
  if (records) {
    if (auto found = FindTaskStatus(*records, node)) return *found;
  }
  return NewTaskStatusRecord(node);
}

std::string TitleOf(uint8_t node) {
  return node == 0 ? std::string("Default settings") : "Node " + std::to_string(node);
}

}  // namespace

ScreenDef NodeStatusScreen(SetupSession& session, uint8_t node, const TaskStatusRecord& before) {
  ScreenDef def{WindowFrame{Rect{2, 5, 78, 22}, TitleOf(node)}, 4, 19, 7,
                help_section::kSemaphores};
  for (const NodeItem& item : kItems) {
    // A field whose maximum is 50 gets 50 columns; any other gets 58, whatever its own maximum.
    const int width = item.field.max == kNameWidth ? kNameWidth : kTemplateWidth;
    def.items.push_back(TextItem(item.row, item.label, item.help, item.field, width));
  }
  // The copy is captured by value because the function outlives this call inside the returned
  // definition. The session is captured by reference and must outlive the screen.
  def.may_leave = [&session, before](ScreenRun& run, bool by_timer) {
    return SaveOnLeaving(session, run, before, by_timer);
  };
  return def;
}

void EditNodeStatus(SetupSession& session, const WindowFrame& parent) {
  std::optional<uint8_t> node = AskNodeNumber(session);
  if (!node) return;
  TaskStatusRecord record = RecordOf(session, *node);
  // Must be taken before the screen runs: RunConfigScreen edits record, and without a separate
  // copy there would be nothing to compare with.
  const TaskStatusRecord before = record;
  RunConfigScreen(session, NodeStatusScreen(session, *node, before), record, parent);
}

}  // namespace zpm
