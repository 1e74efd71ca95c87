/*
 * Covers redirection from parsing to effect. ParseRedirection cuts the operators and file names
 * out of the argument text and returns the targets, or nothing when the text is malformed. The
 * fixture then launches a script that reads its input, writes to both output streams and echoes
 * its arguments, so the files show where each stream went.
 */
#include <gtest/gtest.h>

#include "foundation/launch/launcher.h"
#include "foundation/launch/redirection.h"
#include "tests/support/launch_fixtures.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::ScopedCwd;
using test::TempDir;

// A leading ">" marks append, so ">log" means append to log, and "-" means the stream is not
// redirected.
std::string Describe(const std::optional<RedirectTarget>& target) {
  if (!target) return "-";
  return (target->append ? ">" : "") + target->name;
}

TEST(ParseRedirection, TakesOperatorsAndNamesOutOfTheText) {
  struct Case {
    const char* text;
    const char* rest;
    const char* input;
    const char* output;
    const char* error;
  };
  // Only the operator, the blanks before the name and the name itself go; blanks around them stay.
  // In the first row the three spaces beside the two operators all survive between a and b. A
  // comma ends a name and is kept.
  const Case cases[] = {
      {"a >out.txt <in.txt b", "a   b", "in.txt", "out.txt", "-"},
      {"a >> log b", "a  b", "-", ">log", "-"},
      {"x >&err.txt", "x ", "-", "-", "err.txt"},
      {">&>err", "", "-", "-", ">err"},
      {"<in,more", ",more", "in", "-", "-"},
      {">C:\\LOG\\OUT.TXT", "", "-", "C:\\LOG\\OUT.TXT", "-"},
      {">/var/log/out", "", "-", "/var/log/out", "-"},
      {"\t>\tname\tz", "\t\tz", "-", "name", "-"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    auto parsed = ParseRedirection(text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(text, c.rest) << c.text;
    EXPECT_EQ(Describe(parsed->input), c.input) << c.text;
    EXPECT_EQ(Describe(parsed->output), c.output) << c.text;
    EXPECT_EQ(Describe(parsed->error), c.error) << c.text;
  }
}

// A ";" or another operator ends a name before it starts, which leaves it empty. Mixing > and >>
// still names the same stream twice.
TEST(ParseRedirection, FailsOnEmptyNamesAndStreamsNamedTwice) {
  for (const char* text :
       {"a >", "a > ", "a >;x", "<>x", "<<x", ">a >b", ">a >>b", "<a <b", ">&a >&b", "x >& "}) {
    std::string arguments = text;
    EXPECT_FALSE(ParseRedirection(arguments)) << text;
  }
}

class RedirectedChild : public ::testing::Test {
 protected:
  RedirectedChild() : cwd_(dir_.path()), launcher_(renderer_) {
    test::WriteScript(dir_, "FILTER", "tr a-z A-Z\necho oops >&2\necho \"args:$*\"\n");
    dir_.Write("in.txt", "hello\n");
  }
  LaunchResult Launch(std::string_view arguments) {
    return launcher_.LaunchProgram("FILTER", arguments, kStandardSwapFlags, 0xFFFF, true);
  }

  // Members are built in this order: the directory must exist before cwd_ enters it, and launcher_
  // takes renderer_.
  TempDir dir_;
  ScopedCwd cwd_;
  HeadlessRenderer renderer_;
  Launcher launcher_;
};

TEST_F(RedirectedChild, InputOutputErrorAndAppend) {
  EXPECT_EQ(Launch("one >out.txt <in.txt two >&err.txt"), 0);
  EXPECT_EQ(dir_.Read("out.txt"), "HELLO\nargs:one two\n");
  EXPECT_EQ(dir_.Read("err.txt"), "oops\n");
  EXPECT_EQ(Launch("<in.txt >>out.txt >&>err.txt"), 0);
  EXPECT_EQ(dir_.Read("out.txt"), "HELLO\nargs:one two\nHELLO\nargs:\n");
  EXPECT_EQ(dir_.Read("err.txt"), "oops\noops\n");
  // Appending to a file that does not exist creates it.
  EXPECT_EQ(Launch("<in.txt >>NEW.TXT >&err.txt"), 0);
  EXPECT_EQ(dir_.Read("NEW.TXT"), "HELLO\nargs:\n");
  EXPECT_EQ(Launch("<in.txt >out.txt >&err.txt"), 0);
  EXPECT_EQ(dir_.Read("out.txt"), "HELLO\nargs:\n");
}

TEST_F(RedirectedChild, FailuresRunNothing) {
  // Malformed text gives 0x0600, a missing input file 0x0602 and an output in a missing directory
  // 0x0603. A failing input must not leave a.txt behind.
  EXPECT_EQ(Launch("<in.txt >a.txt >b.txt"), 0x0600);
  EXPECT_EQ(Launch("<missing.txt >a.txt"), 0x0602);
  EXPECT_EQ(Launch("<in.txt >nodir\\a.txt"), 0x0603);
  EXPECT_FALSE(dir_.Exists("a.txt"));
  EXPECT_FALSE(dir_.Exists("b.txt"));
}

}  // namespace
}  // namespace zpm
