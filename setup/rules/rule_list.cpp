// The "User functions" list: the ten semaphore rules of the configuration, one line
// each with the summaries of its statement and action.
#include <string>

#include "foundation/config/config_record.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "setup/editors/list_window.h"
#include "setup/menus/menu_frames.h"
#include "setup/rules/rule_detail_window.h"
#include "setup/rules/rule_texts.h"
#include "setup/session/help_sections.h"

namespace zpm {

namespace {
const WindowFrame kList{Rect{2, 6, 78, 19}, "User functions"};
constexpr int kFirstRow = 8;
constexpr int kNumberColumn = 4;
constexpr int kStatementColumn = 16;
constexpr int kActionColumn = 47;
constexpr char kHelp[] = "User definable functions";

// The whole row is rebuilt at each call: the number cell carries the selection attribute, and both
// summaries are cut and then padded to their column width, so a shorter or empty text wipes out
// what stood there. Index 9 gives row 17 and the number " 10 ".
void DrawRule(Screen& screen, const ConfigRecord& config, int index, bool selected) {
  const int row = kFirstRow + index;
  std::string number = " " + PadLeft(std::to_string(index + 1), 2) + " ";
  WriteAt(screen, kNumberColumn, row, selected ? 0x71 : 0x07, number);
  FieldRecord rule = config.Rule(index);
  // A rule that RuleIsShown rejects keeps its number but gets two blank columns, even when action
  // data is still stored in it.
  bool shown = RuleIsShown(rule);
  std::string statement = shown ? StatementSummary(rule) : "";
  std::string action = shown ? ActionSummary(rule) : "";
  WriteAt(screen, kStatementColumn, row, 0x03,
          PadRight(statement.substr(0, kStatementSummaryWidth), kStatementSummaryWidth));
  WriteAt(screen, kActionColumn, row, 0x03,
          PadRight(action.substr(0, kActionSummaryWidth), kActionSummaryWidth));
}

void DrawList(Screen& screen, const ConfigRecord& config, int selected) {
  for (int i = 0; i < kRuleCount; ++i) DrawRule(screen, config, i, i == selected);
}

// The index counts from 0 and the detail window from 1, so index 0 opens as rule 1. The window
// works on the local record, so SetRule must follow it to bring the result, including a change to
// Inactive on closing, into the configuration.
void EditRule(SetupSession& session, int index) {
  FieldRecord rule = session.config.Rule(index);
  EditRuleDetail(session, kList, index + 1, rule);
  session.config.SetRule(index, rule);
}
}  // namespace

void EditRules(SetupSession& session) {
  RunSelectionList(session, SelectionList{MiscellaneousMenuFrame(session.screen), kList, kHelp,
                                          help_section::kUserFunctions, kRuleCount,
                                          [&](int selected) {
                                            DrawList(session.screen, session.config, selected);
                                          },
                                          [&](int selected) { EditRule(session, selected); }});
}

}  // namespace zpm
