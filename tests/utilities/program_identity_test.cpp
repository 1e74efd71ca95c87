// What every program of the suite answers to --help, -h and --version, without
// touching any file.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "foundation/run/version.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"

namespace zpm::test {
namespace {

struct HelpCase {
  const char* program;
  const char* usage_line;  // the line the program's own usage text starts with
  const char* own_name;    // the line naming the command as it is typed here
};

std::string ProgramPath(const std::string& program) {
  const std::string built = ZPM_BINARY_DIR;
  if (program == "zpmgr") return built + "/manager/zpmgr";
  if (program == "zpmcfg") return built + "/setup/zpmcfg";
  return UtilityPath(program);
}

class ProgramHelp : public testing::TestWithParam<HelpCase> {};

// --help and -h work without the environment a run needs, and touch nothing: neither
// the current directory nor the manager directory gets a file.
TEST_P(ProgramHelp, ShowsTheUsageUnderTheProgramsOwnNameAndCreatesNothing) {
  const HelpCase& c = GetParam();
  for (const char* argument : {"--help", "-h"}) {
    SCOPED_TRACE(std::string(c.program) + " " + argument);
    TempDir dir;
    dir.MakeDir("mgr");
    ScopedEnv zp("ZP", dir.Path("mgr"));
    ScopedEnv zpmgr("ZPMGR", dir.Path("mgr"));
    ChildResult run = RunChild(ProgramPath(c.program), {argument}, dir.path());
    EXPECT_EQ(run.exit_code, 0);
    const std::string lines = "\n" + run.output;  // each line after a line feed
    EXPECT_NE(lines.find(std::string("\n") + c.usage_line), std::string::npos) << run.output;
    EXPECT_NE(lines.find(std::string("\n") + c.own_name), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("-h, --help"), std::string::npos) << run.output;
    // A banner, where there is one, gives the version that --version gives.
    const std::regex version_text(R"([0-9]+\.[0-9]+(\.[0-9A-Za-z]+)?)");
    for (std::sregex_iterator it(run.output.begin(), run.output.end(), version_text), end;
         it != end; ++it) {
      EXPECT_EQ(it->str(), kVersionText);
    }
    EXPECT_EQ(dir.List(), std::vector<std::string>{"mgr"});
    EXPECT_TRUE(dir.List("mgr").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ProgramHelp,
    testing::Values(
        HelpCase{"zpmgr", "Usage: ZPMGR.EXE [switches]\n", "       zpmgr [switches]\n"},
        HelpCase{"zpmcfg", "  ZPMCFG [command] [switches]\n", "  zpmcfg [command] [switches]\n"},
        HelpCase{"linemark", "Usage: LINEMARK <parameters>\n", "       linemark <parameters>\n"},
        HelpCase{"semafore", "Usage: SEMAFORE <filespec>\n",
                 "       semafore [--] <filespec>...\n"},
        HelpCase{"zpmnlc", "Usage: zpmnlc ", "Usage: zpmnlc "},
        HelpCase{"zpminit", "Usage: zpminit ", "Usage: zpminit "},
        HelpCase{"zpmbinkd", "Usage: zpmbinkd ", "Usage: zpmbinkd "}),
    [](const testing::TestParamInfo<HelpCase>& info) { return std::string(info.param.program); });

TEST(UtilityVersion, EachProgramNamesItselfAndTheSuiteVersion) {
  TempDir dir;
  for (const char* program :
       {"semafore", "linemark", "zpmnlc", "zpminit", "zpmbinkd", "zpmgr", "zpmcfg"}) {
    ChildResult run = RunChild(ProgramPath(program), {"--version"}, dir.path());
    EXPECT_EQ(run.exit_code, 0) << program;
    EXPECT_EQ(run.output, std::string(program) + " " + std::string(kVersionText) + "\n");
  }
  EXPECT_TRUE(dir.List().empty());
}

}  // namespace
}  // namespace zpm::test
