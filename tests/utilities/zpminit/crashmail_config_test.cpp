// Reading crashmail's configuration file: what zpminit takes from it, and the files
// it refuses.
#include "utilities/zpminit/crashmail_config.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/support/test_fifo.h"

namespace zpm::init {
namespace {

using test::TempDir;

TEST(CrashmailConfig, TakesNodelistNetmailAndSysop) {
  TempDir dir;
  // The AREA line has the same shape as the NETMAIL line but ends in another path, so a reader
  // that matched on MSG alone would return ftn/bad. The V7+ after the nodelist's path must not end
  // up in the result.
  dir.Write("crashmail.prefs",
            "; CrashMail settings\n"
            "SYSOP \"Ann Smith\"\n"
            "INBOUND \"/var/spool/ftn/inb\"\n"
            "NODELIST \"/var/lib/ftn/nodelist\" V7+\n"
            "NETMAIL \"NETMAIL\" 2:280/4711.0 MSG \"/var/spool/ftn/netmail\"\n"
            "AREA \"BAD\" 2:280/4711.0 MSG \"/var/spool/ftn/bad\"\n");
  CrashmailReadResult read = ReadCrashmailConfig(dir.Path("crashmail.prefs"));
  ASSERT_TRUE(read.ok);
  EXPECT_EQ(read.config.sysop, "Ann Smith");
  EXPECT_EQ(read.config.inbound, "/var/spool/ftn/inb");
  EXPECT_EQ(read.config.nodelist, "/var/lib/ftn/nodelist");
  EXPECT_EQ(read.config.netmail, "/var/spool/ftn/netmail");

  // The same NETMAIL line with JAM in place of MSG: the path is left out and netmail stays empty.
  dir.Write("jam.prefs", "NETMAIL \"NETMAIL\" 2:280/4711.0 JAM \"/var/spool/ftn/netmail\"\n");
  EXPECT_EQ(ReadCrashmailConfig(dir.Path("jam.prefs")).config.netmail, "");
  EXPECT_FALSE(ReadCrashmailConfig(dir.Path("none.prefs")).ok);
  // Opening a FIFO to read normally blocks until a writer comes, so the call runs under a time
  // limit and its result is kept for the checks after it.
  test::TestFifo fifo(dir.Path("fifo.prefs"));
  ASSERT_TRUE(fifo.ok());
  CrashmailReadResult crashmail;
  EXPECT_TRUE(fifo.FinishesInTime([&] { crashmail = ReadCrashmailConfig(fifo.path()); }));
  EXPECT_FALSE(crashmail.ok);
  EXPECT_EQ(crashmail.error, fifo.path() + " is not a regular file");
}

}  // namespace
}  // namespace zpm::init
