// What every utility answers to --help, -h and --version, without touching any file.
#include <gtest/gtest.h>

#include "foundation/version.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"

namespace zpm::test {
namespace {

// One program, one spelling of the help option, and the text that must appear in the answer.
struct HelpCase {
  const char* program;
  const char* argument;
  const char* usage_line;
};

class UtilityHelp : public testing::TestWithParam<HelpCase> {};

TEST_P(UtilityHelp, ShowsTheUsageAndCreatesNothing) {
  TempDir dir;
  ChildResult run = RunChild(UtilityPath(GetParam().program), {GetParam().argument}, dir.path());
  EXPECT_EQ(run.exit_code, 0);
  // The usage line is searched for within the output, so the banner and parameter list around it
  // are free to change. A failure prints the whole output.
  EXPECT_NE(run.output.find(GetParam().usage_line), std::string::npos) << run.output;
  EXPECT_TRUE(dir.List().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Programs, UtilityHelp,
    testing::Values(HelpCase{"semafore", "--help", "Usage: SEMAFORE <filespec>"},
                    HelpCase{"semafore", "-h", "Usage: SEMAFORE <filespec>"},
                    HelpCase{"linemark", "--help", "Usage: LINEMARK <parameters>"},
                    HelpCase{"linemark", "-h", "Usage: LINEMARK <parameters>"}));

TEST(UtilityVersion, EachProgramNamesItselfAndTheSuiteVersion) {
  TempDir dir;
  const std::string built = ZPM_BINARY_DIR;
  // The first string is both the label in failures and the name the program must print. The
  // manager and setup programs are built outside the utilities directory, so their paths cannot
  // come from UtilityPath.
  const std::vector<std::pair<std::string, std::string>> programs = {
      {"semafore", UtilityPath("semafore")}, {"linemark", UtilityPath("linemark")},
      {"zpmnlc", UtilityPath("zpmnlc")},     {"zpminit", UtilityPath("zpminit")},
      {"zpmgr", built + "/manager/zpmgr"},   {"zpmcfg", built + "/setup/zpmcfg"}};
  for (const auto& [program, path] : programs) {
    ChildResult run = RunChild(path, {"--version"}, dir.path());
    EXPECT_EQ(run.exit_code, 0) << program;
    // The whole output is compared: the name, one space, the version and a newline, with no banner
    // before them.
    EXPECT_EQ(run.output, program + " " + std::string(kVersionText) + "\n");
  }
  // The programs share one directory, so this single check covers all of them.
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace
}  // namespace zpm::test
