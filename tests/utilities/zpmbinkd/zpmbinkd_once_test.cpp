// zpmbinkd --once: a binkd log read to its end leaves the node lines' files as they
// stand at its end, under the names SEMAFORE.MGR gives, and clears what no session
// explains.
#include <gtest/gtest.h>

#include "foundation/records/task_status_names.h"
#include "tests/utilities/zpmbinkd/bridge_fixture.h"

namespace zpm {
namespace {

using test::BridgeFixture;
using Files = std::vector<std::string>;

const FidoAddress kLink{2, 280, 1, 0};
const FidoAddress kOther{2, 280, 2, 0};

TEST(ZpmbinkdOnce, TheFilesStandAsTheLogLeavesThem) {
  BridgeFixture f;
  f.Log(100, "BEGIN, binkd/1.1a-115/Linux -s binkd.cfg");
  f.Log(200, "incoming session with 127.0.0.1");
  f.Log(200, "addr: 2:280/1@fidonet");
  f.Log(201, "incoming session with 127.0.0.1");
  f.Log(202, "call to 2:280/2@fidonet");
  f.Log(202, "outgoing session with 127.0.0.1:24554");  // no line free: it waits
  test::ChildResult run = f.Run({"--once", f.log()});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // The default record names the files by node: node n is task n.
  EXPECT_EQ(f.SemFiles(), (Files{"BLALIVE.1", "BLALIVE.2", "BLINSESS.1", "BLINSESS.2",
                                 BridgeFixture::WorkFile(1, kLink)}));

  // 201 ends without a word from binkd but its parent's: 202 takes its line.
  f.Log(100, "rc(201)=0");
  f.Log(200, "done (from 2:280/1@fidonet, OK, S/R: 0/1 (0/6 bytes))");
  EXPECT_EQ(f.Run({"--once", f.log()}).exit_code, 0);
  EXPECT_EQ(f.SemFiles(),
            (Files{"BLALIVE.1", "BLALIVE.2", "BLINSESS.2", BridgeFixture::WorkFile(2, kOther)}));

  // binkd stops: its session process ends too, and every line is left.
  f.Log(100, "got signal #15.");
  EXPECT_EQ(f.Run({"--once", f.log()}).exit_code, 0);
  EXPECT_EQ(f.SemFiles(),
            (Files{"BLALIVE.1", "BLALIVE.2", "BLINSESS.2", BridgeFixture::WorkFile(2, kOther)}))
      << "a session outlives its binkd until it ends";
  f.Log(202, "done (to 2:280/2@fidonet, failed, S/R: 0/0 (0/0 bytes))");
  EXPECT_EQ(f.Run({"--once", f.log()}).exit_code, 0);
  EXPECT_EQ(f.SemFiles(), Files{});
}

// What an earlier run left on the lines goes; the files of other tasks stay.
TEST(ZpmbinkdOnce, WhatNoSessionExplainsIsCleared) {
  BridgeFixture f;
  for (const std::string& name :
       Files{BridgeFixture::WorkFile(1, kLink), BridgeFixture::WorkFile(2, kOther), "BLINSESS.1",
             "BLALIVE.2", BridgeFixture::WorkFile(5, kLink), "BLALIVE.5"}) {
    f.dir().Write("sem/" + name, "");
  }
  f.Log(100, "BEGIN, binkd/1.1a-115/Linux -s binkd.cfg");
  f.Log(300, "incoming session with 127.0.0.1");
  f.Log(300, "addr: 2:280/2@fidonet");
  EXPECT_EQ(f.Run({"--once", f.log()}).exit_code, 0);
  EXPECT_EQ(f.SemFiles(),
            (Files{"BLALIVE.1", "BLALIVE.2", "BLALIVE.5", "BLINSESS.1",
                   BridgeFixture::WorkFile(1, kOther), BridgeFixture::WorkFile(5, kLink)}));
}

// Names by task ($TASK$: node n is task n - 1), a range of its own, and a Mailer
// alive semaphore that is binkd's own pid-file, which zpmbinkd leaves to binkd.
TEST(ZpmbinkdOnce, NamesComeFromSemaforeMgrAndThePidFileIsBinkds) {
  BridgeFixture f;
  TaskStatusRecord by_task = BuiltInTaskStatus(f.dir().Path("sem/"));
  TaskStatusRecord node4 = NewTaskStatusRecord(4);
  node4.Set(task_status_field::kMailerAlive, f.dir().Path("binkd.pid"));
  WriteTaskStatusFile(f.dir().Path("mgr/SEMAFORE.MGR"), {by_task, node4});
  f.Log(100, "BEGIN, binkd/1.1a-115/Linux -s binkd.cfg");
  f.Log(300, "incoming session with 127.0.0.1");
  f.Log(300, "addr: 2:280/1@fidonet");
  f.Log(301, "incoming session with 127.0.0.1");
  f.Log(301, "addr: 2:280/2@fidonet");
  test::ChildResult run = f.Run({"--once", f.log(), "--config", f.config(), "--lines", "3-4"});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(f.SemFiles(), (Files{"BLALIVE.2", "BLINSESS.2", "BLINSESS.3",
                                 BridgeFixture::WorkFile(3, kOther),  // names sort by key
                                 BridgeFixture::WorkFile(2, kLink)}));
  EXPECT_FALSE(f.dir().Exists("binkd.pid"));
}

TEST(ZpmbinkdOnce, WhatCannotBeUsedIsNamedWithItsErrorlevel) {
  BridgeFixture f;
  f.dir().Write("nolog.conf", "address 2:280/4711@fidonet\ninbound /in\n");
  f.dir().Write("relative.conf", "log binkd.log\n");
  const struct {
    std::vector<std::string> arguments;
    int exit_code;
    std::string says;
  } kCases[] = {
      {{"--lines", "0-2"}, 2, "--lines takes FIRST-LAST"},
      {{"--lines", "3-2"}, 2, "--lines takes FIRST-LAST"},
      {{"--lines", "1-256"}, 2, "--lines takes FIRST-LAST"},
      {{"--once"}, 2, "--once needs a file"},
      {{"--bogus"}, 2, "unknown option '--bogus'"},
      {{"binkd.log"}, 2, "unexpected argument 'binkd.log'"},
      {{"--once", f.dir().Path("missing.log")}, 1, "cannot read '" + f.dir().Path("missing.log")},
      {{"--config", f.dir().Path("missing.conf")},
       1,
       "cannot read " + f.dir().Path("missing.conf")},
      {{"--config", f.dir().Path("nolog.conf")}, 1, "nolog.conf has no log line"},
      {{"--config", f.dir().Path("relative.conf")}, 1, "the log 'binkd.log' is not absolute"},
  };
  for (const auto& c : kCases) {
    test::ChildResult run = f.Run(c.arguments);
    EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  }
  // A name whose macro zpmbinkd's environment lacks: zpmgr would look elsewhere, and
  // the name would fall back to the root directory.
  f.Log(100, "BEGIN, binkd/1.1a-115/Linux -s binkd.cfg");
  TaskStatusRecord elsewhere = DefaultTaskStatusRecord("$[ZPM_NO_SUCH_DIR]\\");
  WriteTaskStatusFile(f.dir().Path("mgr/SEMAFORE.MGR"), {elsewhere});
  test::ChildResult unset = f.Run({"--once", f.log()});
  EXPECT_EQ(unset.exit_code, 1);
  EXPECT_NE(unset.output.find("names $[ZPM_NO_SUCH_DIR], which is not set"), std::string::npos)
      << unset.output;

  std::remove(f.dir().Path("mgr/SETUP.MGR").c_str());
  test::ChildResult run = f.Run({"--once", f.log()});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.output.find("SETUP.MGR"), std::string::npos) << run.output;
  EXPECT_EQ(f.SemFiles(), Files{});
}

}  // namespace
}  // namespace zpm
