// A binkd system in a temporary directory for zpminit's tests: binkd.conf and
// crashmail.prefs naming directories under it, and zpminit run as a real program.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"

namespace zpm::init::test {

class BinkdSystem {
 public:
  // Writes binkd.conf (main AKA 2:280/4711, with a pid-file and without a flag line,
  // unless extra_binkd adds one) and crashmail.prefs.
  explicit BinkdSystem(const std::string& extra_binkd = "");

  zpm::test::TempDir dir;
  std::string binkd_conf, crashmail_prefs, installation;

  // Runs zpminit with arguments; output holds its standard output and error.
  zpm::test::ChildResult Zpminit(const std::vector<std::string>& arguments) const;
  // zpminit --binkd binkd.conf --crashmail crashmail.prefs <installation>, plus extra.
  zpm::test::ChildResult Init(const std::vector<std::string>& extra = {}) const;
  // That run, started by the shell after shell_words (such as "umask 077;" or
  // "PATH=/nonexistent"); of the zpminit at program when given, else the built one.
  zpm::test::ChildResult InitAfter(const std::string& shell_words) const;
  zpm::test::ChildResult InitAfter(const std::string& shell_words,
                                   const std::string& program) const;

 private:
  zpm::test::ChildResult Run(const std::string& shell_words, const std::string& program,
                             const std::vector<std::string>& arguments) const;
};

}  // namespace zpm::init::test
