/*
 * Runs real scripts through both entry points of Launcher and checks what comes back and what the
 * child sees. LaunchProgram packs a result type into the high byte and a code into the low byte,
 * while SwapSpawn returns the exit code, or -1 with the reason in swap_spawn_error(). Hooks and
 * renderer write to one shared event list, so the tests can check their order against each other.
 * Scripts report through files in a temporary directory that is also the current directory.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/launch/command_tail.h"
#include "foundation/launch/launcher.h"
#include "platform/files/dos_file.h"
#include "tests/support/launch_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::ScopedCwd;
using test::ScopedEnv;
using test::TempDir;

// events_ is declared before renderer_ and launcher_ because the renderer and the hooks write into
// it. Moving it below them would hand the renderer a vector that is not yet constructed.
class LaunchRun : public ::testing::Test {
 protected:
  LaunchRun() : cwd_(dir_.path()), renderer_(events_), launcher_(renderer_, RecordingHooks()) {}

  ChildHooks RecordingHooks() {
    return {[this] { events_.push_back("before"); }, [this] { events_.push_back("after"); }};
  }
  LaunchResult Launch(std::string_view program, std::string_view arguments) {
    return launcher_.LaunchProgram(program, arguments, kStandardSwapFlags, 0xFFFF, true);
  }

  TempDir dir_;
  ScopedCwd cwd_;
  ScopedEnv comspec_{"COMSPEC", "/bin/sh"};
  std::vector<std::string> events_;
  test::RecordingRenderer renderer_;
  Launcher launcher_;
};

TEST_F(LaunchRun, ExitCodesAndTheTerminalHandedOverInOrder) {
  test::WriteScript(dir_, "EXIT", "echo ran > '" + dir_.Path("ran") + "'\nexit $1\n");
  EXPECT_EQ(Launch("EXIT", "7"), 7);
  // The lower-case name must find the script EXIT, as DOS names ignore case.
  EXPECT_EQ(Launch("exit", "0"), 0);
  EXPECT_EQ(launcher_.SwapSpawn("EXIT", "255"), 255);
  EXPECT_EQ(launcher_.swap_spawn_error(), 0);
  // The hooks enclose the terminal hand-over: the renderer is suspended after "before" and resumed
  // ahead of "after".
  std::vector<std::string> once = {"before", "Suspend", "Resume", "after"};
  std::vector<std::string> thrice;
  for (int i = 0; i < 3; ++i) thrice.insert(thrice.end(), once.begin(), once.end());
  EXPECT_EQ(events_, thrice);

  // "Output visible" No: no terminal hand-over, the child reads and writes /dev/null.
  events_.clear();
  // $$ stays the script's own process id inside $(...), so the links show the script's descriptors
  // and not the pipe of the substitution.
  test::WriteScript(dir_, "WHERE",
                    "echo \"$(readlink /proc/$$/fd/0) $(readlink /proc/$$/fd/1)\" \\\n"
                    "  \"$(readlink /proc/$$/fd/2)\" > '" +
                        dir_.Path("where") + "'\n");
  SpawnOptions detached;
  detached.terminal = ChildTerminal::kDetached;
  EXPECT_EQ(launcher_.SwapSpawn("WHERE", "", detached), 0);
  EXPECT_EQ(dir_.Read("where"), "/dev/null /dev/null /dev/null\n");
  EXPECT_EQ(events_, (std::vector<std::string>{"before", "after"}));
}

TEST_F(LaunchRun, StartFailuresGiveDosCodesAndRunNoHooks) {
  dir_.Write("NOEXEC.EXE", "data");
  // WriteScript makes the file executable, then its text is replaced by a "#!" line whose
  // interpreter does not exist. The search succeeds and only the start fails.
  test::WriteScript(dir_, "BADINT", "");
  dir_.Write("BADINT", "#!/nonexistent/interpreter\n");
  struct Case {
    const char* program;
    LaunchResult launch;
    int spawn_error;
  };
  // High byte 0x02 means the search failed, 0x03 that the start did. For a failed start the low
  // byte equals SwapSpawn's DOS error, such as 5 for NOEXEC. For a failed search it does not:
  // NODIR\NOPE.EXE gives 0x0202 but error 3.
  const Case cases[] = {
      {"NOPE", 0x0200, 2},   {"NODIR\\NOPE.EXE", 0x0202, 3}, {"T*.EXE", 0x0203, 2},
      {"NOEXEC", 0x0305, 5}, {"BADINT", 0x0302, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Launch(c.program, ""), c.launch) << c.program;
    EXPECT_EQ(launcher_.SwapSpawn(c.program, ""), -1) << c.program;
    EXPECT_EQ(launcher_.swap_spawn_error(), c.spawn_error) << c.program;
  }
  // Only the two that got as far as starting a child were wrapped in the hooks.
  EXPECT_EQ(std::count(events_.begin(), events_.end(), "before"), 4);
}

TEST_F(LaunchRun, BatchFilesRunAsScriptsOfAPosixShell) {
  // No execute bit and no "#!": DOS batch files never needed either.
  dir_.Write("bin dir/JOB.BAT", "echo \"job:$*:$(pwd)\" > '" + dir_.Path("result") + "'\nexit 3\n");
  dir_.MakeDir("work");
  // Maps drive C: to the temporary directory, so C:\BIN DIR\JOB.BAT below leads to the lower-case
  // "bin dir" on disk.
  ScopedEnv drive("ZPM_DRIVE_C", dir_.path());
  // The double quotes keep "b  c" one argument with both its spaces, and the batch file's exit
  // code comes back unchanged.
  EXPECT_EQ(Launch("BIN DIR\\JOB", "a \"b  c\""), 3);
  EXPECT_EQ(dir_.Read("result"), "job:a b  c:" + dir_.path() + "\n");

  // The runner's form: COMSPEC with "/C", the batch file's DOS path and its switches.
  ScopedCwd work(dir_.Path("work"));
  EXPECT_EQ(launcher_.SwapSpawn("/bin/sh", "/C \"C:\\BIN DIR\\JOB.BAT\" -a"), 3);
  EXPECT_EQ(dir_.Read("result"), "job:-a:" + dir_.Path("work") + "\n");
  // A line that is not a batch file is the shell's own.
  EXPECT_EQ(launcher_.SwapSpawn("/bin/sh", "/c exit 4"), 4);
}

// What the shell would read as a command line reaches a batch file as text: one
// argument per DOS word, nothing expanded, nothing run.
TEST_F(LaunchRun, BatchArgumentsArePassedLiterally) {
  dir_.Write("REC.BAT",
             "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + dir_.Path("args") + "'\n");
  const std::string hostile =
      "/N$NODE$ /T003 $HOME x;touch${IFS}owned `touch owned` $(touch "
      "owned) a|b 'q' * \"two words\"";
  // Words split at blanks and only double quotes group them, so `touch owned` becomes two
  // arguments, 'q' keeps its quotes and "two words" loses them.
  const std::string expected =
      "[/N$NODE$][/T003][$HOME][x;touch${IFS}owned][`touch][owned`]"
      "[$(touch][owned)][a|b]['q'][*][two words]";
  EXPECT_EQ(Launch("REC", hostile), 0);
  EXPECT_EQ(dir_.Read("args"), expected);
  EXPECT_EQ(launcher_.SwapSpawn("/bin/sh", "/C REC.BAT " + hostile), 0);
  EXPECT_EQ(dir_.Read("args"), expected);
  EXPECT_FALSE(dir_.Exists("owned"));
}

// Redirection in a batch file's switches still works, for both launchers.
TEST_F(LaunchRun, RedirectionInABatchLineIsApplied) {
  // cat copies the input after the echoed arguments, so one output file proves both redirections.
  dir_.Write("OUT.BAT", "echo \"out:$*\"\ncat\n");
  dir_.Write("in.txt", "from input\n");
  EXPECT_EQ(launcher_.SwapSpawn("/bin/sh", "/C OUT.BAT a;b >out.txt <in.txt"), 0);
  EXPECT_EQ(dir_.Read("out.txt"), "out:a;b\nfrom input\n");
  EXPECT_EQ(launcher_.SwapSpawn("/bin/sh", "/C OUT.BAT c >>out.txt <in.txt"), 0);
  EXPECT_EQ(dir_.Read("out.txt"), "out:a;b\nfrom input\nout:c\nfrom input\n");
  EXPECT_EQ(Launch("OUT", "$x >launched.txt <in.txt"), 0);
  EXPECT_EQ(dir_.Read("launched.txt"), "out:$x\nfrom input\n");
  // Two outputs: malformed, nothing runs.
  EXPECT_EQ(launcher_.SwapSpawn("/bin/sh", "/C OUT.BAT >a >b"), -1);
  EXPECT_EQ(launcher_.swap_spawn_error(), dos_error::kInvalidFunction);
  EXPECT_FALSE(dir_.Exists("a"));
}

TEST_F(LaunchRun, ComspecOwnArgumentsComeBeforeSlashC) {
  // Acts as the command processor and only logs its arguments, so X.BAT itself is never run.
  test::WriteScript(dir_, "FAKECMD", "echo \"$*\" >> '" + dir_.Path("seen") + "'\n");
  dir_.Write("X.BAT", "");
  ScopedEnv comspec("COMSPEC", dir_.Path("FAKECMD") + " /E:1024");
  Launcher launcher(renderer_);
  EXPECT_EQ(launcher.LaunchProgram("X", "A", kStandardSwapFlags, 0xFFFF, true), 0);
  // Without a program name the arguments go straight to the processor with no /c added, which
  // gives "/E:1024 DIR /W".
  EXPECT_EQ(launcher.LaunchProgram("", "DIR /W", kStandardSwapFlags, 0xFFFF, true), 0);
  EXPECT_EQ(dir_.Read("seen"), "/E:1024 /c X.BAT A\n/E:1024 DIR /W\n");

  // With COMSPEC naming a missing file and no processor on PATH, both a batch file and an empty
  // program name give 0x0207.
  ScopedEnv missing("COMSPEC", dir_.Path("missing"));
  ScopedEnv path("PATH", dir_.Path("empty"));
  Launcher without(renderer_);
  EXPECT_EQ(without.LaunchProgram("X", "A", kStandardSwapFlags, 0xFFFF, true), 0x0207);
  EXPECT_EQ(without.LaunchProgram("", "", kStandardSwapFlags, 0xFFFF, true), 0x0207);
}

TEST_F(LaunchRun, CtrlCReachesTheChildNotTheCaller) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  // The script first sends SIGINT to its parent, which must live through it, and then ends itself
  // with the signal named in $1. The last line would run only if the child had inherited an
  // ignored signal.
  test::WriteScript(
      dir_, "INTR",
      "kill -INT $PPID\nkill -$1 $$\necho survived > '" + dir_.Path("survived") + "'\n");
  EXPECT_EQ(Launch("INTR", "INT"), (launch_result::kTypeCtrlC << 8) | (128 + SIGINT));
  EXPECT_EQ(Launch("INTR", "TERM"), (launch_result::kTypeCriticalError << 8) | (128 + SIGTERM));
  // SwapSpawn has no type byte, so only the shell-style 128 + 2 = 130 is left.
  EXPECT_EQ(launcher_.SwapSpawn("INTR", "INT"), 128 + SIGINT);
  EXPECT_FALSE(dir_.Exists("survived"));
  // The caller's own SIGINT handler must be back in place after the launches.
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(LaunchRun, OnlyStandardDescriptorsReachTheChild) {
  int fd = open("/dev/null", O_RDONLY);  // deliberately without O_CLOEXEC
  ASSERT_GE(fd, 0);
  // dup2 leaves close-on-exec off on the new descriptor, so 57 would survive exec unless the
  // launcher keeps it from the child.
  ASSERT_EQ(dup2(fd, 57), 57);
  close(fd);
  test::WriteScript(dir_, "FDS",
                    "[ -e /proc/$$/fd/57 ] && echo leaked > '" + dir_.Path("fds") +
                        "' || echo clean > '" + dir_.Path("fds") + "'\n");
  EXPECT_EQ(Launch("FDS", ""), 0);
  close(57);
  EXPECT_EQ(dir_.Read("fds"), "clean\n");
}

TEST(ChildArguments, SplitsTailsAndTurnsSlashCIntoMinusC) {
  using Args = std::vector<std::string>;
  EXPECT_EQ(ChildArguments("/usr/bin/tosser", " -a  \"b c\"\td"), (Args{"-a", "b c", "d"}));
  // For a POSIX shell all text after /C is one argument with its spacing intact, because the shell
  // parses it again. Splitting it would make -c take only "echo".
  EXPECT_EQ(ChildArguments("/bin/sh", "/C echo 'x  y' | tr x z"),
            (Args{"-c", "echo 'x  y' | tr x z"}));
  EXPECT_EQ(ChildArguments("/bin/bash", "--norc /c exit 2"), (Args{"--norc", "-c", "exit 2"}));
  // /C counts only as a word of its own, so /Cx passes through.
  EXPECT_EQ(ChildArguments("/bin/sh", "/Cx"), (Args{"/Cx"}));
  // COMMAND.COM is not a POSIX shell, so its /C stays and the tail is split as usual.
  EXPECT_EQ(ChildArguments("COMMAND.COM", "/C X.BAT"), (Args{"/C", "X.BAT"}));
  // A batch file is passed as a script with separate arguments and no -c, so the shell never
  // interprets $a;b.
  EXPECT_EQ(ChildArguments("/bin/sh", "/C /X.BAT $a;b"), (Args{"/X.BAT", "$a;b"}));
  // A single quote cannot be escaped inside single quotes, so the quoting is closed, \' added and
  // the quoting reopened.
  EXPECT_EQ(ShellQuote("it's"), "'it'\\''s'");
}

}  // namespace
}  // namespace zpm
