/*
 * Lets the user edit a file from within the setup program. EditFile checks that an editor is
 * configured, asks for a file name and hands both to RunEditor, which saves the screen, launches
 * the program and puts the screen back. When the launcher reports that the program was not found,
 * the host's editor is run in its place and the substitution is logged. The name entered is kept
 * in the session and proposed at the next call.
 */
#include "setup/file_editor/file_editor.h"

#include "foundation/launch/launcher.h"
#include "foundation/run/log.h"
#include "foundation/text/macros.h"
#include "foundation/text/text_trim.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/base/environment.h"
#include "platform/files/dos_path.h"
#include "setup/session/entry_points.h"

namespace zpm {
namespace {

constexpr Rect kNoEditorWindow{3, 8, 77, 12};
constexpr Rect kFilenameWindow{2, 8, 78, 12};
constexpr int kNoEditorTimeoutMs = 10'000;
constexpr size_t kMaxArguments = 127;
constexpr std::string_view kEditorPrompt = "PROMPT=$mType \"EXIT\" to return to ZPMGR.$_$m$p$g";
constexpr std::string_view kFileMacro = "%FILE%";

void NoEditorMessage(Screen& screen) {
  OpenWindow(screen, kNoEditorWindow, 0x70, FrameStyle::kDouble);
  WriteAt(screen, 5, 10, 0x70,
          "It is impossible to use this feature if no file editor has been "
          "defined");
  ReadUiKeyUntil(screen, ClockMilliseconds(screen.clock()) + kNoEditorTimeoutMs);
  CloseWindow(screen);
  // Drops keys still queued, so that extra ones typed at the message do not act on the screen
  // underneath.
  screen.keyboard().Flush();
}

// The result is also empty when Enter is pressed on an empty field; EditFile treats every empty
// result as nothing to do.
std::string AskFileName(Screen& screen, const std::string& last) {
  OpenTitledWindow(screen, kFilenameWindow, screen.palette()[slot::kStandardWindow], "Filename");
  std::string name = last;
  UiKey key = EditLine(screen, 4, 10, 73, FieldType::kText, name);
  CloseWindow(screen);
  HideCursor(screen);
  return key == ui_key::kEnter ? name : std::string();  // Esc, or the field timed out
}

// The setup program keeps no log of its own: the line goes to the task
// manager's.
class SilentLogWindow : public LogWindow {
 public:
  void AddLine(std::string_view) override {}
  void ShowMessage(std::string_view) override {}
};

void LogFallback(SetupSession& session, std::string_view configured, std::string_view used) {
  SilentLogWindow window;
  Log log(session.screen.clock(), window);
  log.Configure(ExpandEnvironment(session.config.Get(cfg::kLogFile)),
                session.config.Get(cfg::kLogOptions));
  log.WriteLog(log_char::kPlain, "Editor '" + std::string(configured) + "' not found; ran '" +
                                     std::string(used) + "' instead");
}

// The host's editor on the file: its own switches from the variable, then the
// file.
LaunchResult RunHostEditor(SetupSession& session, std::string_view configured,
                           const std::string& file_argument) {
  std::string editor = HostEditor();
  // The first blank parts program and switches: "vi -n" gives program "vi" and arguments "-n".
  // Without a blank the whole value is the program.
  size_t blank = editor.find(' ');
  std::string program = editor.substr(0, blank);
  std::string arguments = blank == std::string::npos ? "" : editor.substr(blank + 1);
  if (!file_argument.empty()) arguments += (arguments.empty() ? "" : " ") + file_argument;
  LogFallback(session, configured, editor);
  return session.launcher.LaunchProgram(program, arguments, kStandardSwapFlags, 0xFFFF, true);
}

// The low byte is masked off because only the high byte is compared; a not-found result matches
// whatever its low byte holds.
bool NotFound(LaunchResult result) { return (result & 0xFF00) == launch_result::kNotFound; }

void RunEditor(SetupSession& session, const ExternalProgram& editor, const std::string& file) {
  Screen& screen = session.screen;
  std::string switches = editor.Get(program_field::kSwitches);
  std::string program = ExpandEnvironment(editor.Get(program_field::kProgramFile));
  // The file name goes in before the expansion, so ExpandEnvironment works on the switches and the
  // typed name together.
  std::string arguments = ExpandEnvironment(EditorArguments(switches, file));
  // Switches without the macro do not pass the file, and the host's editor is then started without
  // it too.
  bool passes_file = UpperAscii(switches).find(kFileMacro) != std::string::npos;
  // Screen slot 2 holds the picture while the buffer is cleared for the editor. It is restored
  // only after a possible second launch, then freed.
  SaveScreen(screen, 2);
  session.launcher.environment().SetChildEnv(kEditorPrompt);
  screen.buffer().Clear(0x07);
  SetCursorPosition(screen, 1, 1);
  LaunchResult result =
      session.launcher.LaunchProgram(program, arguments, kStandardSwapFlags, 0xFFFF, true);
  if (NotFound(result)) {
    // With the bare macro as switches, EditorArguments returns just the file name, quoted if it
    // holds a blank.
    RunHostEditor(session, program, passes_file ? EditorArguments(kFileMacro, file) : "");
  }
  RestoreScreen(screen, 2);
  FreeScreen(screen, 2);
}

}  // namespace

std::string EditorArguments(std::string_view switches, std::string_view file_name) {
  std::string arguments(switches.substr(0, std::min(switches.size(), kMaxArguments)));
  // The position found in the upper-case copy is used in the original text, which relies on
  // UpperAscii keeping the length. "-r %file%" with the name A B.TXT becomes -r "A B.TXT".
  size_t at = UpperAscii(arguments).find(kFileMacro);
  if (at == std::string::npos) return arguments;
  std::string file(file_name);
  if (file.find_first_of(" \t") != std::string::npos) file = "\"" + file + "\"";
  return arguments.replace(at, kFileMacro.size(), file);
}

std::string HostEditor() {
  for (const char* variable : {"VISUAL", "EDITOR"}) {
    std::string raw = GetEnv(variable);
    std::string value(TrimBlanks(raw));
    // A variable holding only blanks counts as unset, and the next one is tried.
    if (!value.empty()) return value;
  }
  return "vi";
}

void EditFile(SetupSession& session) {
  ExternalProgram editor = session.config.Get(cfg::kEditor);
  if (editor.Get(program_field::kProgramFile).empty()) {
    NoEditorMessage(session.screen);
    return;
  }
  std::string file = AskFileName(session.screen, session.last_edited_file);
  if (file.empty()) return;
  // Stored only after a name was given, so a cancelled prompt keeps the earlier proposal.
  session.last_edited_file = file;
  RunEditor(session, editor, file);
}

}  // namespace zpm
