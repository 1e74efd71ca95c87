#include "setup/rules/rule_detail_window.h"

#include <string>
#include <vector>

#include "foundation/config/config_record.h"
#include "foundation/config/rule_record.h"
#include "foundation/ui/field_editor.h"
#include "setup/rules/rule_texts.h"
#include "setup/screens/config_screen.h"
#include "setup/screens/item_builders.h"
#include "setup/screens/program_entry_editor.h"
#include "setup/session/help_sections.h"

namespace zpm {

namespace {
constexpr Rect kDetailFrame{1, 9, 80, 16};
constexpr int kLabelColumn = 3;
constexpr int kValueColumn = 18;
constexpr int kFirstRow = 11;
constexpr int kShownWidth = 57;
constexpr int kDataWidth = 60;

ProgramEntryForm ExecuteForm() {
  ProgramEntryForm form;
  form.frame = WindowFrame{Rect{4, 8, 76, 20}, "Execute external"};
  form.section = help_section::kUserFunctions;
  form.program_file_help = "Program file name. It must be found from the DOS path";
  form.semaphore_extension = true;
  return form;
}

class RuleDetail {
 public:
  RuleDetail(SetupSession& session, int number, FieldRecord& rule)
      : session_(session),
        rule_(rule),
        def_{WindowFrame{kDetailFrame, "User function " + std::to_string(number)}, kLabelColumn,
             kValueColumn, kFirstRow, help_section::kUserFunctions} {
    def_.value_width = kShownWidth;
    def_.items = Items();
  }

  void Run(const WindowFrame& list) {
    RunConfigScreen(session_, def_, rule_, list);
    // Only after the screen is left, so that a rule may be half filled in while it is edited.
    DeactivateIncompleteRule(rule_);
  }

 private:
  bool Active() const { return StatementOf(rule_) != rule_statement::kInactive; }
  bool Executes() const { return ActionKindOf(rule_).program_entry; }

  void EditData(StringField field, int row) {
    std::string text = rule_.Get(field);
    EditText(session_.screen, kValueColumn, row, kDataWidth, FieldType::kText, text);
    rule_.Set(field, text);
  }

  void EditActionData(int row) {
    if (!Executes()) return EditData(rule_field::kActionArgument, row);
    // A separate object is edited, so it has to be put back at its offset in the rule; without Put
    // the changes would be lost.
    ExternalProgram program = RuleProgram(rule_);
    EditProgramEntry(session_, ExecuteForm(), program, def_.frame);
    rule_.Put(rule_field::kProgramOffset, program);
  }

  // While the rule is Inactive only its statement can be chosen.
  ScreenItem WhileActive(ScreenItem item) {
    // Asks the live rule, so choosing a statement opens the other lines and going back to Inactive
    // locks them.
    item.available = [this](const FieldRecord&) { return Active(); };
    return item;
  }

  std::vector<ScreenItem> Items() {
    return {
        OwnItem(
            0, "Statement", "Statement",
            [this](const FieldRecord&) { return std::string(StatementName(StatementOf(rule_))); },
            [this](ScreenRun&) {
              rule_.Set(rule_field::kStatement,
                        static_cast<uint16_t>(NextStatement(StatementOf(rule_))));
            }),
        WhileActive(OwnItem(
            1, "Statement.data", "Statement data",
            [this](const FieldRecord&) { return rule_.Get(rule_field::kStatementArgument); },
            [this](ScreenRun& run) { EditData(rule_field::kStatementArgument, run.row()); })),
        WhileActive(OwnItem(
            2, "Action", "Action",
            [this](const FieldRecord&) {
              return Active() ? std::string(ActionName(ActionOf(rule_))) : std::string();
            },
            [this](ScreenRun&) {
              rule_.Set(rule_field::kAction, static_cast<uint16_t>(NextAction(ActionOf(rule_))));
            })),
        WhileActive(OwnItem(
            3, "Action.data", "Action data",
            [this](const FieldRecord&) { return Active() ? ActionData(rule_) : std::string(); },
            [this](ScreenRun& run) { EditActionData(run.row()); })),
    };
  }

  SetupSession& session_;
  FieldRecord& rule_;
  ScreenDef def_;
};
}  // namespace

void EditRuleDetail(SetupSession& session, const WindowFrame& list, int number, FieldRecord& rule) {
  RuleDetail(session, number, rule).Run(list);
}

}  // namespace zpm
