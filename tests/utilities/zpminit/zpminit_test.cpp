// zpminit run as a program: the installation it writes beside binkd and crashmail or
// on its own, what it keeps on a second run, and how it refuses bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/config_loader.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/records/task_status_record.h"
#include "tests/utilities/zpminit/zpminit_fixture.h"

namespace zpm::init::test {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

ConfigRecord ReadSetup(const std::string& installation) {
  ConfigRecord record;
  ConfigLoadResult read =
      ReadConfiguration(installation + "/SETUP.MGR", LoadForm::kStartup, record);
  EXPECT_TRUE(read.ok) << read.message;
  return record;
}

bool IsExecutable(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

TEST(Zpminit, BesideBinkdAndCrashmailWritesEveryFile) {
  BinkdSystem system;
  auto run = system.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string& inst = system.installation;
  std::string ftn = system.dir.Path("ftn");
  EXPECT_TRUE(Contains(
      run.output, "add this line to it:\n  flag " + inst + "/sem/received.flg *.pkt *.su? *.mo?"))
      << run.output;

  BlSysResult bl = ReadBlSys(inst + "/");
  ASSERT_TRUE(bl.ok) << bl.message;
  EXPECT_EQ(bl.bl_sys.akas[0], (FidoAddress{2, 280, 4711, 0}));
  EXPECT_EQ(bl.bl_sys.akas[1], (FidoAddress{2, 280, 4711, 1}));
  EXPECT_EQ(bl.bl_sys.akas[2], FidoAddress{});

  ConfigRecord setup = ReadSetup(inst);
  EXPECT_EQ(setup.Get(cfg::kInbound), ftn + "/unsecure/");
  EXPECT_EQ(setup.Get(cfg::kSecInbound), ftn + "/inb/");
  EXPECT_EQ(setup.Get(cfg::kNodelist), inst + "/nodelist/");
  EXPECT_EQ(setup.Get(cfg::kNetmail), ftn + "/netmail/");
  EXPECT_EQ(setup.Get(cfg::kSemaphore1), inst + "/sem/");
  EXPECT_EQ(setup.Get(cfg::kReceived), "received.*");
  EXPECT_EQ(setup.Get(cfg::kBbsSoftware), 255);
  EXPECT_EQ(setup.Get(cfg::kName), "Night Owl BBS");
  ExternalProgram toss = setup.Get(cfg::kTossMailProgram);
  EXPECT_EQ(toss.Get(program_field::kProgramTitle), "Toss mail");
  EXPECT_EQ(toss.Get(program_field::kProgramFile), inst + "/batch/tossmail.bat");
  EXPECT_TRUE(toss.Get(program_field::kDisableRescan));
  EXPECT_TRUE(setup.Get(cfg::kMailReader).Get(program_field::kProgramFile).empty());

  auto events = ReadEventFile(inst + "/EVENT.MGR");
  ASSERT_TRUE(events && events->size() == 1u);
  EXPECT_EQ(FindDefaultEvent(*events), 0u);
  auto statuses = ReadTaskStatusFile(inst + "/SEMAFORE.MGR");
  ASSERT_TRUE(statuses && statuses->size() == 2u);
  EXPECT_EQ((*statuses)[1].Get(task_status_field::kNode), 1);
  EXPECT_EQ((*statuses)[1].Get(task_status_field::kWaitingCall),
            "binkd for 2:280/4711 waiting for a call");
  auto nodelists = ReadNodelistFile(inst + "/NODELIST.MGR");
  ASSERT_EQ(nodelists.size(), 1u);
  EXPECT_EQ(nodelists[0].Get(nodelist_field::kNodelistName), "NODELIST");

  std::string start = system.dir.Read("zpm/start-zpmgr");
  EXPECT_TRUE(Contains(start, "ZPMGR='" + inst + "'\nexport ZPMGR\n")) << start;
  EXPECT_TRUE(Contains(start, "ZPM_OUTBOUND='" + ftn + "/outb'\n")) << start;
  EXPECT_TRUE(Contains(start, "/manager/zpmgr'\n")) << start;
  EXPECT_TRUE(IsExecutable(inst + "/start-zpmgr"));
  EXPECT_TRUE(Contains(system.dir.Read("zpm/errorlevels"), "\n10  stop\n"));
  EXPECT_FALSE(IsExecutable(inst + "/errorlevels"));
  std::string toss_script = system.dir.Read("zpm/batch/tossmail.bat");
  for (const char* inbound : {"/unsecure/", "/inb/"}) {
    EXPECT_TRUE(Contains(toss_script, "crashmail SETTINGS '" + system.crashmail_prefs +
                                          "' TOSSDIR '" + ftn + inbound + "' || status=$?\n"))
        << toss_script;
  }
  EXPECT_TRUE(Contains(system.dir.Read("zpm/batch/nodelist.bat"),
                       "--nodelist '" + inst + "/nodelist/' --inbound '" + ftn +
                           "/unsecure/' --inbound '" + ftn + "/inb/'\n"));
}

TEST(Zpminit, KeepsWhatIsThereUnlessForced) {
  BinkdSystem system;
  system.dir.MakeDir("zpm");
  system.dir.Write("zpm/EVENT.MGR", "not a schedule");
  auto first = system.Init();
  EXPECT_EQ(first.exit_code, 1) << first.output;
  EXPECT_TRUE(Contains(first.output, "damaged    " + system.installation +
                                         "/EVENT.MGR: kept; run zpminit with --force"))
      << first.output;
  EXPECT_EQ(system.dir.Read("zpm/EVENT.MGR"), "not a schedule");
  ASSERT_TRUE(system.dir.Exists("zpm/SETUP.MGR"));

  std::vector<uint8_t> edited = system.dir.ReadBytes("zpm/SETUP.MGR");
  edited[cfg::kName.offset + 1] = 'X';
  system.dir.WriteBytes("zpm/SETUP.MGR", edited);
  auto forced = system.Init({"--force"});
  EXPECT_EQ(forced.exit_code, 0) << forced.output;
  EXPECT_TRUE(Contains(forced.output, "replaced   " + system.installation + "/EVENT.MGR"));
  EXPECT_NE(system.dir.ReadBytes("zpm/SETUP.MGR"), edited);

  system.dir.WriteBytes("zpm/SETUP.MGR", edited);
  auto again = system.Init();
  EXPECT_EQ(again.exit_code, 0) << again.output;
  EXPECT_TRUE(Contains(again.output, "kept       " + system.installation + "/SETUP.MGR"));
  EXPECT_EQ(system.dir.ReadBytes("zpm/SETUP.MGR"), edited);
}

TEST(Zpminit, UsesBinkdsOwnFlagForArrivingMail) {
  BinkdSystem probe;
  BinkdSystem system("flag " + probe.dir.Path("flags") + "/toss!.now *.pkt *.su?\n");
  auto run = system.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_FALSE(Contains(run.output, "add this line")) << run.output;
  ConfigRecord setup = ReadSetup(system.installation);
  EXPECT_EQ(setup.Get(cfg::kReceived), "toss?.now");
  EXPECT_EQ(setup.Get(cfg::kSemaphore2), probe.dir.Path("flags") + "/");
}

TEST(Zpminit, NodelistFromCrashmailUnlessGiven) {
  BinkdSystem system;
  std::string ftn = system.dir.Path("ftn");
  system.dir.Write("crashmail.prefs",
                   system.dir.Read("crashmail.prefs") + "NODELIST \"" + ftn + "/nodelist\" V7+\n");
  ASSERT_EQ(system.Init().exit_code, 0);
  EXPECT_EQ(ReadSetup(system.installation).Get(cfg::kNodelist), ftn + "/nodelist/");
  ASSERT_EQ(system.Init({"--force", "--nodelist", "lists"}).exit_code, 0);
  EXPECT_EQ(ReadSetup(system.installation).Get(cfg::kNodelist), system.dir.Path("lists") + "/");
  EXPECT_TRUE(Contains(system.dir.Read("zpm/batch/nodelist.bat"),
                       "--nodelist '" + system.dir.Path("lists") + "/'"));
}

TEST(Zpminit, StandAloneForAnAddress) {
  BinkdSystem system;
  auto run = system.Zpminit({"--address", "2:280/99", system.installation});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_FALSE(Contains(run.output, "flag "));
  BlSysResult bl = ReadBlSys(system.installation + "/");
  ASSERT_TRUE(bl.ok) << bl.message;
  EXPECT_EQ(bl.bl_sys.akas[0], (FidoAddress{2, 280, 99, 0}));
  ConfigRecord setup = ReadSetup(system.installation);
  EXPECT_EQ(setup.Get(cfg::kInbound), system.installation + "/in/");
  EXPECT_TRUE(system.dir.Exists("zpm/in"));
  EXPECT_TRUE(setup.Get(cfg::kTossMailProgram).Get(program_field::kProgramFile).empty());
  EXPECT_FALSE(system.dir.Exists("zpm/batch/tossmail.bat"));
  EXPECT_FALSE(Contains(system.dir.Read("zpm/start-zpmgr"), "ZPM_OUTBOUND"));
}

TEST(Zpminit, LongDirectoriesGoThroughTheDriveMap) {
  BinkdSystem system;
  std::string deep = system.installation + "/" + std::string(70, 'd');
  auto run = system.Zpminit({"--binkd", system.binkd_conf, deep});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  BlSysResult bl = ReadBlSys(deep + "/");
  ASSERT_TRUE(bl.ok) << bl.message;
  EXPECT_EQ(bl.bl_sys.system_directory, "D:\\");
  EXPECT_TRUE(Contains(system.dir.Read("zpm/" + std::string(70, 'd') + "/start-zpmgr"),
                       "ZPM_DRIVE_D='" + deep + "'\nexport ZPM_DRIVE_D\n"));
}

TEST(Zpminit, RefusesBadCommandLinesAndUnreadableConfigurations) {
  BinkdSystem system;
  const struct {
    std::vector<std::string> arguments;
    int exit_code;
    std::string message;
  } kCases[] = {
      {{}, 2, "zpminit: no installation directory given\nTry 'zpminit --help'.\n"},
      {{"zpm"}, 2, "give --binkd FILE or --address zone:net/node"},
      {{"--address", "2:280", "zpm"}, 2, "'2:280' is not an address of the form zone:net/node"},
      {{"--binkd", "b.conf", "--address", "2:280/1", "zpm"}, 2, "--address is for an installation"},
      {{"--bogus", "zpm"}, 2, "unknown option '--bogus'"},
      {{"--binkd"}, 2, "--binkd needs a value"},
      {{"--address=2:280/1", "a", "b"}, 2, "only one installation directory"},
      {{"--binkd", "missing.conf", "zpm"},
       3,
       "zpminit: cannot read " + system.dir.Path("missing.conf")},
  };
  for (const auto& c : kCases) {
    auto run = system.Zpminit(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
  }
  EXPECT_FALSE(system.dir.Exists("zpm"));
  auto version = system.Zpminit({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "zpminit 1.00.SW\n");
  auto help = system.Zpminit({"-h"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.output.rfind("Usage: zpminit --binkd FILE", 0), 0u) << help.output;
}

TEST(Zpminit, ANodelistWithoutACompilerIsReported) {
  BinkdSystem system;
  system.dir.Write("ftn/nodelist/NODELIST.352", ";A nodelist\r\n");
  system.dir.Write("crashmail.prefs", "NODELIST \"" + system.dir.Path("ftn/nodelist") + "\" V7+\n");
  // zpminit alone, with nothing beside it and nothing on PATH.
  system.dir.MakeDir("alone");
  std::string alone = system.dir.Path("alone/zpminit");
  ASSERT_EQ(zpm::test::RunChild("/bin/cp", {ZPM_ZPMINIT, alone}, system.dir.path()).exit_code, 0);
  auto run = zpm::test::RunChild(
      "/bin/sh",
      {"-c", "PATH=/nonexistent exec \"$0\" \"$@\" 2>&1", alone, "--binkd", system.binkd_conf,
       "--crashmail", system.crashmail_prefs, system.installation},
      system.dir.path());
  EXPECT_EQ(run.exit_code, 4) << run.output;
  EXPECT_TRUE(Contains(run.output, "zpminit: zpmnlc was not found beside zpminit or on PATH"))
      << run.output;
  // Everything else is in place; the scripts look the programs up when they run.
  EXPECT_TRUE(Contains(system.dir.Read("zpm/start-zpmgr"), "zpmgr='zpmgr'\n"));
  EXPECT_TRUE(Contains(system.dir.Read("zpm/batch/nodelist.bat"), "exec 'zpmnlc' --nodelist"));
}

#ifdef ZPM_ZPMNLC
TEST(Zpminit, CompilesTheNodelistThatIsThere) {
  BinkdSystem system;
  system.dir.Write("ftn/nodelist/nodelist.352",
                   ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 56772\r\n"
                   "Zone,2,Europe,Somewhere,Zone_Sysop,-Unpublished-,300,CM\r\n"
                   "Host,280,Net_280,Cologne,Host_Sysop,-Unpublished-,300,CM\r\n"
                   ",4711,Night_Owl,Cologne,Ann_Smith,-Unpublished-,300,CM\r\n");
  auto run = system.Init({"--nodelist", system.dir.Path("ftn/nodelist")});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::vector<std::string> names = system.dir.List("ftn/nodelist");
  bool indexed = false;
  for (const std::string& name : names)
    indexed = indexed || name == "NODELIST.BLX" || name == "nodelist.blx";
  EXPECT_TRUE(indexed) << run.output;
}
#endif

}  // namespace
}  // namespace zpm::init::test
