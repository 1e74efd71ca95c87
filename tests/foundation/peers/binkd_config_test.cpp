// Reading binkd's configuration: what zpminit and zpmbinkd take from it, and the
// files it refuses.
#include "foundation/peers/binkd_config.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include "foundation/peers/config_words.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_fifo.h"

namespace zpm {
namespace {

using test::TempDir;

TEST(ConfigWords, QuotesCommentsAndEscapes) {
  // The second member turns on backslash escapes. With it, two backslashes in the file become one;
  // without it, as in the crashmail rules below, a single backslash stays as it is.
  WordRules binkd{'#', true};
  EXPECT_EQ(SplitConfigWords("sysname \"Ivan's BBS\"  # the name", binkd),
            (std::vector<std::string>{"sysname", "Ivan's BBS"}));
  EXPECT_EQ(SplitConfigWords("domain p d:\\\\fido\\\\out 115", binkd),
            (std::vector<std::string>{"domain", "p", "d:\\fido\\out", "115"}));
  // A comment sign inside a word is part of the word; it starts a comment only where a new word
  // could begin.
  EXPECT_EQ(SplitConfigWords("flag /sem/a#b.flg *.pkt", binkd),
            (std::vector<std::string>{"flag", "/sem/a#b.flg", "*.pkt"}));
  EXPECT_TRUE(SplitConfigWords("   # all comment", binkd).empty());
  WordRules crashmail{';', false};
  EXPECT_EQ(SplitConfigWords("INBOUND \"C:\\in dir\" ; note", crashmail),
            (std::vector<std::string>{"INBOUND", "C:\\in dir"}));
}

// One file exercises the settings together. It names one include that exists and one that does
// not, and the read must still succeed.
TEST(BinkdConfig, TakesAddressesDirectoriesFlagsAndIncludes) {
  TempDir dir;
  dir.Write("more.inc", "address 2:280/4712@fidonet\nflag /var/flags/toss!.now *.su? *.pkt\n");
  dir.Write("binkd.conf",
            "# binkd for the test\n"
            "domain fidonet /var/spool/ftn/outb 2\n"
            "domain fido alias-for fidonet\n"
            "domain othernet /var/spool/ftn/other 99\n"
            "address 2:280/4711@fidonet 2:280/4711.1\n"
            "inbound /var/spool/ftn/inb\n"
            "inbound-nonsecure /var/spool/ftn/unsecure\n"
            "pid-file /run/ftn/binkd.pid\n"
            "log /var/log/binkd/binkd.log\nloglevel 4\n"
            "sysname \"Night Owl BBS\"\n"
            "nodeinfo 115200,TCP,BINKP\n"
            "perl-var nodelist fidonet:/var/lib/ftn/nodelist/nodelist.[0-9][0-9][0-9]\n"
            "include " +
                dir.Path("more.inc") + "\ninclude " + dir.Path("gone.inc") + "\n");
  BinkdReadResult read = ReadBinkdConfig(dir.Path("binkd.conf"));
  ASSERT_TRUE(read.ok) << read.error;
  const BinkdConfig& c = read.config;
  // The included file's address joins the same list, after those of the main file. The first
  // address matters most, as the main one that zones without a domain fall back to.
  EXPECT_EQ(c.addresses,
            (std::vector<FidoAddress>{{2, 280, 4711, 0}, {2, 280, 4711, 1}, {2, 280, 4712, 0}}));
  EXPECT_EQ(c.inbound, "/var/spool/ftn/inb");
  EXPECT_EQ(c.inbound_nonsecure, "/var/spool/ftn/unsecure");
  ASSERT_EQ(c.domains.size(), 2u);  // the alias is no directory of its own
  EXPECT_EQ(OutboundForZone(c, 2), "/var/spool/ftn/outb");
  EXPECT_EQ(OutboundForZone(c, 99), "/var/spool/ftn/other");
  // Zone 3 has no domain line and gets the first domain's directory without a suffix, unlike
  // BinkdZoneDirectory, which adds the zone number.
  EXPECT_EQ(OutboundForZone(c, 3), "/var/spool/ftn/outb");
  ASSERT_EQ(c.flags.size(), 1u);
  EXPECT_EQ(c.flags[0].file, "/var/flags/toss!.now");
  EXPECT_EQ(c.flags[0].masks, (std::vector<std::string>{"*.su?", "*.pkt"}));
  EXPECT_EQ(c.pid_file, "/run/ftn/binkd.pid");
  EXPECT_EQ(c.log, "/var/log/binkd/binkd.log");
  EXPECT_EQ(c.loglevel, 4);
  EXPECT_EQ(c.sysname, "Night Owl BBS");
  EXPECT_EQ(c.nodeinfo, "115200,TCP,BINKP");
  // The value loses its "fidonet:" prefix and the file pattern after the last slash, leaving the
  // directory with its slash.
  EXPECT_EQ(c.nodelist, "/var/lib/ftn/nodelist/");
  // Only files that could be read are listed; the missing include appears in skipped instead, with
  // the reason.
  EXPECT_EQ(c.files_read, (std::vector<std::string>{dir.Path("binkd.conf"), dir.Path("more.inc")}));
  EXPECT_EQ(c.skipped, (std::vector<std::string>{"cannot read " + dir.Path("gone.inc") +
                                                 ": No such file or directory: its lines are "
                                                 "left out"}));
}

// Where binkd keeps a zone: the domain whose default zone it is, else that of our
// address in the zone, else the main address's; a zone that is not the domain's
// default lies in the sibling ".zzz".
TEST(BinkdConfig, EachZoneLiesInTheOutboundOfItsDomain) {
  TempDir dir;
  // The first directory is written with a trailing slash, which must be gone before a suffix is
  // added, or zone 5 would end up inside it.
  dir.Write("binkd.conf",
            "domain fidonet /f/outb/ 2\n"
            "domain fsxnet /f/fsx 21\n"
            "domain fsx alias-for fsxnet\n"
            "domain othernet /f/other 3\n"
            "address 2:280/4711@fidonet 4:1/1@fsx 5:5/5\n"
            "inbound /f/in\n");
  BinkdReadResult read = ReadBinkdConfig(dir.Path("binkd.conf"));
  ASSERT_TRUE(read.ok) << read.error;
  // This list runs parallel to addresses: one name for each, kept as written even when it is an
  // alias, and empty where the address has none.
  EXPECT_EQ(read.config.address_domains, (std::vector<std::string>{"fidonet", "fsx", ""}));
  // Zones 2, 3 and 21 are defaults and get the plain directory. Zone 4 goes through our address
  // 4:1/1@fsx and the alias to /f/fsx, zone 5 has an address without a domain and so uses the main
  // address's fidonet. The suffix is the zone in three hexadecimal digits: 300 is 12c.
  const std::pair<int, const char*> kCases[] = {
      {2, "/f/outb"},    {3, "/f/other"},    {21, "/f/fsx"},
      {4, "/f/fsx.004"}, {5, "/f/outb.005"}, {300, "/f/outb.12c"},
  };
  for (const auto& [zone, directory] : kCases) {
    EXPECT_EQ(BinkdZoneDirectory(read.config, zone), directory) << zone;
  }
  dir.Write("binkd.conf", "address 2:280/1\ninbound /in\n");
  read = ReadBinkdConfig(dir.Path("binkd.conf"));
  EXPECT_EQ(BinkdZoneDirectory(read.config, 2), "");  // no domain line
}

TEST(BinkdConfig, TheNodelistHookNamesAnAbsoluteDirectoryOnly) {
  TempDir dir;
  const struct {
    const char* value;
    const char* directory;
  } kCases[] = {
      {"fidonet:/srv/nl/nodelist.[0-9][0-9][0-9]", "/srv/nl/"},
      {"/srv/nl/nodelist.*", "/srv/nl/"},
      {"d:\\\\fido\\\\nodelist\\\\nodelist.[0-9][0-9][0-9]", ""},
      {"nodelist.[0-9][0-9][0-9]", ""},
  };
  // A value without a usable directory leaves nodelist empty but does not fail the read. The
  // second perl-var line shows that a variable of another name does not overwrite the first.
  for (const auto& c : kCases) {
    dir.Write("binkd.conf", std::string("address 2:280/1\ninbound /in\nperl-var nodelist ") +
                                c.value + "\nperl-var magichost *\n");
    BinkdReadResult read = ReadBinkdConfig(dir.Path("binkd.conf"));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.config.nodelist, c.directory) << c.value;
  }
}

TEST(BinkdConfig, RefusesWhatCannotBeUsed) {
  TempDir dir;
  // The file includes itself, so only the limit on nesting ends the read.
  dir.Write("loop.conf", "address 2:280/1\ninbound /in\ninclude " + dir.Path("loop.conf") + "\n");
  const struct {
    std::string text;
    std::string error;
  } kCases[] = {
      {"inbound /in\n", "has no address line"},
      {"address 2:280/1\n", "has no inbound line"},
      {"address 2:280/1 fidonet\ninbound /in\n", "line 1: 'fidonet' is not a FidoNet address"},
      {"address 0:280/1\ninbound /in\n", "'0:280/1' is not a FidoNet address"},
  };
  // The messages are searched for, not compared whole, because the full error also carries text
  // around them, such as the file name.
  for (const auto& c : kCases) {
    dir.Write("binkd.conf", c.text);
    BinkdReadResult read = ReadBinkdConfig(dir.Path("binkd.conf"));
    EXPECT_FALSE(read.ok) << c.text;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
  BinkdReadResult loop = ReadBinkdConfig(dir.Path("loop.conf"));
  EXPECT_FALSE(loop.ok);
  EXPECT_NE(loop.error.find("includes nest too deeply"), std::string::npos) << loop.error;
  // A missing main file fails the read, whereas a missing include is only noted as skipped.
  BinkdReadResult missing = ReadBinkdConfig(dir.Path("none.conf"));
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.error, "cannot read " + dir.Path("none.conf") + ": No such file or directory");
}

TEST(BinkdConfig, IncludesFilesAndLinesAreBounded) {
  TempDir dir;
  // Eight files, each including the next ten times: no loop, but 10^7 reads.
  for (int n = 1; n <= 8; ++n) {
    std::string text = "address 2:280/1\ninbound /in\n";
    // The eighth file includes nothing, so nesting stops at seven levels and the expected error is
    // the include count, not the depth that stops the loop above.
    for (int i = 0; n < 8 && i < 10; ++i) {
      text += "include " + dir.Path("fan" + std::to_string(n + 1) + ".conf") + "\n";
    }
    dir.Write("fan" + std::to_string(n) + ".conf", text);
  }
  // With the keyword the line is 5008 characters long, over the limit of 4096.
  dir.Write("long.conf", "sysname " + std::string(5000, 'x') + "\n");
  dir.Write("big.conf", "");
  // The file claims 300 MiB, far above the limit of 1048576 bytes, while taking up almost no disk
  // space.
  ASSERT_EQ(truncate(dir.Path("big.conf").c_str(), 300 << 20), 0);  // sparse
  // Opening a FIFO for reading normally blocks until a writer appears, so a reader that does not
  // check the file type first could hang here.
  test::TestFifo fifo(dir.Path("fifo.conf"));
  ASSERT_TRUE(fifo.ok());
  const struct {
    std::string file;
    std::string error;
  } kCases[] = {
      {"/dev/zero", "/dev/zero is not a regular file"},
      {fifo.path(), fifo.path() + " is not a regular file"},
      {dir.Path("big.conf"), dir.Path("big.conf") + " is larger than 1048576 bytes"},
      {dir.Path("long.conf"), dir.Path("long.conf") + " line 1: longer than 4096 characters"},
  };
  for (const auto& c : kCases) {
    dir.Write("binkd.conf", "address 2:280/1\ninbound /in\ninclude " + c.file + "\n");
    BinkdReadResult read;
    // The read runs under a time limit, since /dev/zero never ends and the FIFO may never begin.
    EXPECT_TRUE(fifo.FinishesInTime([&] { read = ReadBinkdConfig(dir.Path("binkd.conf")); }))
        << c.file;
    EXPECT_FALSE(read.ok) << c.file;
    // The error must start with the including file and its line, here 3 because the include
    // follows the address and inbound lines, and then name the trouble in the included file.
    EXPECT_EQ(read.error.find(dir.Path("binkd.conf") + " line 3: "), 0u) << read.error;
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
  BinkdReadResult fan = ReadBinkdConfig(dir.Path("fan1.conf"));
  EXPECT_FALSE(fan.ok);
  EXPECT_NE(fan.error.find(": more than 64 includes"), std::string::npos) << fan.error;
}

}  // namespace
}  // namespace zpm
