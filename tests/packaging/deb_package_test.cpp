// The .deb that scripts/package.sh builds from this tree: the programs under /usr, the
// package's metadata, the machine-readable copyright file, lintian without an error,
// and the programs run from where it unpacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {
namespace {

namespace fs = std::filesystem;

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// The lines of text that begin with prefix.
std::string LinesStartingWith(const std::string& text, const std::string& prefix) {
  std::istringstream in(text);
  std::string lines;
  for (std::string line; std::getline(in, line);) {
    // rfind with start 0 can match only at the beginning, so "N: E: x" is not taken for an "E: "
    // line. The newline that getline removed is put back.
    if (line.rfind(prefix, 0) == 0) lines += line + "\n";
  }
  return lines;
}

// The unpacked package: one package.sh run serves every check. Its build uses two
// jobs, as the other tests run beside it.
class Unpacked {
 public:
  // Builds, finds and unpacks the package without asserting anything, as a constructor cannot stop
  // the test. The outcome is kept in status_, output_ and deb_, which the test must check before
  // it uses Installed or RunInstalled.
  Unpacked() {
    // The paths are in single quotes so that spaces in them survive the shell. 2>&1 puts the
    // script's errors into the same output that is later searched for "E: " and "W: " lines.
    ShellResult built = RunShell("ZPM_JOBS=2 '" + std::string(ZPM_SOURCE_DIR) +
                                 "/scripts/package.sh' '" + scratch_.Path("package") + "' 2>&1");
    status_ = built.status;
    output_ = built.output;
    // The .deb is found by its extension, so the test need not know the version or architecture in
    // its name.
    for (const auto& entry : fs::directory_iterator(scratch_.Path("package"))) {
      if (entry.path().extension() == ".deb") deb_ = entry.path();
    }
    // dpkg -x only extracts the files: it needs no root, runs no maintainer scripts and leaves the
    // package database alone. Its status is not kept; a failed extraction shows as missing files
    // in the later checks.
    if (!deb_.empty()) RunShell("dpkg -x '" + deb_ + "' '" + scratch_.Path("root") + "'");
  }

  int status() const { return status_; }
  const std::string& deb() const { return deb_; }
  const std::string& output() const { return output_; }
  std::string Installed(const std::string& relative) const {
    return scratch_.Path("root") + "/usr/" + relative;
  }
  // Runs an installed program in a fresh directory, with the task manager's variables.
  ShellResult RunInstalled(const std::string& program, const std::string& arguments) const {
    // The directory lives until this function returns, which is after the program has ended and
    // its output was collected.
    TempDir home;
    // The arguments are left unquoted so that they may carry a redirection. "-?" is thereby a
    // shell pattern too, but in an empty directory it matches no name and reaches the program
    // unchanged.
    return RunShell("cd '" + home.path() + "' && ZP='" + home.path() + "' ZPMGR='" + home.path() +
                    "' '" + Installed("bin/" + program) + "' " + arguments);
  }

 private:
  TempDir scratch_;
  // Stays -1 until the script has run, so an unset status cannot pass for success.
  int status_ = -1;
  std::string deb_;
  std::string output_;
};

// Given several fields, dpkg-deb -f prints each as "Name: value", so the expected texts below
// include the field names.
void ExpectMetadata(const Unpacked& package) {
  ShellResult info =
      RunShell("dpkg-deb -f '" + package.deb() + "' Package Depends Suggests Recommends");
  // A failed ASSERT leaves only this helper; the test goes on with the next one.
  ASSERT_EQ(info.status, 0) << info.output;
  EXPECT_TRUE(Has(info.output, "Package: zpm")) << info.output;
  // Matched as a part of the Depends line, since a version condition may follow the name.
  EXPECT_TRUE(Has(info.output, "libncursesw6")) << info.output;
#ifdef ZPM_LINKS_LIBARCHIVE
  EXPECT_TRUE(Has(info.output, "libarchive")) << info.output;
#endif
  // The whole list is matched, so another order of the two packages would fail.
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
  // The complete output is compared: one extra line, such as a warning, fails the check.
  EXPECT_EQ(zpminit.output, "zpminit 1.00.SW\n");
  ShellResult zpmbinkd = package.RunInstalled("zpmbinkd", "--version");
  EXPECT_EQ(zpmbinkd.status, 0);
  EXPECT_EQ(zpmbinkd.output, "zpmbinkd 1.00.SW\n");
  // zpmcfg may be absent from a package; it is run only when it was installed.
  if (fs::exists(package.Installed("bin/zpmcfg"))) {
    // With /dev/null as its input the program reads end of file at once instead of waiting for a
    // key.
    ShellResult zpmcfg = package.RunInstalled("zpmcfg", "-? </dev/null");
    EXPECT_EQ(zpmcfg.status, 0) << zpmcfg.output;
  }
}

void ExpectManualPagesAndUnit(const Unpacked& package) {
  for (const char* page : {"zpmgr", "linemark", "semafore", "zpminit", "zpmbinkd"}) {
    EXPECT_TRUE(fs::exists(package.Installed("share/man/man1/" + std::string(page) + ".1.gz")))
        << page;
  }
  std::string unit = package.Installed("share/zpm/zpmgr.service");
  ASSERT_TRUE(fs::exists(unit));
  ShellResult text = RunShell("cat '" + unit + "'");
  EXPECT_TRUE(Has(text.output, "start-zpmgr --tmux zpmgr")) << text.output;
  EXPECT_TRUE(fs::exists(package.Installed("libexec/zpm/zpmdemo")));
  EXPECT_TRUE(fs::exists(package.Installed("share/zpm/demo/zpm-demo")));
}

// Everything lies under /usr; the copyright file is in the machine-readable format.
void ExpectFilesAndCopyright(const Unpacked& package) {
  // Listed from the archive itself, not from the unpacked tree, so each entry is seen as it was
  // packed.
  ShellResult contents = RunShell("dpkg-deb -c '" + package.deb() + "'");
  ASSERT_EQ(contents.status, 0) << contents.output;
  std::istringstream lines(contents.output);
  for (std::string line; std::getline(lines, line);) {
    // The listing looks like that of tar -tv, with the path in the last column: "drwxr-xr-x
    // root/root 0 ... ./usr/bin/" gives "./usr/bin/".
    std::string path = line.substr(line.rfind(' ') + 1);
    // "./" is the entry of the root directory itself, the one path outside ./usr/ that is
    // accepted.
    EXPECT_TRUE(path == "./" || path.rfind("./usr/", 0) == 0) << path;
  }
  EXPECT_TRUE(Has(contents.output, "./usr/bin/zpmgr")) << contents.output;
  std::string copyright = package.Installed("share/doc/zpm/copyright");
  ASSERT_TRUE(fs::exists(copyright));
  std::string text = RunShell("cat '" + copyright + "'").output;
  EXPECT_EQ(
      text.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0),
      0u)
      << text;
  EXPECT_TRUE(Has(text, "\nFiles: *\nCopyright: ")) << text;
  EXPECT_TRUE(fs::exists(package.Installed("share/doc/zpm/changelog.gz")));
}

TEST(DebPackage, PackageShBuildsALintianCleanPackageForUsr) {
#ifdef ZPM_SANITIZED_BUILD
  GTEST_SKIP() << "package.sh builds its own tree, the same from every build: the normal "
                  "build's run checks it";
#endif
  // Asked before Unpacked is made, so a system without dpkg-deb does not pay for a build.
  if (RunShell("command -v dpkg-deb").status != 0) GTEST_SKIP() << "dpkg-deb is not installed";
  Unpacked package;
  // These two must be ASSERTs: the helpers below put deb() into shell commands and look into the
  // unpacked tree.
  ASSERT_EQ(package.status(), 0) << package.output();
  ASSERT_FALSE(package.deb().empty()) << package.output();
  // Comparing with an empty string, rather than testing for emptiness, makes a failure print the
  // offending lines.
  EXPECT_EQ(LinesStartingWith(package.output(), "E: "), "") << package.output();
  // Warnings are tolerated, and shown.
  std::cout << LinesStartingWith(package.output(), "W: ");
  ExpectMetadata(package);
  ExpectFilesAndCopyright(package);
  ExpectProgramsRun(package);
  ExpectManualPagesAndUnit(package);
}

}  // namespace
}  // namespace zpm::test
