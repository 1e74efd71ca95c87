/*
 * Covers the two ways to open an interactive shell. PromptShell gives the child a prompt with a
 * reminder to type EXIT, while DosShell first asks its host for permission and reports each step
 * to it. Fake shells write the PROMPT, PS1 and arguments they received to a file that the tests
 * compare. Hooks, renderer and host add to one event list, which fixes their order. One test runs
 * the real sh and bash instead, to see EXIT work in any case.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "foundation/launch/dos_shell.h"
#include "foundation/launch/interactive_shell.h"
#include "platform/base/environment.h"
#include "tests/support/fake_clock.h"
#include "tests/support/launch_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::ScopedCwd;
using test::ScopedEnv;
using test::TempDir;

// Gives an empty string when getcwd fails, for instance because the path does not fit the buffer.
std::string CurrentDirectory() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "";
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() : cwd_(dir_.path()), renderer_(events_) {
    dir_.MakeDir("elsewhere");
    // printenv shows only exported variables, so a PS1 the shell sets for itself still prints
    // "unset". Both fake shells run the same text; only their names differ.
    std::string shown = "echo \"$(printenv PROMPT)|$(printenv PS1 || echo unset)|$*\" > '" +
                        dir_.Path("shell") + "'\n";
    test::WriteScript(dir_, "FAKESH", shown);
    test::WriteScript(dir_, "posix/sh", shown);
  }
  // Hooks that record, and wander off to another directory as a careless caller might.
  ChildHooks Hooks() {
    return {[this] { events_.push_back("before"); },
            [this] {
              events_.push_back("after");
              ASSERT_EQ(chdir(dir_.Path("elsewhere").c_str()), 0);
            }};
  }

  TempDir dir_;
  ScopedCwd cwd_;
  ScopedEnv prompt_{"PROMPT", "$p$g"};
  ScopedEnv shell_{"SHELL", ""};  // COMSPEC serves only when SHELL is not set
  std::vector<std::string> events_;
  test::RecordingRenderer renderer_;
};

TEST_F(ShellTest, PromptShellSetsThePromptForTheChildOnly) {
  ScopedEnv comspec("COMSPEC", dir_.Path("FAKESH"));
  Launcher launcher(renderer_, Hooks());
  // The flag picks the wording: false names ZPMSETUP in plain text, true names ZPMGR with colour
  // codes. The parent's own $p$g follows the message in both.
  PromptShell(launcher, false);
  EXPECT_EQ(dir_.Read("shell"), "$mType \"EXIT\" to return to ZPMSETUP.$_$m$p$g|unset|\n");
  PromptShell(launcher, true);
  EXPECT_EQ(dir_.Read("shell"),
            "$e[30;0m$mType \"$e[33;1mEXIT$e[30;0m\" to return to ZPMGR.$_$m$p$g|unset|\n");
  EXPECT_EQ(GetEnv("PROMPT"), "$p$g");
  // The "after" hook moved to elsewhere, so this holds only if the directory is restored after the
  // hook has run.
  EXPECT_EQ(CurrentDirectory(), dir_.path());
  std::vector<std::string> once = {"before", "Suspend", "Resume", "after"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  EXPECT_EQ(events_, twice);
}

TEST_F(ShellTest, PromptShellGivesAPosixShellItsPs1) {
  ScopedEnv comspec("COMSPEC", dir_.Path("posix/sh"));
  Launcher launcher(renderer_);
  PromptShell(launcher, false);
  // The DOS prompt is still passed, and a shell named sh also gets a translated PS1. ${PWD} is
  // left for the shell to expand whenever it shows the prompt.
  EXPECT_EQ(dir_.Read("shell"),
            "$mType \"EXIT\" to return to ZPMSETUP.$_$m$p$g|Type \"EXIT\" to return to "
            "ZPMSETUP.\n${PWD}>|\n");
  // The process running the tests may have a PS1 of its own, so only the reminder text must be
  // absent.
  EXPECT_FALSE(HasEnv("PS1") && GetEnv("PS1").find("ZPMSETUP") != std::string::npos);
}

// EXIT typed in any case ends the real shells a sysop may have, with their own start-up
// file still read first.
TEST_F(ShellTest, ExitInAnyCaseEndsAPosixShell) {
  dir_.Write("home/.bashrc", "echo bashrc-read\n");
  ScopedEnv home("HOME", dir_.Path("home"));
  for (const char* program : {"/bin/sh", "/bin/bash"}) {
    // A shell that is not installed is skipped.
    if (access(program, X_OK) != 0) continue;
    InteractiveShell shell = PlanInteractiveShell(program);
    ASSERT_NE(shell.startup_file, nullptr) << program;
    // The quoted 'END' keeps the outer shell from expanding the typed lines, and -i makes the
    // shell interactive although its input is no terminal.
    std::string command = std::string(program) + " " + shell.arguments + " -i <<'END' 2>&1\n" +
                          "eXiT\necho still-running\nEND\n";
    // The entry is a NAME=value pair, which in front of a command sets the variable for that
    // command alone.
    if (!shell.environment_entry.empty()) command = shell.environment_entry + " " + command;
    FILE* run = popen(command.c_str(), "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, run)) output.append(buffer, n);
    pclose(run);
    // If eXiT were not understood, the shell would go on to the next line and print this word.
    EXPECT_EQ(output.find("still-running"), std::string::npos) << program << ": " << output;
    if (std::string(program) == "/bin/bash") {
      EXPECT_NE(output.find("bashrc-read"), std::string::npos) << output;
    }
  }
}

TEST(PromptToPs1, TranslatesDosPromptCodes) {
  // $e becomes the escape character, $p ${PWD}, $g ">", $_ a newline, $l "<", $b "|" and $q "=",
  // while $t puts no time in the result.
  EXPECT_EQ(PromptToPs1("$e[1m$p$g$_$l$b$q$$$t$"), "\x1b[1m${PWD}>\n<|=$$");
}

// Writes into the caller's list by reference, so the list must outlive the host. The answer to
// AuthorizeShell is fixed at construction.
class RecordingHost : public ManagerShellHost {
 public:
  RecordingHost(std::vector<std::string>& events, bool authorize)
      : events_(events), authorize_(authorize) {}
  bool AuthorizeShell() override {
    events_.push_back("authorize");
    return authorize_;
  }
  void LogLine(std::string_view text) override { events_.push_back("log " + std::string(text)); }
  void LeavingForShell() override { events_.push_back("leaving"); }
  void BackFromShell(bool announce) override {
    events_.push_back(announce ? "back announced" : "back");
  }

 private:
  std::vector<std::string>& events_;
  bool authorize_;
};

TEST_F(ShellTest, DosShellRunsComspecBetweenTheManagersSteps) {
  ScopedEnv comspec("COMSPEC", dir_.Path("FAKESH"));
  Launcher launcher(renderer_, Hooks());
  // Planted in the launcher's changes to show that DosShell starts its child without them: the
  // child must report $p$g, not "private".
  launcher.environment().SetChildEnv("PROMPT=private");
  test::FakeClock clock;
  RecordingHost host(events_, true);
  DosShell(true, launcher, clock, host);
  // The manager's own environment, empty arguments.
  EXPECT_EQ(dir_.Read("shell"), "$p$g|unset|\n");
  EXPECT_EQ(clock.slept_ms(), 500);
  // Permission comes before anything else, and the host hears of the return only after the "after"
  // hook.
  EXPECT_EQ(events_,
            (std::vector<std::string>{"authorize", "log Invoking DOS shell", "leaving", "before",
                                      "Suspend", "Resume", "after", "back announced"}));
  EXPECT_EQ(CurrentDirectory(), dir_.path());

  events_.clear();
  DosShell(false, launcher, clock, host);
  // slept_ms adds up over calls, so an unchanged 500 means that the run with false did not wait.
  // That run also logs nothing and returns unannounced.
  EXPECT_EQ(clock.slept_ms(), 500);
  EXPECT_EQ(events_, (std::vector<std::string>{"authorize", "leaving", "before", "Suspend",
                                               "Resume", "after", "back"}));
}

TEST_F(ShellTest, DosShellRefusedByThePasswordRunsNothing) {
  ScopedEnv comspec("COMSPEC", dir_.Path("FAKESH"));
  Launcher launcher(renderer_, Hooks());
  test::FakeClock clock;
  RecordingHost host(events_, false);
  DosShell(true, launcher, clock, host);
  EXPECT_FALSE(dir_.Exists("shell"));
  EXPECT_EQ(clock.slept_ms(), 0);
  // A refusal stops everything after the question: no log line, no wait and no hooks.
  EXPECT_EQ(events_, (std::vector<std::string>{"authorize"}));
}

TEST_F(ShellTest, TheSysopsShellServesBeforeComspec) {
  ScopedEnv comspec("COMSPEC", dir_.Path("posix/sh"));
  ScopedEnv shell("SHELL", dir_.Path("FAKESH"));
  Launcher launcher(renderer_);
  PromptShell(launcher, false);
  // "unset" tells which shell ran: posix/sh from COMSPEC would have been given a PS1, FAKESH from
  // SHELL is not.
  EXPECT_EQ(dir_.Read("shell"), "$mType \"EXIT\" to return to ZPMSETUP.$_$m$p$g|unset|\n");
  test::FakeClock clock;
  RecordingHost host(events_, true);
  dir_.Write("shell", "");
  DosShell(false, launcher, clock, host);
  EXPECT_EQ(dir_.Read("shell"), "$p$g|unset|\n");
}

}  // namespace
}  // namespace zpm
