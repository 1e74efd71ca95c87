// The demo installation passes the task manager's startup checks, its batch files
// work, and installing again keeps what the sysop changed.
#include "tools/zpmdemo/demo_install.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/config/config_loader.h"
#include "foundation/config/config_writer.h"
#include "foundation/nodelist/nodelist_index.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "foundation/records/task_status_record.h"
#include "foundation/run/semaphores.h"
#include "platform/files/dos_path.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/demo_environment.h"
#include "tools/zpmdemo/demo_layout.h"
#include "tools/zpmdemo/demo_nodelist.h"

namespace zpm::demo {
namespace {

using zpm::test::ScopedEnv;

// A temporary installation root with the environment the demo script sets.
struct DemoRoot : test::DemoEnvironment {
  // The base class is built first, so root is already set when this member uses it. The demo's own
  // bin directory leads the search path. On destruction this variable is restored before the base
  // class restores its variables and removes the directory.
  ScopedEnv path{"PATH", root + "/bin:/usr/bin:/bin"};

  // The directories as the task manager derives them from ZP and ZPMGR.
  std::string ManagerDirectory() const { return UpperAscii(root + "/mgr") + "\\"; }
  // The closing backslash lets callers append a bare file name. A root of /tmp/ab gives the text
  // /TMP/AB/ZP followed by one backslash.
  std::string MailerDirectory() const { return UpperAscii(root + "/zp") + "\\"; }

  // A failed load is reported but does not stop the caller, which still gets the configuration
  // object back and may then report follow-on failures.
  Configuration Load() const {
    Configuration config;
    ConfigLoadResult result =
        LoadConfiguration(ManagerDirectory() + "SETUP.MGR", LoadForm::kStartup,
                          UpperAscii(root + "/bbs") + "\\", config);
    EXPECT_TRUE(result.ok) << result.message;
    return config;
  }
};

void ExpectInstalled(const InstallReport& report) {
  EXPECT_TRUE(report.ok);
  // Searching backwards from position 0 can match only at the start of the line, so a report line
  // that mentions "failed" further on still passes.
  for (const std::string& line : report.lines) EXPECT_NE(line.rfind("failed", 0), 0u) << line;
}

TEST(DemoInstall, TheNodelistBatchAppliesTheWeeksNodediffWithZpmnlc) {
  DemoRoot demo;
  ExpectInstalled(InstallDemo(demo.root));
  EXPECT_TRUE(demo.dir.Exists("zp/nodelist/NODELIST.352"));
  // The batch file takes its input from the inbound directory, so the installed sample is copied
  // there under the same name.
  demo.dir.Write("zp/in/NODEDIFF.359", demo.dir.Read("samples/NODEDIFF.359"));
  // This replaces the search path that DemoRoot set, so zpmnlc is found in the build tree. The
  // demo's bin directory is no longer on it, which is why the batch file is started by its full
  // path. Being declared after demo, this object is destroyed first and the two changes unwind in
  // the right order.
  ScopedEnv path("PATH", std::string(ZPM_BINARY_DIR) + "/utilities:/usr/bin:/bin");
  // The quotes keep the temporary path one shell word. Output is discarded, so batch.log is what
  // explains a failure.
  std::string command = "'" + demo.root + "/bin/NODELIST.BAT' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << demo.dir.Read("batch.log");
  // A full run has three effects: the list moves from day 352 to 359 (352 + 7), the old list goes,
  // and the diff is used up.
  EXPECT_EQ(demo.dir.Read("zp/nodelist/NODELIST.359"), DemoNodediffResult());
  EXPECT_FALSE(demo.dir.Exists("zp/nodelist/NODELIST.352"));
  EXPECT_FALSE(demo.dir.Exists("zp/in/NODEDIFF.359"));
  NodelistIndex index = OpenNodelistIndex(demo.root + "/zp/nodelist");
  // The index carries its own position: FindAddress sets it, ReadEntryLine loads the line found
  // there, and EntryField then picks from that line. The order matters.
  ASSERT_TRUE(FindAddress(index, {2, 2452, 4712, 0}));
  ReadEntryLine(index);
  EXPECT_EQ(EntryField(index, 1), "Fresh Start BBS");
  EXPECT_NE(demo.dir.Read("batch.log").find("NODELIST: zpmnlc ended with errorlevel 0"),
            std::string::npos);
}

TEST(DemoInstall, PassesTheStartupChecksOfTheTaskManager) {
  DemoRoot demo;
  ExpectInstalled(InstallDemo(demo.root));

  Configuration config = demo.Load();
  const ConfigRecord& record = config.record;
  // The configuration holds DOS paths on drive D:, while the environment points the drive variable
  // at the temporary root. The existence checks below therefore look inside this test's own
  // directory.
  EXPECT_EQ(record.Get(cfg::kInbound), "D:\\ZP\\IN\\");
  EXPECT_EQ(record.Get(cfg::kActiveNodes), 4);
  EXPECT_EQ(NodeLinesShown(record), 4);
  EXPECT_EQ(config.primary_semaphores[9], "D:\\ZP\\SEM\\RECEIVED.*");
  EXPECT_EQ(config.node_info_directory, "D:\\BBS\\");
  for (StringField f :
       {cfg::kInbound, cfg::kSemaphore1, cfg::kSemaphore2, cfg::kNetmail, cfg::kNodelist,
        cfg::kPackets, cfg::kTemporary, cfg::kSwapping, cfg::kSystem, cfg::kCommon}) {
    std::string directory = record.Get(f);
    ASSERT_EQ(directory.back(), '\\');
    directory.pop_back();
    EXPECT_TRUE(DirectoryExists(directory)) << directory;
  }
  for (ProgramSlot slot : {cfg::kTossMailProgram, cfg::kScanMail, cfg::kTossFiles, cfg::kImportMail,
                           cfg::kUpdNodelist}) {
    // The first Get yields the program's sub-record, the second the file name in it.
    std::string program = record.Get(slot).Get(program_field::kProgramFile);
    EXPECT_TRUE(ProgramExists(program)) << program;
  }

  BlSysResult bl = ReadBlSys(demo.MailerDirectory());
  ASSERT_TRUE(bl.ok) << bl.message;
  EXPECT_EQ(bl.bl_sys.system_directory, "D:\\ZP\\");
  EXPECT_EQ(AddressText(bl.bl_sys.akas[0]), "2:280/4711");

  auto events = ReadEventFile(demo.ManagerDirectory() + "EVENT.MGR");
  ASSERT_TRUE(events);
  ASSERT_TRUE(FindDefaultEvent(*events));
  // FindDefaultEvent returns an optional index, not the event itself, hence the check before it is
  // dereferenced and used as a subscript.
  EXPECT_EQ((*events)[*FindDefaultEvent(*events)].tag(), '@');

  auto statuses = ReadTaskStatusFile(demo.ManagerDirectory() + "SEMAFORE.MGR");
  ASSERT_TRUE(statuses);
  auto fallback = FindTaskStatus(*statuses, 0);
  ASSERT_TRUE(fallback);
  // The entry for task 0 keeps the $NODE$ placeholder unexpanded, so one entry can serve any node
  // that has none of its own.
  EXPECT_EQ(fallback->Get(task_status_field::kMailerAlive), "D:\\ZP\\SEM\\BLALIVE.$NODE$");

  NodelistIndex index = OpenNodelistIndex(record.Get(cfg::kNodelist));
  ASSERT_TRUE(index.usable);
  ASSERT_TRUE(FindAddress(index, {2, 280, 4711, 0}));
  ReadEntryLine(index);
  EXPECT_EQ(EntryField(index, 1), "ZPM Demo System");
  int systems = 0;
  // The lookup above moved the position inside the index. Closing and opening it again makes the
  // count below start from a fresh index.
  CloseNodelistIndex(index);
  index = OpenNodelistIndex(record.Get(cfg::kNodelist));
  while (NextEntry(index)) {
    EXPECT_EQ(CurrentAddress(index).zone, 2);
    ++systems;
  }
  CloseNodelistIndex(index);
  EXPECT_GE(systems, 24);
}

TEST(DemoInstall, TheTosserBatchFileMovesPacketsOutOfTheInbound) {
  DemoRoot demo;
  ExpectInstalled(InstallDemo(demo.root));
  // The content is no real packet. The batch file is only expected to move it by name, from the
  // inbound to the tossed directory.
  demo.dir.Write("zp/in/0000ABCD.PKT", "packet");
  std::string command = "'" + demo.root + "/bin/TOSSMAIL.BAT' >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_FALSE(demo.dir.Exists("zp/in/0000ABCD.PKT"));
  EXPECT_TRUE(demo.dir.Exists("tossed/0000ABCD.PKT"));
  std::string log = demo.dir.Read("batch.log");
  EXPECT_NE(log.find("TOSSMAIL: tossing mail"), std::string::npos) << log;
  EXPECT_NE(log.find("tossed 0000ABCD.PKT"), std::string::npos) << log;
}

TEST(DemoInstall, InstallingAgainKeepsChangesAndSetsDamagedFilesAside) {
  DemoRoot demo;
  ExpectInstalled(InstallDemo(demo.root));
  // Three kinds of existing file are prepared: a valid configuration with another name, an edited
  // batch file, and an event file that cannot be parsed. The first two must survive, the third
  // must be replaced.
  ConfigRecord changed = DemoConfiguration();
  changed.Set(cfg::kName, "My Own BBS");
  ASSERT_TRUE(WriteConfiguration(demo.ManagerDirectory() + "SETUP.MGR", changed).ok);
  demo.dir.Write("bin/TOSSMAIL.BAT", "#!/bin/sh\ncrashmail TOSS\n");
  demo.dir.Write("mgr/EVENT.MGR", "not an event file");

  InstallReport again = InstallDemo(demo.root);
  // Finding a damaged file does not make the installation fail, and no report line may start with
  // "failed" because of it.
  ExpectInstalled(again);
  EXPECT_EQ(demo.Load().record.Get(cfg::kName), "My Own BBS");
  EXPECT_EQ(demo.dir.Read("bin/TOSSMAIL.BAT"), "#!/bin/sh\ncrashmail TOSS\n");
  // The damaged bytes are kept under the added .bad suffix, while the original name holds a
  // readable file with a default event again.
  EXPECT_EQ(demo.dir.Read("mgr/EVENT.MGR.bad"), "not an event file");
  auto events = ReadEventFile(demo.ManagerDirectory() + "EVENT.MGR");
  ASSERT_TRUE(events);
  EXPECT_TRUE(FindDefaultEvent(*events));
}

}  // namespace
}  // namespace zpm::demo
