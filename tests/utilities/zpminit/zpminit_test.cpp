// zpminit run as a program: the installation it writes beside binkd and crashmail or
// on its own, what it keeps on a second run, and how it refuses bad input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/config/config_loader.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/records/task_status_record.h"
#include "tests/utilities/zpminit/zpminit_fixture.h"
#include "utilities/zpmnlc/nodelist_crc.h"

namespace zpm::init::test {
namespace {

// Tests the owner's execute bit. A path that cannot be read with stat gives false too, so a false
// result alone does not prove that the file is there.
bool IsExecutable(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IXUSR) != 0;
}

// The fixture's plain configuration is used here: a pid-file but no flag line. That is why the run
// both asks for a flag line and still writes a status record for binkd.
TEST(Zpminit, BesideBinkdAndCrashmailWritesEveryFile) {
  BinkdSystem system;
  auto run = system.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  const std::string& inst = system.installation;
  std::string ftn = system.dir.Path("ftn");
  EXPECT_TRUE(Contains(run.output, "add this line to it:\n  flag " + inst +
                                       "/sem/received.flg *.pkt *.su? *.mo? *.tu? *.we? *.th? "
                                       "*.fr? *.sa? */nodelist.* */nodediff.*\n"))
      << run.output;

  BlSysResult bl = ReadBlSys(inst + "/");
  ASSERT_TRUE(bl.ok) << bl.message;
  // The two addresses come from binkd's address line in the order they stand there: the main one,
  // then its point 1. An empty third entry shows that the list ends after them.
  EXPECT_EQ(bl.bl_sys.akas[0], (FidoAddress{2, 280, 4711, 0}));
  EXPECT_EQ(bl.bl_sys.akas[1], (FidoAddress{2, 280, 4711, 1}));
  EXPECT_EQ(bl.bl_sys.akas[2], FidoAddress{});

  // Directories are expected with a slash at the end, although the paths built here from ftn have
  // none. The two inbounds must not be exchanged: unsecure is the plain one and inb the secure
  // one.
  ConfigRecord setup = ReadSetup(inst);
  EXPECT_EQ(setup.Get(cfg::kInbound), ftn + "/unsecure/");
  EXPECT_EQ(setup.Get(cfg::kSecInbound), ftn + "/inb/");
  EXPECT_EQ(setup.Get(cfg::kNodelist), inst + "/nodelist/");
  EXPECT_EQ(setup.Get(cfg::kNetmail), ftn + "/netmail/");
  EXPECT_EQ(setup.Get(cfg::kSemaphore1), inst + "/sem/");
  // The mask is made from the flag's file name with its extension opened up: received.flg becomes
  // received.*, and its directory is stored apart in kSemaphore1.
  EXPECT_EQ(setup.Get(cfg::kReceived), "received.*");
  EXPECT_EQ(setup.Get(cfg::kBbsSoftware), 255);
  EXPECT_EQ(setup.Get(cfg::kName), "Night Owl BBS");
  ExternalProgram toss = setup.Get(cfg::kTossMailProgram);
  EXPECT_EQ(toss.Get(program_field::kProgramTitle), "Toss mail");
  EXPECT_EQ(toss.Get(program_field::kProgramFile), inst + "/batch/tossmail.bat");
  EXPECT_TRUE(toss.Get(program_field::kDisableRescan));
  EXPECT_TRUE(setup.Get(cfg::kMailReader).Get(program_field::kProgramFile).empty());

  // The pointer is tested before the size, so an unreadable file stops the test here instead of
  // being dereferenced below. The status file is checked in the same way.
  auto events = ReadEventFile(inst + "/EVENT.MGR");
  ASSERT_TRUE(events && events->size() == 1u);
  EXPECT_EQ(FindDefaultEvent(*events), 0u);
  auto statuses = ReadTaskStatusFile(inst + "/SEMAFORE.MGR");
  ASSERT_TRUE(statuses && statuses->size() == 2u);
  // Index 1 is the record that zpminit adds for binkd's pid-file. When the pid-file cannot be
  // stored, the file holds one record, as NamesLongerThanTheirFieldAreLeftOutWithANote shows.
  EXPECT_EQ((*statuses)[1].Get(task_status_field::kNode), 1);
  EXPECT_EQ((*statuses)[1].Get(task_status_field::kWaitingCall),
            "binkd for 2:280/4711 waiting for a call");
  auto nodelists = ReadNodelistFile(inst + "/NODELIST.MGR");
  ASSERT_EQ(nodelists.size(), 1u);
  EXPECT_EQ(nodelists[0].Get(nodelist_field::kNodelistName), "NODELIST");

  std::string start = system.dir.Read("zpm/start-zpmgr");
  // Values are in single quotes, so the shell takes the path literally. The export matters:
  // without it the program that the script starts would not see the variable.
  EXPECT_TRUE(Contains(start, "ZPMGR='" + inst + "'\nexport ZPMGR\n")) << start;
  EXPECT_TRUE(Contains(start, "ZPM_OUTBOUND='" + ftn + "/outb'\n")) << start;
  EXPECT_TRUE(Contains(start, "/manager/zpmgr'\n")) << start;
  EXPECT_TRUE(IsExecutable(inst + "/start-zpmgr"));
  EXPECT_TRUE(Contains(system.dir.Read("zpm/errorlevels"), "\n10  stop\n"));
  // The content was matched just above, so the file exists and false can only mean that the
  // execute bit is missing.
  EXPECT_FALSE(IsExecutable(inst + "/errorlevels"));
  std::string toss_script = system.dir.Read("zpm/batch/tossmail.bat");
  // Each inbound needs its own crashmail run. With "|| status=$?" a failed run leaves its exit
  // code in status and the script still goes on to the next inbound.
  for (const char* inbound : {"/unsecure/", "/inb/"}) {
    EXPECT_TRUE(Contains(toss_script, "crashmail SETTINGS '" + system.crashmail_prefs +
                                          "' TOSSDIR '" + ftn + inbound + "' || status=$?\n"))
        << toss_script;
  }
  // The line must end right after the second --inbound, so the nodelist script searches these two
  // directories and no others.
  EXPECT_TRUE(Contains(system.dir.Read("zpm/batch/nodelist.bat"),
                       "--nodelist '" + inst + "/nodelist/' --inbound '" + ftn +
                           "/unsecure/' --inbound '" + ftn + "/inb/'\n"));
}

// zpmbinkd follows binkd's log in zpmgr's own environment; without an absolute log
// line there is nothing to follow, and the sysop is told.
TEST(Zpminit, WritesTheBridgesStartWhenBinkdLogs) {
  // The log path is absolute, which is what makes zpminit write the bridge script. Level 1 is
  // chosen to bring out the note about sessions that are not logged.
  BinkdSystem logging("log /var/log/binkd/binkd\nloglevel 1\n");
  auto run = logging.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::string inst = logging.installation;
  std::string bridge = logging.dir.Read("zpm/start-zpmbinkd");
  EXPECT_TRUE(Contains(bridge, "ZPMGR='" + inst + "'\nexport ZPMGR\n")) << bridge;
  EXPECT_TRUE(Contains(bridge, "ZPM_OUTBOUND='" + logging.dir.Path("ftn") + "/outb'\n"));
  // "$@" hands the script's own arguments on to zpmbinkd, each kept as one word even when it
  // contains spaces.
  EXPECT_TRUE(
      Contains(bridge, "/utilities/zpmbinkd' --config '" + logging.binkd_conf + "' \"$@\"\n"))
      << bridge;
  EXPECT_TRUE(IsExecutable(inst + "/start-zpmbinkd"));
  EXPECT_TRUE(Contains(run.output, "Note: binkd's loglevel 1 logs no sessions")) << run.output;

  // The fixture's plain configuration has no log line. This is a note and not an error: the exit
  // code stays 0 and just the bridge script is left out.
  BinkdSystem silent;
  auto quiet = silent.Init();
  ASSERT_EQ(quiet.exit_code, 0) << quiet.output;
  EXPECT_FALSE(silent.dir.Exists("zpm/start-zpmbinkd"));
  EXPECT_TRUE(Contains(quiet.output, "Note: binkd's configuration has no absolute log line"))
      << quiet.output;
}

// The runs build on each other. The first meets a damaged schedule and keeps it, the forced one
// replaces everything, and the last finds valid files, one of them edited, and leaves them alone.
TEST(Zpminit, KeepsWhatIsThereUnlessForced) {
  BinkdSystem system;
  system.dir.MakeDir("zpm");
  system.dir.Write("zpm/EVENT.MGR", "not a schedule");
  auto first = system.Init();
  // Exit code 1 reports that a damaged file was kept. The other files are written all the same,
  // which the check for SETUP.MGR below confirms and the edit after it needs.
  EXPECT_EQ(first.exit_code, 1) << first.output;
  EXPECT_TRUE(Contains(first.output, "damaged    " + system.installation +
                                         "/EVENT.MGR: kept; run zpminit with --force"))
      << first.output;
  EXPECT_EQ(system.dir.Read("zpm/EVENT.MGR"), "not a schedule");
  ASSERT_TRUE(system.dir.Exists("zpm/SETUP.MGR"));

  std::vector<uint8_t> edited = system.dir.ReadBytes("zpm/SETUP.MGR");
  // One changed byte inside the name marks the file as edited by the sysop but leaves it a valid
  // setup: the last run reports it as kept, not as damaged.
  edited[cfg::kName.offset + 1] = 'X';
  system.dir.WriteBytes("zpm/SETUP.MGR", edited);
  auto forced = system.Init({"--force"});
  EXPECT_EQ(forced.exit_code, 0) << forced.output;
  EXPECT_TRUE(Contains(forced.output, "replaced   " + system.installation + "/EVENT.MGR"));
  EXPECT_NE(system.dir.ReadBytes("zpm/SETUP.MGR"), edited);

  // The edit goes back in because the forced run wiped it out. EVENT.MGR is sound by now, so this
  // run without --force can end with exit code 0.
  system.dir.WriteBytes("zpm/SETUP.MGR", edited);
  auto again = system.Init();
  EXPECT_EQ(again.exit_code, 0) << again.output;
  EXPECT_TRUE(Contains(again.output, "kept       " + system.installation + "/SETUP.MGR"));
  EXPECT_EQ(system.dir.ReadBytes("zpm/SETUP.MGR"), edited);
}

TEST(Zpminit, UsesBinkdsOwnFlagForArrivingMail) {
  // The fixture writes binkd.conf in its constructor, so a system's own paths are not known when
  // its extra lines are put together. A second system supplies a temporary directory for the flag.
  BinkdSystem probe;
  std::string flag = probe.dir.Path("flags") + "/toss!.now";
  BinkdSystem system("flag " + flag + " *.pkt *.su?\n");
  auto run = system.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_FALSE(Contains(run.output, "has no flag for arriving mail")) << run.output;
  ConfigRecord setup = ReadSetup(system.installation);
  // The exclamation mark in the flag's name becomes a question mark in the stored mask: toss!.now
  // gives toss?.now. The extension stays here, unlike in received.*.
  EXPECT_EQ(setup.Get(cfg::kReceived), "toss?.now");
  // The flag's directory goes into the second semaphore field, while the first test finds the
  // installation's own sem directory in the first.
  EXPECT_EQ(setup.Get(cfg::kSemaphore2), probe.dir.Path("flags") + "/");
  // A lone nodelist or nodediff must make that flag too, or it is never compiled.
  EXPECT_TRUE(Contains(run.output,
                       "makes no flag for a nodelist or nodediff that arrives "
                       "alone; add this line to it:\n  flag " +
                           flag + " */nodelist.* */nodediff.*\n"))
      << run.output;
}

TEST(Zpminit, AFlagForNodelistsIsAskedForOnlyWhereBinkdsMissesThem) {
  BinkdSystem probe;
  std::string flag = probe.dir.Path("flags") + "/in.flg";
  const std::pair<std::string, std::string> kCases[] = {
      {"*.pkt */NODELIST.*", " */nodediff.*"},                        // binkd matches in lower case
      {"*.pkt nodelist.* nodediff.*", " */nodelist.* */nodediff.*"},  // the whole path
      {"*.pkt\nflag " + flag + " */nodelist.??? */nodediff.*", ""},   // a second line
      {"*", ""},
      {"*.pkt\nflag /elsewhere.flg */nodelist.* */nodediff.*", " */nodelist.* */nodediff.*"},
  };
  for (const auto& [masks, missing] : kCases) {
    BinkdSystem system("flag " + flag + " " + masks + "\n");
    auto run = system.Init();
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(Contains(run.output,
                       "arrives alone; add this line to it:\n  flag " + flag + missing + "\n"),
              !missing.empty())
        << masks << "\n"
        << run.output;
    // With nothing missing, the text searched for above would be a flag line without masks. This
    // second check makes sure that no request with other masks was printed instead.
    EXPECT_EQ(Contains(run.output, "arrives alone"), !missing.empty()) << masks;
  }
}

// The manager learns where binkd keeps the zones of other domains from the start script.
TEST(Zpminit, ZonesOfOtherDomainsGoIntoTheStartScript) {
  BinkdSystem probe;
  std::string ftn = probe.dir.Path("ftn");
  // The domain line gives a path and a default zone. Zone 3 is not the zone of the main address,
  // so its directory gets a variable with the zone number in its name, ZPM_OUTBOUND_3.
  BinkdSystem system("domain othernet " + ftn + "/othernet 3\n");
  ASSERT_EQ(system.Init().exit_code, 0);
  std::string start = system.dir.Read("zpm/start-zpmgr");
  EXPECT_TRUE(Contains(start, "ZPM_OUTBOUND='" + system.dir.Path("ftn") + "/outb'\n")) << start;
  EXPECT_TRUE(Contains(start, "ZPM_OUTBOUND_3='" + ftn + "/othernet'\nexport ZPM_OUTBOUND_3\n"))
      << start;
  EXPECT_FALSE(Contains(start, "ZPM_OUTBOUND_2")) << start;  // the main zone: ZPM_OUTBOUND

  // A main address outside its domain's default zone lies in a sibling for binkd.
  BinkdSystem other_main;
  std::string conf = other_main.dir.Read("binkd.conf");
  // 47 is the length of the text searched for, so both addresses are replaced by the single one in
  // zone 1. Should the fixture's address line change, find returns npos and replace throws, or the
  // count no longer fits.
  conf.replace(conf.find("address 2:280/4711@fidonet 2:280/4711.1@fidonet"), 47,
               "address 1:280/4711@fidonet");
  other_main.dir.Write("binkd.conf", conf);
  ASSERT_EQ(other_main.Init().exit_code, 0);
  start = other_main.dir.Read("zpm/start-zpmgr");
  std::string outb = other_main.dir.Path("ftn") + "/outb";
  // Zone 1 is not the default zone of the domain, so its directory has the zone as three
  // hexadecimal digits added: 1 gives outb.001. Zone 2 keeps plain outb, and as it is no longer
  // the main zone it now needs a numbered variable.
  EXPECT_TRUE(Contains(start, "ZPM_OUTBOUND_1='" + outb + ".001'\n")) << start;
  EXPECT_TRUE(Contains(start, "ZPM_OUTBOUND_2='" + outb + "'\n")) << start;
}

TEST(Zpminit, NamesLongerThanTheirFieldAreLeftOutWithANote) {
  BinkdSystem probe;
  // 60 letters and the extension make 64 characters, more than the 47 that fit. The name alone is
  // too long, however short the directory is.
  std::string pid = probe.dir.Path("run/") + std::string(60, 'p') + ".pid";
  std::string flag = probe.dir.Path("flags/") + std::string(60, 'f') + ".flg";
  BinkdSystem system("pid-file " + pid + "\nflag " + flag + " *.pkt\n");
  auto run = system.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  for (const std::string& note : {"binkd's pid-file " + pid, "binkd's flag " + flag}) {
    EXPECT_TRUE(Contains(run.output, "Note: " + note +
                                         " is left out: its name is longer than the 47 "
                                         "characters zpmgr can store\n"))
        << run.output;
  }
  auto statuses = ReadTaskStatusFile(system.installation + "/SEMAFORE.MGR");
  ASSERT_TRUE(statuses);
  EXPECT_EQ(statuses->size(), 1u);  // no record shows binkd: nothing cut in its place
  // A flag that cannot be stored is treated as if binkd had none: the setup falls back to
  // zpminit's own received.* and the sysop is asked to add the line for it.
  ConfigRecord setup = ReadSetup(system.installation);
  EXPECT_EQ(setup.Get(cfg::kReceived), "received.*");
  EXPECT_TRUE(Contains(run.output, "add this line to it:")) << run.output;
}

TEST(Zpminit, WrittenFilesFollowTheUmask) {
  BinkdSystem system;
  // The shell sets the umask for itself and for the zpminit it starts, so the test process keeps
  // its own.
  auto run = system.InitAfter("umask 077;");
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // The result of stat is not checked, but info starts as zeros: a missing file gives mode 0,
  // which matches none of the expected values.
  auto mode = [&](const std::string& relative) {
    struct stat info {};
    stat((system.installation + "/" + relative).c_str(), &info);
    return info.st_mode & 0777;
  };
  for (const char* script : {"start-zpmgr", "batch/tossmail.bat", "batch/nodelist.bat"}) {
    // Scripts start from 0777, and 0777 without 077 leaves 0700. The data file below starts from
    // 0666 and ends as 0600.
    EXPECT_EQ(mode(script), 0700u) << script;
  }
  EXPECT_EQ(mode("SETUP.MGR"), 0600u);
  // Under the test's own umask (022 as a rule) the scripts are rwxr-xr-x.
  BinkdSystem usual;
  ASSERT_EQ(usual.Init().exit_code, 0);
  // umask returns the old mask only while setting a new one, so it is set to any value and put
  // back at once. With 022 the expected mode is 0777 & ~022 = 0755.
  mode_t mask = umask(022);
  umask(mask);
  struct stat info {};
  ASSERT_EQ(stat((usual.installation + "/start-zpmgr").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0777 & ~mask);
}

TEST(Zpminit, WritesZpmwebsTokenForItsOwnerAloneAndNamesTheAddress) {
  BinkdSystem system;
  auto run = system.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::string key = system.installation + "/ZPMWEB.KEY";
  struct stat info {};
  ASSERT_EQ(stat(key.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // whatever the umask
  std::string token = system.dir.Read("zpm/ZPMWEB.KEY");
  EXPECT_EQ(token.size(), 65u) << token;  // 64 hexadecimal digits and the line's end
  EXPECT_TRUE(Contains(run.output, "serves http://127.0.0.1:8480/")) << run.output;
  // The line end is cut off so that the digits are found even in the middle of a line. The output
  // holds both standard output and standard error, so neither may show them.
  EXPECT_FALSE(Contains(run.output, token.substr(0, 64))) << "the token is never shown";

  ASSERT_EQ(system.Init().exit_code, 0);
  EXPECT_EQ(system.dir.Read("zpm/ZPMWEB.KEY"), token) << "a second run keeps it";
  chmod(key.c_str(), 0644);  // a token others may read is no secret: a new one replaces it
  auto again = system.Init();
  // Wrong permissions are reported like damaged content. The file is replaced by the forced run
  // that follows, which must also bring back mode 0600.
  EXPECT_TRUE(Contains(again.output, "damaged    " + key)) << again.output;
  ASSERT_EQ(system.Init({"--force"}).exit_code, 0);
  EXPECT_NE(system.dir.Read("zpm/ZPMWEB.KEY"), token);
  ASSERT_EQ(stat(key.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Zpminit, ControlCharactersInANameFromAPeersConfigurationAreShownAsEscapes) {
  BinkdSystem system;
  std::string prefs = system.dir.Read("crashmail.prefs");
  std::string inbound = "INBOUND \"" + system.dir.Path("ftn") + "/inb\"";
  // Stops the test if the fixture writes its INBOUND line differently; replace would throw on
  // npos. The new value holds a terminal sequence that starts with ESC and ends with BEL, two raw
  // control bytes within a directory name.
  ASSERT_NE(prefs.find(inbound), std::string::npos);
  prefs.replace(prefs.find(inbound), inbound.size(),
                "INBOUND \"" + system.dir.Path("ftn") + "/in\x1b]0;owned\x07\"");
  system.dir.Write("crashmail.prefs", prefs);
  auto run = system.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_TRUE(Contains(run.output, "Note: crashmail tosses " + system.dir.Path("ftn") +
                                       "/in\\x1B]0;owned\\x07, which is not one"))
      << run.output;
  // The check above finds the escaped form in one note. This one covers the whole output, so the
  // raw bytes may not slip through in another message either.
  EXPECT_EQ(run.output.find_first_of("\x1b\x07"), std::string::npos);
}

TEST(Zpminit, NodelistFromCrashmailUnlessGiven) {
  BinkdSystem system;
  std::string ftn = system.dir.Path("ftn");
  // The line is appended, so the inbound settings the fixture wrote stay in force beside it.
  system.dir.Write("crashmail.prefs",
                   system.dir.Read("crashmail.prefs") + "NODELIST \"" + ftn + "/nodelist\" V7+\n");
  ASSERT_EQ(system.Init().exit_code, 0);
  EXPECT_EQ(ReadSetup(system.installation).Get(cfg::kNodelist), ftn + "/nodelist/");
  // --force is needed because SETUP.MGR exists from the first run and would be kept with the old
  // directory. The relative name "lists" must be stored as an absolute path, taken from the
  // directory zpminit runs in.
  ASSERT_EQ(system.Init({"--force", "--nodelist", "lists"}).exit_code, 0);
  EXPECT_EQ(ReadSetup(system.installation).Get(cfg::kNodelist), system.dir.Path("lists") + "/");
  EXPECT_TRUE(Contains(system.dir.Read("zpm/batch/nodelist.bat"),
                       "--nodelist '" + system.dir.Path("lists") + "/'"));
}

TEST(Zpminit, StandAloneForAnAddress) {
  BinkdSystem system;
  // Neither --binkd nor --crashmail is given, so the address is all zpminit has to go on. What
  // depends on those programs must be left out: the request for a flag line, the toss script and
  // the outbound variable.
  auto run = system.Zpminit({"--address", "2:280/99", system.installation});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_FALSE(Contains(run.output, "flag "));
  BlSysResult bl = ReadBlSys(system.installation + "/");
  ASSERT_TRUE(bl.ok) << bl.message;
  EXPECT_EQ(bl.bl_sys.akas[0], (FidoAddress{2, 280, 99, 0}));
  ConfigRecord setup = ReadSetup(system.installation);
  // Without binkd's inbound to point to, the installation gets a directory of its own, and zpminit
  // has to create it.
  EXPECT_EQ(setup.Get(cfg::kInbound), system.installation + "/in/");
  EXPECT_TRUE(system.dir.Exists("zpm/in"));
  EXPECT_TRUE(setup.Get(cfg::kTossMailProgram).Get(program_field::kProgramFile).empty());
  EXPECT_FALSE(system.dir.Exists("zpm/batch/tossmail.bat"));
  EXPECT_FALSE(Contains(system.dir.Read("zpm/start-zpmgr"), "ZPM_OUTBOUND"));
}

TEST(Zpminit, LongDirectoriesGoThroughTheDriveMap) {
  BinkdSystem system;
  // A directory name of 70 characters makes the path too long to be stored as it is. Its parent
  // does not exist yet either, so the run creates both levels.
  std::string deep = system.installation + "/" + std::string(70, 'd');
  auto run = system.Zpminit({"--binkd", system.binkd_conf, deep});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  BlSysResult bl = ReadBlSys(deep + "/");
  ASSERT_TRUE(bl.ok) << bl.message;
  // The record holds the short form D:\, which has a meaning only together with ZPM_DRIVE_D. The
  // start script must therefore export that variable with the real directory.
  EXPECT_EQ(bl.bl_sys.system_directory, "D:\\");
  EXPECT_TRUE(Contains(system.dir.Read("zpm/" + std::string(70, 'd') + "/start-zpmgr"),
                       "ZPM_DRIVE_D='" + deep + "'\nexport ZPM_DRIVE_D\n"));
}

TEST(Zpminit, RefusesBadCommandLinesAndUnreadableConfigurations) {
  BinkdSystem system;
  // Each case is a command line with its exit code and a part of its message. Code 2 stands for a
  // wrong command line, 3 for a binkd configuration that is not found or cannot be read. The case
  // with just "zpm" searches below system.root, which is empty here, so the result does not depend
  // on a binkd on the host.
  const struct {
    std::vector<std::string> arguments;
    int exit_code;
    std::string message;
  } kCases[] = {
      {{}, 2, "zpminit: no installation directory given\nTry 'zpminit --help'.\n"},
      {{"zpm"},
       3,
       "zpminit: no binkd configuration found (looked for " + system.root +
           "/etc/binkd/binkd.cfg, " + system.root + "/etc/binkd/binkd.conf, " + system.root +
           "/etc/binkd.conf, " + system.root +
           "/usr/local/etc/binkd.conf): give --binkd FILE, or --address zone:net/node"},
      {{"--address", "2:280", "zpm"}, 2, "'2:280' is not an address of the form zone:net/node"},
      {{"--binkd", "b.conf", "--address", "2:280/1", "zpm"}, 2, "--address is for an installation"},
      {{"--bogus", "zpm"}, 2, "unknown option '--bogus'"},
      {{"--binkd"}, 2, "--binkd needs a value"},
      {{"--address=2:280/1", "a", "b"}, 2, "only one installation directory"},
      {{"--binkd", "missing.conf", "zpm"},
       3,
       "zpminit: cannot read " + system.dir.Path("missing.conf") + ": No such file or directory"},
  };
  for (const auto& c : kCases) {
    auto run = system.Zpminit(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_TRUE(Contains(run.output, c.message)) << run.output;
  }
  // The refused runs share one system, so this one check covers them all: a refusal must come
  // before anything is created.
  EXPECT_FALSE(system.dir.Exists("zpm"));
  auto version = system.Zpminit({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.output, "zpminit 1.00.SW\n");
  auto help = system.Zpminit({"-h"});
  EXPECT_EQ(help.exit_code, 0);
  // rfind with position 0 can match only at the very start, so this tests that the help begins
  // with the usage line.
  EXPECT_EQ(help.output.rfind("Usage: zpminit [--binkd FILE]", 0), 0u) << help.output;
}

TEST(Zpminit, ANodelistWithoutACompilerIsReported) {
  BinkdSystem system;
  system.dir.Write("ftn/nodelist/NODELIST.352", ";A nodelist\r\n");
  // This replaces the whole file, so NODELIST is crashmail's only setting. The list lies in that
  // directory, so zpminit has something to compile and goes looking for zpmnlc.
  system.dir.Write("crashmail.prefs", "NODELIST \"" + system.dir.Path("ftn/nodelist") + "\" V7+\n");
  // zpminit alone, with nothing beside it and nothing on PATH.
  system.dir.MakeDir("alone");
  std::string alone = system.dir.Path("alone/zpminit");
  ASSERT_EQ(zpm::test::RunChild("/bin/cp", {ZPM_ZPMINIT, alone}, system.dir.path()).exit_code, 0);
  auto run = system.InitAfter("PATH=/nonexistent", alone);
  // Exit code 4 says that the nodelist could not be compiled. It comes after the files are
  // written, so the installation can be checked below.
  EXPECT_EQ(run.exit_code, 4) << run.output;
  EXPECT_TRUE(Contains(run.output, "zpminit: zpmnlc was not found beside zpminit or on PATH"))
      << run.output;
  // Everything else is in place; the scripts look the programs up when they run.
  EXPECT_TRUE(Contains(system.dir.Read("zpm/start-zpmgr"), "zpmgr='zpmgr'\n"));
  EXPECT_TRUE(Contains(system.dir.Read("zpm/batch/nodelist.bat"), "exec 'zpmnlc' --nodelist"));
}

#ifdef ZPM_ZPMNLC
// A fresh installation without a nodelist says how to get one; the sysop copies it in
// and runs the nodelist script by hand, from anywhere: it compiles the list and logs
// into the installation's batch.log.
TEST(Zpminit, ANodelistCopiedInIsCompiledByTheScriptRunByHand) {
  BinkdSystem system;
  auto run = system.Init();
  ASSERT_EQ(run.exit_code, 0) << run.output;
  std::string script = system.installation + "/batch/nodelist.bat";
  EXPECT_TRUE(Contains(run.output, "No nodelist in " + system.installation +
                                       "/nodelist/ yet: copy one there and run " + script +
                                       ",\nor zpmgr compiles it at its next nodelist search"))
      << run.output;
  system.dir.Write("zpm/nodelist/NODELIST.352",
                   SealedNodelist(";A FidoNet Nodelist -- Day number 352",
                                  "Zone,2,Europe,Somewhere,Zone_Sysop,-Unpublished-,300,CM\r\n"));
  // With sh -c the first argument after the command becomes $0, here the script's path, and exec
  // passes on its exit code. Without ZPMGR and with ftn as the current directory, the script has
  // to know its installation by itself.
  auto by_hand = zpm::test::RunChild("/bin/sh", {"-c", "unset ZPMGR; exec \"$0\"", script},
                                     system.dir.Path("ftn"));
  EXPECT_EQ(by_hand.exit_code, 0) << by_hand.output;
  EXPECT_TRUE(system.dir.Exists("zpm/nodelist/NODELIST.BLX"));
  // The log is looked for in the installation, not in ftn where the script was started, so a log
  // path relative to the current directory would fail here.
  EXPECT_TRUE(Contains(system.dir.Read("zpm/batch.log"), "Nodelist index written for"));
}

TEST(Zpminit, CompilesTheNodelistThatIsThere) {
  BinkdSystem system;
  // The file name is in lower case on purpose, where the other tests write NODELIST.352. The index
  // may then be named in either case, and the loop below accepts both.
  system.dir.Write("ftn/nodelist/nodelist.352",
                   ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 56772\r\n"
                   "Zone,2,Europe,Somewhere,Zone_Sysop,-Unpublished-,300,CM\r\n"
                   "Host,280,Net_280,Cologne,Host_Sysop,-Unpublished-,300,CM\r\n"
                   ",4711,Night_Owl,Cologne,Ann_Smith,-Unpublished-,300,CM\r\n");
  // The fixture's crashmail.prefs gets no NODELIST line in this test, so the option is what leads
  // zpminit to the list.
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
