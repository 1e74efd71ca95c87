// F3/Alt-E: the configured editor with "%FILE%", and the host's editor after it.
#include "setup/file_editor/file_editor.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/ui/windows.h"
#include "setup/session/entry_points.h"
#include "tests/setup/services_fixture.h"

namespace zpm::test {
namespace {

// Drives the file editor with typed keys against shell scripts that stand in for real editors. A
// script leaves its arguments in "<name>.args" inside dir, so that file's content shows what an
// editor was given and its absence shows that none was started.
class FileEditorTest : public ServicesFixture, public ::testing::Test {
 protected:
  // An editor script that writes its arguments to a file named after it.
  std::string RecordingEditor(const std::string& name) {
    // echo joins the arguments with single blanks and adds a newline, so the expected texts end in
    // "\n" and do not show where one argument stops and the next begins.
    dir.Write(name, "#!/bin/sh\necho \"$@\" > " + dir.Path(name + ".args") + "\n");
    chmod(dir.Path(name).c_str(), 0755);
    return dir.Path(name);
  }
  void ConfigureEditor(const std::string& program, const std::string& switches) {
    ExternalProgram editor;
    editor.Set(program_field::kProgramFile, program);
    editor.Set(program_field::kSwitches, switches);
    config.Set(cfg::kEditor, editor);
  }
};

TEST_F(FileEditorTest, TheFileReachesTheEditorInPlaceOfTheMacro) {
  ConfigureEditor(RecordingEditor("editor"), "/N %file%");
  FillPattern();
  // The copy has to be taken after the pattern is drawn and before EditFile runs; against a
  // patterned screen, a cell that the dialog fails to restore stands out.
  std::vector<Cell> before = buffer.cells();
  keyboard.Type("/etc/hosts{Enter}");
  EditFile(session);
  EXPECT_EQ(dir.Read("editor.args"), "/N /etc/hosts\n");
  EXPECT_TRUE(buffer.cells() == before);  // the screen is back as it was
  EXPECT_EQ(launcher.environment().GetChildEnv("PROMPT"),
            "$mType \"EXIT\" to return to ZPMGR.$_$m$p$g");

  keyboard.Type("{Enter}");  // the name of last time is offered again
  // Emptied first, so that the recording of the first run cannot satisfy the check below.
  dir.Write("editor.args", "");
  EditFile(session);
  EXPECT_EQ(dir.Read("editor.args"), "/N /etc/hosts\n");
}

TEST_F(FileEditorTest, SwitchesWithoutTheMacroLeaveTheFileOut) {
  EXPECT_EQ(EditorArguments("-q", "C:\\TEST.TXT"), "-q");
  EXPECT_EQ(EditorArguments("/N %FILE% +1", "C:\\TEST.TXT"), "/N C:\\TEST.TXT +1");
  // A name with a blank is put in quotes so that it stays a single argument.
  EXPECT_EQ(EditorArguments("%FILE%", "/a b/c"), "\"/a b/c\"");
}

TEST_F(FileEditorTest, EscAnEmptyNameOrNoAnswerStartNothing) {
  ConfigureEditor(RecordingEditor("editor"), "%FILE%");
  keyboard.Type("{Esc}");
  EditFile(session);
  keyboard.Type("{Enter}");
  EditFile(session);
  // With a name ready to be offered, a timeout could be mistaken for accepting it; an unanswered
  // field must start nothing even then.
  session.last_edited_file = "/etc/hosts";
  EditFile(session);  // nobody answers: the field times out
  EXPECT_FALSE(dir.Exists("editor.args"));
  EXPECT_EQ(screen.windows().size(), 0);
}

TEST_F(FileEditorTest, WithoutAnEditorTheMessageShows) {
  std::string seen;
  // The message is gone by the time EditFile returns, so the row is read while the program idles,
  // and the first text found is kept.
  screen.hooks().idle = [&] {
    if (seen.empty()) seen = Row(10, 5, 75);
  };
  EditFile(session);
  EXPECT_EQ(seen, "It is impossible to use this feature if no file editor has been defined");
  EXPECT_GE(clock.Now().second, 10);  // closed by its 10 seconds
  EXPECT_EQ(screen.windows().size(), 0);
}

TEST_F(FileEditorTest, AnEditorThatCannotBeFoundFallsBackToTheHostsEditor) {
  // The variable may hold switches as well as a program: "-f" comes first and the file name is
  // added after it, while the configured "/N" is not passed on.
  ScopedEnv visual("VISUAL", RecordingEditor("visual") + " -f");
  config.Set(cfg::kLogFile, dir.Path("ZPMGR.LOG"));
  config.Set(cfg::kLogOptions, 0);
  ConfigureEditor(dir.Path("no-such-editor"), "/N %FILE%");
  keyboard.Type("notes.txt{Enter}");
  EditFile(session);
  EXPECT_EQ(dir.Read("visual.args"), "-f notes.txt\n");
  std::string log = dir.Read("ZPMGR.LOG");
  EXPECT_NE(log.find("no-such-editor' not found; ran '" + dir.Path("visual") + " -f' instead"),
            std::string::npos)
      << log;
}

TEST(HostEditor, VisualThenEditorThenVi) {
  ScopedEnv visual("VISUAL", "");
  ScopedEnv editor("EDITOR", "nano");
  // An empty variable counts as not set: the empty VISUAL gives way to EDITOR, and once EDITOR is
  // empty too the answer is vi.
  EXPECT_EQ(HostEditor(), "nano");
  ScopedEnv no_editor("EDITOR", "");
  EXPECT_EQ(HostEditor(), "vi");
}

}  // namespace
}  // namespace zpm::test
