// Where zpminit finds binkd's configuration and its service, and reading crashmail's
// configuration file: what zpminit takes from them, and the files it refuses.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/support/test_fifo.h"
#include "utilities/zpminit/binkd_service.h"
#include "utilities/zpminit/crashmail_config.h"

namespace zpm::init {
namespace {

using test::TempDir;

TEST(BinkdService, ThePackagesPlacesInOrderAndTheUnitsUser) {
  TempDir root;
  std::string r = root.path() + "/";
  EXPECT_EQ(BinkdConfigCandidates(r).front(), r + "etc/binkd/binkd.cfg");
  // Nothing has been written below the root yet, and the answer to that is an empty string.
  EXPECT_EQ(FindBinkdConfig(r), "");
  root.MakeDir("usr/local/etc");
  // An empty file is enough: it is found by its place, not by what it says.
  root.Write("usr/local/etc/binkd.conf", "");
  EXPECT_EQ(FindBinkdConfig(r), r + "usr/local/etc/binkd.conf");
  root.MakeDir("etc/binkd");
  // The file in usr/local/etc is still there, so this shows that the order of the candidates
  // decides, not which file came first.
  root.Write("etc/binkd/binkd.cfg", "");
  EXPECT_EQ(FindBinkdConfig(r), r + "etc/binkd/binkd.cfg");

  // Without a unit file below the root, unit is empty.
  EXPECT_EQ(ReadBinkdService(r).unit, "");
  root.MakeDir("lib/systemd/system");
  root.Write("lib/systemd/system/binkd.service", "[Service]\nUser=ftn\nGroup=ftn\n");
  BinkdService service = ReadBinkdService(r);
  EXPECT_EQ(service.unit, r + "lib/systemd/system/binkd.service");
  EXPECT_EQ(service.user, "ftn");
  EXPECT_EQ(service.group, "ftn");
  // A local unit comes before the package's; drop-ins after it, the last one winning.
  root.MakeDir("etc/systemd/system/binkd.service.d");
  // The package's unit stays in place with User=ftn, so fido can only come from this one. The line
  // with # must not count, and the blanks around the equals sign must not end up in the name.
  root.Write("etc/systemd/system/binkd.service", "[Service]\n# User=nobody\nUser = fido\n");
  // b.conf is written before a.conf on purpose: the drop-ins apply in the order of their names,
  // not of their creation. Group becomes uucp from a.conf, then fido from b.conf.
  root.Write("etc/systemd/system/binkd.service.d/b.conf", "[Service]\nGroup=fido\n");
  root.Write("etc/systemd/system/binkd.service.d/a.conf", "[Service]\nGroup=uucp\n");
  service = ReadBinkdService(r);
  EXPECT_EQ(service.user, "fido");
  EXPECT_EQ(service.group, "fido");
}

TEST(CrashmailConfig, TakesNodelistNetmailAndSysop) {
  TempDir dir;
  // Each value stands in quotes, which the results below no longer have, and "Ann Smith" keeps its
  // blank. The comment line at the top must be passed over.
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

  dir.Write("jam.prefs", "NETMAIL \"NETMAIL\" 2:280/4711.0 JAM \"/var/spool/ftn/netmail\"\n");
  // Only the path is checked here: a message base that is not MSG gives an empty netmail.
  EXPECT_EQ(ReadCrashmailConfig(dir.Path("jam.prefs")).config.netmail, "");
  EXPECT_FALSE(ReadCrashmailConfig(dir.Path("none.prefs")).ok);
  test::TestFifo fifo(dir.Path("fifo.prefs"));
  ASSERT_TRUE(fifo.ok());
  CrashmailReadResult crashmail;
  // The lambda fills crashmail by reference, so the two checks below look at the result of this
  // one timed call.
  EXPECT_TRUE(fifo.FinishesInTime([&] { crashmail = ReadCrashmailConfig(fifo.path()); }));
  EXPECT_FALSE(crashmail.ok);
  EXPECT_EQ(crashmail.error, fifo.path() + " is not a regular file");
}

}  // namespace
}  // namespace zpm::init
