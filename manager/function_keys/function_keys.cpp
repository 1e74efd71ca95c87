/*
 * Turns the number of a pressed function key into a program run. The main loop reaches
 * RunFunctionKey through a hook; it checks the protection, copies the key's record out of the
 * configuration, asks for a node when the record's texts hold a node macro, puts the number into
 * the copy and hands that copy to the external runner. An early return at one of these steps
 * leaves the program unstarted, and the log line is written just before the run.
 */
#include "manager/function_keys/function_keys.h"
#include "manager/screen/protection.h"

#include "foundation/config/config_record.h"
#include "foundation/run/log.h"
#include "foundation/text/macros.h"
#include "foundation/text/text_trim.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "manager/function_keys/function_keys_window.h"
#include "manager/runner/external_runner.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr Rect kNodeBox{17, 11, 60, 17};
constexpr int kBoxTitleColumn = 28;
constexpr int kLabelColumn = 19;
constexpr int kNodeRow = 13;
constexpr int kHintRow = 15;
constexpr int kNodeFieldColumn = 25;
constexpr int kNodeFieldWidth = 3;
constexpr int kHighestNode = 255;
constexpr int kKeysPerRow = 12;

bool Contains(const std::string& upper_text, const char* macro) {
  return upper_text.find(macro) != std::string::npos;
}

// A number from 1 to 255 in the field's text, else no value.
std::optional<int> NodeNumberOf(const std::string& text) {
  std::string_view digits = TrimBlanks(text);
  // At most three digits keep the sum within 999, so it cannot overflow; "007" gives 7, while "0"
  // and "256" fail the range check below.
  if (digits.empty() || digits.size() > static_cast<size_t>(kNodeFieldWidth)) return std::nullopt;
  int node = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    node = node * 10 + (c - '0');
  }
  if (node < 1 || node > kHighestNode) return std::nullopt;
  return node;
}

bool FunctionKeysAllowed(ManagerContext& context) {
  return ProtectionPassed(context, cfg::kProtectFunctionKeys);
}

}  // namespace

std::string FunctionKeyName(int key) {
  if (key < kFirstFunctionKey || key > kLastFunctionKey) return {};
  if (key <= kKeysPerRow) return "F" + std::to_string(key);
  return "Shift-F" + std::to_string(key - kKeysPerRow);
}

bool NeedsNodeNumber(const ExternalProgram& program) {
  // Contains compares letter by letter with upper-case macro names, so both texts must be in upper
  // case before the search.
  std::string file = UpperAscii(program.Get(program_field::kProgramFile));
  std::string switches = UpperAscii(program.Get(program_field::kSwitches));
  for (const std::string& text : {file, switches}) {
    if (Contains(text, "$NODE$") || Contains(text, "$TASK$")) return true;
  }
  return Contains(switches, "$[PADNODE]") || Contains(switches, "$[PADTASK]");
}

std::optional<int> AskNodeNumber(Screen& screen) {
  uint8_t colour = screen.palette()[slot::kWindowFrames];
  OpenWindow(screen, kNodeBox, colour);
  WriteAt(screen, kBoxTitleColumn, kNodeBox.top, screen.palette()[slot::kTitles],
          " Node number required ");
  WriteAt(screen, kLabelColumn, kNodeRow, colour, "Node:");
  WriteAt(screen, kLabelColumn, kHintRow, colour, "Function key requires a node/task number");
  // The field starts with 1, so Enter alone chooses node 1.
  std::string text = "1";
  std::optional<int> node;
  // Only a valid number or a break ends the loop: Enter on 300 leaves node empty and the same text
  // is edited again.
  while (!node) {
    UiKey key =
        EditText(screen, kNodeFieldColumn, kNodeRow, kNodeFieldWidth, FieldType::kNumber, text);
    // Nobody at the keyboard: a program meant for one node must not run for another.
    if (key == ui_key::kEsc || key == ui_key::kNone) break;
    if (key == ui_key::kEnter) node = NodeNumberOf(text);
  }
  CloseWindow(screen);
  return node;
}

void RunFunctionKey(ManagerContext& context, int key) {
  if (key < kFirstFunctionKey || key > kLastFunctionKey) return;
  if (!FunctionKeysAllowed(context)) return;
  // A copy: the replaced macros never reach the configuration in memory.
  ExternalProgram program = context.config().Get(cfg::FunctionKey(key - 1));
  std::string title = program.Get(program_field::kProgramTitle);
  if (TrimBlanks(title).empty()) return;  // a key nobody put a program on
  // A key with a title but no program is reported by name, unlike the blank key above.
  if (!program.HasProgramFile()) {
    ReportProgramNotDefined(context, FunctionKeyName(key) + " key (" + title + ")");
    return;
  }
  // The node is settled before the log line is written, so cancelling the box leaves no record of
  // a start.
  if (NeedsNodeNumber(program)) {
    std::optional<int> node = AskNodeNumber(context.screen);
    if (!node) return;
    for (StringField field : {program_field::kProgramFile, program_field::kSwitches}) {
      program.Set(field, ExpandNodeFirst(program.Get(field), *node));
    }
  }
  context.log.WriteStatus(log_char::kTrivial, "User key: <" + FunctionKeyName(key) + "> " + title);
  // The runner changes to the program's directory and back.
  RunExternalProgram(context, true, program);
}

void ConnectFunctionKeys(ManagerContext& context) {
  // The lambdas keep a reference, so the context must still exist whenever a hook is called.
  context.hooks.function_key = [&context](int key) { RunFunctionKey(context, key); };
  context.hooks.user_keys_help = [&context] { ShowFunctionKeys(context); };
}

}  // namespace zpm
