// The .deb of the build this test runs in: CPack packages the programs as built, the
// package carries the right metadata, and the programs run from where it unpacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The unpacked package: one cpack run serves every check, so the test costs one
// packaging of the build.
class Unpacked {
 public:
  Unpacked() {
    // The shell steps depend on their order: cpack writes into the scratch directory, the loop
    // picks the .deb out of it, and dpkg unpacks that file. If the directory holds no .deb, deb_
    // stays empty and nothing is unpacked; the test checks for this before it calls the helpers
    // below.
    ShellResult cpack = RunShell("cpack --config '" + std::string(ZPM_BINARY_DIR) +
                                 "/CPackConfig.cmake' -B '" + scratch_.Path("package") + "'");
    cpack_output_ = cpack.output;
    for (const auto& entry : fs::directory_iterator(scratch_.Path("package"))) {
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    }
    // dpkg -x only extracts the file tree. It registers nothing and runs no maintainer scripts, so
    // the package database of the host stays as it is.
    if (!deb_.empty()) RunShell("dpkg -x '" + deb_ + "' '" + scratch_.Path("root") + "'");
  }

  const std::string& deb() const { return deb_; }
  const std::string& cpack_output() const { return cpack_output_; }
  std::string Installed(const std::string& relative) const {
    // The prefix is appended without a separator, so it must start with a slash: with /usr,
    // "bin/zpmgr" becomes root/usr/bin/zpmgr under the scratch directory.
    return scratch_.Path("root") + ZPM_INSTALL_PREFIX + "/" + relative;
  }
  // Runs an installed program in a fresh directory, with the task manager's variables.
  ShellResult RunInstalled(const std::string& program, const std::string& arguments) const {
    TempDir home;
    // The arguments go to the shell unquoted, so they may hold a redirection such as "</dev/null".
    // A "-?" is also a file pattern to the shell; it reaches the program unchanged because the new
    // directory has no file that matches.
    return RunShell("cd '" + home.path() + "' && ZP='" + home.path() + "' ZPMGR='" + home.path() +
                    "' '" + Installed("bin/" + program) + "' " + arguments);
  }

 private:
  // deb_ and the paths from Installed() point into this directory, so the object must stay alive
  // while they are used.
  TempDir scratch_;
  std::string deb_;
  std::string cpack_output_;
};

void ExpectMetadata(const Unpacked& package) {
  ShellResult info =
      RunShell("dpkg-deb -f '" + package.deb() + "' Package Depends Suggests Recommends");
  // A failed ASSERT leaves only this helper; the test still goes on to the programs and the manual
  // pages.
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_TRUE(Has(info.output, "Package: zpm")) << info.output;
  EXPECT_TRUE(Has(info.output, "libncursesw6")) << info.output;
#ifdef ZPM_LINKS_LIBARCHIVE
  EXPECT_TRUE(Has(info.output, "libarchive")) << info.output;
#endif
  EXPECT_TRUE(Has(info.output, "Suggests: binkd, crashmail")) << info.output;
  EXPECT_TRUE(Has(info.output, "Recommends: tmux")) << info.output;
}

void ExpectProgramsRun(const Unpacked& package) {
  ShellResult zpmgr = package.RunInstalled("zpmgr", "-?");
  EXPECT_EQ(zpmgr.status, 0) << zpmgr.output;
  EXPECT_TRUE(Has(zpmgr.output, "Usage: ZPMGR.EXE [switches]")) << zpmgr.output;
  ShellResult linemark = package.RunInstalled("linemark", "");
  EXPECT_EQ(linemark.status, 0);
  EXPECT_TRUE(Has(linemark.output, "Usage: LINEMARK <parameters>")) << linemark.output;
  ShellResult semafore = package.RunInstalled("semafore", "");
  EXPECT_EQ(semafore.status, 0);
  EXPECT_TRUE(Has(semafore.output, "Usage: SEMAFORE <filespec>")) << semafore.output;
  ShellResult zpminit = package.RunInstalled("zpminit", "--version");
  EXPECT_EQ(zpminit.status, 0);
  // Compared whole, unlike the usage texts, so one extra line of output fails.
  EXPECT_EQ(zpminit.output, "zpminit 1.00.SW\n");
  // zpmcfg is optional in the package: when it is absent, the check is passed over without a
  // failure.
  if (fs::exists(package.Installed("bin/zpmcfg"))) {
    ShellResult zpmcfg = package.RunInstalled("zpmcfg", "-? </dev/null");
    EXPECT_EQ(zpmcfg.status, 0) << zpmcfg.output;
  }
}

void ExpectManualPagesAndUnit(const Unpacked& package) {
  for (const char* page : {"zpmgr", "linemark", "semafore", "zpminit"}) {
    EXPECT_TRUE(fs::exists(package.Installed("share/man/man1/" + std::string(page) + ".1.gz")))
        << page;
  }
  std::string unit = package.Installed("share/zpm/zpmgr.service");
  ASSERT_TRUE(fs::exists(unit));
  ShellResult text = RunShell("cat '" + unit + "'");
  // ForTest in systemd_unit_test.cpp replaces the same "-L zpmgr", so a change to the unit's
  // socket name touches both tests.
  EXPECT_TRUE(Has(text.output, "tmux -L zpmgr new-session -d -s zpmgr")) << text.output;
}

TEST(DebPackage, BuildsUnpacksAndItsProgramsRun) {
  if (RunShell("command -v cpack && command -v dpkg-deb").status != 0) {
    GTEST_SKIP() << "cpack or dpkg-deb is not installed";
  }
  Unpacked package;
  ASSERT_FALSE(package.deb().empty()) << package.cpack_output();
  ExpectMetadata(package);
  ExpectProgramsRun(package);
  ExpectManualPagesAndUnit(package);
}

}  // namespace
}  // namespace zpm::test
