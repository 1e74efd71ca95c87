// zpminit on a system as Debian's binkd package leaves it: the configuration found
// without --binkd (Debian's place first) and named, a file that cannot be read said
// so with the reason, and the directories shared with a binkd that runs as ftn, made
// group-writable when zpminit may, or the command that does it.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/config/config_loader.h"
#include "tests/utilities/zpminit/zpminit_fixture.h"
#include "utilities/zpmnlc/nodelist_crc.h"

namespace zpm::init::test {
namespace {

std::string OwnGroup() {
  const group* entry = ::getgrgid(::getegid());
  return entry ? entry->gr_name : std::to_string(::getegid());
}

TEST(ZpminitDebian, FindsBinkdsConfigurationDebiansFirstAndNamesWhatItRead) {
  DebianSystem debian;
  std::string cfg = debian.dir.Path("etc/binkd/binkd.cfg");
  // Another package's place beside Debian's: Debian's is read.
  debian.dir.Write("etc/binkd.conf", "address 2:1/1\ninbound " + debian.spool + "/inb\n");
  auto run = debian.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(
      run.output.rfind(
          "read       " + cfg + "\nread       " + debian.dir.Path("etc/binkd/binkd.inc") + "\n", 0),
      0u)
      << run.output;
  ConfigRecord setup = ReadSetup(debian.installation);
  EXPECT_EQ(setup.Get(cfg::kInbound), debian.spool + "/inb/");
  EXPECT_EQ(setup.Get(cfg::kName), "Ivan's BBS");
  EXPECT_TRUE(Contains(debian.dir.Read("home/fido/zpm/start-zpmgr"),
                       "ZPM_OUTBOUND='" + debian.spool + "/outb'\n"));
  EXPECT_TRUE(Contains(run.output, cfg + " has no flag for arriving mail; add this line to it:\n"))
      << run.output;

  std::string missing = debian.dir.Path("etc/binkd/none.cfg");
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> arguments;
    int exit_code;
    std::string output;
  } kCases[] = {
      {"without Debian's file the next place is read",
       [&] { std::remove(cfg.c_str()); },
       {"--force"},
       0,
       "read       " + debian.dir.Path("etc/binkd.conf") + "\n"},
      {"a directory where the configuration should be is named with its fault",
       [&] { debian.dir.MakeDir("etc/binkd/binkd.cfg"); },
       {},
       3,
       "zpminit: " + cfg + " is not a regular file\n"},
      {"--binkd names a file that is not there",
       [] {},
       {"--binkd", missing},
       3,
       "zpminit: cannot read " + missing + ": No such file or directory\n"},
      {"a pipe is refused, not waited on",
       [&] { ::mkfifo(missing.c_str(), 0600); },
       {"--binkd", missing},
       3,
       "zpminit: " + missing + " is not a regular file\n"},
  };
  for (const auto& c : kCases) {
    c.arrange();
    auto again = debian.Init(c.arguments);
    EXPECT_EQ(again.exit_code, c.exit_code) << c.name << "\n" << again.output;
    EXPECT_TRUE(Contains(again.output, c.output)) << c.name << "\n" << again.output;
  }
}

TEST(ZpminitDebian, AFileItMayNotReadIsSaidSoWithItsOwner) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  DebianSystem debian;
  std::string inc = debian.dir.Path("etc/binkd/binkd.inc");
  ::chmod(inc.c_str(), 0);
  auto run = debian.Init();
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(Contains(run.output, "Note: cannot read " + inc + ": Permission denied (owner "))
      << run.output;
  EXPECT_TRUE(Contains(run.output, ", mode 0000): its lines are left out")) << run.output;
  std::string cfg = debian.dir.Path("etc/binkd/binkd.cfg");
  ::chmod(cfg.c_str(), 0);
  auto refused = debian.Init();
  EXPECT_EQ(refused.exit_code, 3);
  EXPECT_TRUE(Contains(refused.output, "zpminit: cannot read " + cfg + ": Permission denied"))
      << refused.output;
}

// Debian's binkd logs into /var/log/binkd, which only ftn and the group adm may read:
// zpmbinkd, running as this user, could not follow it.
TEST(ZpminitDebian, ALogZpmbinkdMayNotReadIsSaidSoWithItsGroup) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  DebianSystem debian;
  std::string logs = debian.dir.Path("var/log/binkd/");
  debian.dir.Write("var/log/binkd/binkd", "");
  ::chmod(logs.c_str(), 0);
  auto run = debian.Init();
  ::chmod(logs.c_str(), 0750);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(Contains(run.output, "Note: zpmbinkd cannot read binkd's log " + logs +
                                       "binkd: Permission denied (" + logs + ": owner "))
      << run.output;
  EXPECT_TRUE(Contains(run.output, "join that group (sudo adduser ")) << run.output;
}

// binkd runs as ftn, in a group this user is in: the flag goes beside binkd's inbound,
// and the flag directory, the inbound and the outbound let the group write.
TEST(ZpminitDebian, SharesBinkdsDirectoriesWithItsGroup) {
  std::string group = OwnGroup();
  DebianSystem debian(group);
  // A directory everyone may write in (as /tmp) needs nothing and is left as it is.
  debian.dir.MakeDir("var/spool/ftn/nodelist");
  std::string open = debian.spool + "/nodelist";
  ::chmod(open.c_str(), 01777);
  debian.dir.Write("etc/binkd/binkd.cfg", debian.dir.Read("etc/binkd/binkd.cfg") +
                                              "perl-var nodelist " + open + "/nodelist.*\n");
  auto run = debian.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  struct stat open_st {};
  ASSERT_EQ(::stat(open.c_str(), &open_st), 0);
  EXPECT_EQ(open_st.st_mode & 07777, 01777u);
  EXPECT_FALSE(Contains(run.output, "shared     " + open)) << run.output;
  std::string flags = debian.spool + "/flags";
  EXPECT_TRUE(Contains(run.output,
                       "add this line to it:\n  flag " + flags + "/received.flg *.pkt *.su? *.mo?"))
      << run.output;
  for (const std::string& dir : {flags, debian.spool + "/inb", debian.spool + "/outb"}) {
    EXPECT_TRUE(
        Contains(run.output, "shared     " + dir + ": the group " + group + " may write in it\n"))
        << run.output;
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0) << dir;
    EXPECT_EQ(st.st_gid, ::getegid()) << dir;
    EXPECT_EQ(st.st_mode & (S_IRWXG | S_ISGID), static_cast<mode_t>(S_IRWXG | S_ISGID)) << dir;
  }
  EXPECT_FALSE(Contains(run.output, "run this once")) << run.output;
  ConfigRecord setup = ReadSetup(debian.installation);
  EXPECT_EQ(setup.Get(cfg::kSemaphore2), flags + "/");
  EXPECT_EQ(setup.Get(cfg::kReceived), "received.*");

  // A second run finds them shared and says nothing more about them.
  auto again = debian.Init();
  EXPECT_FALSE(Contains(again.output, "shared ")) << again.output;
}

// A group zpminit may not hand its directories to: the one command that does it all.
TEST(ZpminitDebian, PrintsTheCommandWhenItMayNotShare) {
  DebianSystem debian("zpm-no-such-group");
  auto run = debian.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::string dirs = debian.spool + "/flags " + debian.spool + "/inb " + debian.spool + "/outb";
  EXPECT_TRUE(Contains(run.output,
                       "binkd runs as ftn (group zpm-no-such-group). So that you "
                       "both may write in " +
                           dirs + ", run this once (then log in again):\n"))
      << run.output;
  std::string sudo = ::geteuid() == 0 ? "" : "sudo ";
  EXPECT_TRUE(Contains(run.output, sudo + "chgrp zpm-no-such-group " + dirs + " && " + sudo +
                                       "chmod g+ws " + dirs + "\n"))
      << run.output;
  EXPECT_FALSE(Contains(run.output, "shared ")) << run.output;
}

// binkd's nodelist hook names the nodelist directory when crashmail and --nodelist do
// not; zpminit compiles what lies there.
#ifdef ZPM_ZPMNLC
TEST(ZpminitDebian, CompilesTheNodelistBinkdsHookReads) {
  DebianSystem debian(
      "ftn", "perl-var nodelist fidonet:@ROOT@/var/spool/ftn/nodelist/nodelist.[0-9][0-9][0-9]\n");
  debian.dir.Write("var/spool/ftn/nodelist/nodelist.352",
                   SealedNodelist(";A FidoNet Nodelist -- Day number 352",
                                  "Zone,2,Europe,Somewhere,Zone_Sysop,-Unpublished-,300,CM\r\n"));
  auto run = debian.Init();
  EXPECT_EQ(ReadSetup(debian.installation).Get(cfg::kNodelist), debian.spool + "/nodelist/");
  EXPECT_TRUE(Contains(run.output, "compiled   the nodelist in " + debian.spool + "/nodelist/"))
      << run.output;
}
#endif

}  // namespace
}  // namespace zpm::init::test
