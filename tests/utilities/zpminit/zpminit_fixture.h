// A binkd system in a temporary directory for zpminit's tests: binkd.conf and
// crashmail.prefs naming directories under it, and zpminit run as a real program.
#pragma once

#include <string>
#include <vector>

#include "foundation/config/config_record.h"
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
  // ZPMINIT_ROOT for every run: the system's files zpminit looks for (binkd's package
  // configuration, its systemd unit) lie below it; empty unless a test puts some there.
  std::string root;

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

bool Contains(const std::string& text, const std::string& part);

// The SETUP.MGR of an installation, as zpmgr loads it at startup.
ConfigRecord ReadSetup(const std::string& installation);

// Runs zpminit in cwd with ZPMINIT_ROOT set to root; output holds its standard
// output and error.
zpm::test::ChildResult RunZpminit(const std::string& cwd, const std::string& root,
                                  const std::vector<std::string>& arguments);

// A copy of a Debian system with its binkd package, below a temporary directory that
// stands for "/": etc/binkd/binkd.cfg as the package installs it (its paths moved
// below the copy), binkd.inc, the systemd unit that runs binkd as ftn, the spool
// var/spool/ftn with inb and outb, and a home directory. No crashmail configuration.
class DebianSystem {
 public:
  // group is the unit's Group= (Debian: ftn); extra_binkd adds lines to binkd.cfg, in
  // which "@ROOT@" stands for the copy's root.
  explicit DebianSystem(const std::string& group = "ftn", std::string extra_binkd = "");

  zpm::test::TempDir dir;
  std::string spool, installation;  // var/spool/ftn and home/fido/zpm, as host paths

  // zpminit with arguments and the installation directory, as the sysop runs it.
  zpm::test::ChildResult Init(const std::vector<std::string>& arguments = {}) const;
};

}  // namespace zpm::init::test
