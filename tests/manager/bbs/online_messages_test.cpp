// On-line messages: the drop blocks byte for byte, the editor's files, the
// interactive send through the editor hook, and the non-interactive sends.
#include <gtest/gtest.h>

#include <unistd.h>

#include "foundation/records/external_program.h"
#include "foundation/records/users_online_record.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/bbs_records.h"
#include "manager/bbs/online_message_blocks.h"
#include "manager/bbs/online_messages.h"
#include "manager/bbs/online_user_list.h"
#include "manager/runner/external_runner.h"
#include "platform/base/environment.h"
#include "platform/files/dos_path.h"
#include "tests/manager/monitor/monitor_fixture.h"

namespace zpm {
namespace {

using test::MonitorFixture;

TEST(OnlineMessageBlocks, RemoteAccessAndConcordBytes) {
  std::vector<std::string> lines = {"Hello John,", "dinner is ready."};
  EXPECT_EQ(RemoteAccessMessageBlock(5, lines),
            "\r\n\r\n\x0C\x0B]497 ZenoPost Task Manager \x0B]496 5:\r\n\r\n"
            "Hello John,\r\ndinner is ready.\r\n\r\n--- ZPMGR 1.00.SW\r\n\r\n\x0B]258\x01\x0C");
  // A line of nothing but spaces is text like any other and is kept.
  EXPECT_EQ(ConcordMessageBlock(5, "John Doe", {"Hi", "  "}),
            "/MESSAGE,ZenoPost Task Manager,5,John Doe/\r\n\r\nHi\r\n  \r\n"
            "--- ZPMGR 1.00.SW\r\n\r\n/END/\r\n");
  // The flag tells a typed text (false) from the lines of a file (true). For RemoteAccess a typed
  // text gets no line end, while each line of a file ends in CR LF.
  BroadcastBody text{false, {"Backup at 3"}};
  EXPECT_EQ(RemoteAccessBroadcast(text), "Backup at 3");
  EXPECT_EQ(ConcordBroadcast(text), "/BROADCAST/\r\nBackup at 3\r\n/END/\r\n");
  BroadcastBody file{true, {"one", "two"}};
  EXPECT_EQ(RemoteAccessBroadcast(file), "one\r\ntwo\r\n");
  // CR LF and a bare LF both end a line, and the last line needs no ending. Of the 90 characters
  // 80 are kept; the other 10 are cut off, not wrapped to a new line.
  EXPECT_EQ(MessageLines("a\r\n" + std::string(90, 'x') + "\nlast"),
            (std::vector<std::string>{"a", std::string(80, 'x'), "last"}));
}

TEST(OnlineMessageBlocks, EditorFilesAndSenderNode) {
  // The name is put in capitals and split after its first space, which stays on the first part. A
  // name of one word, as below, has no second part, and the file is one line shorter.
  EXPECT_EQ(DoorInfoFile("ZenoPost Task Manager"),
            "ZENOPOST TASK MANAGER\r\nTAVIN\r\nQUORREL\r\nCOM0\r\n0 BAUD-R,N,8,1\r\n0\r\n"
            "ZENOPOST \r\nTASK MANAGER\r\nVELKORA SYSTEMS\r\n1\r\n65535\r\n240\r\n");
  EXPECT_EQ(DoorInfoFile("Sysop"),
            "SYSOP\r\nTAVIN\r\nQUORREL\r\nCOM0\r\n0 BAUD-R,N,8,1\r\n0\r\nSYSOP\r\n"
            "VELKORA SYSTEMS\r\n1\r\n65535\r\n240\r\n");
  EXPECT_EQ(MessageInfoFile("ZenoPost Task Manager", "John Doe", 3),
            "ZenoPost Task Manager\r\nJohn Doe\r\nOnline message to the line 3\r\n1\r\n"
            "ZenoPost Task Manager online messages\r\nYES\r\n");
  ConfigRecord record;
  // Without a line of its own the manager sends as the node after the active ones: 4 nodes give 5.
  // A configured line, 9 below, takes precedence.
  record.Set(cfg::kActiveNodes, 4);
  EXPECT_EQ(MessageSenderNode(record), 5);
  record.Set(cfg::kInstlToTheBbs, 9);
  EXPECT_EQ(MessageSenderNode(record), 9);
}

TEST(OnlineUserList, TenRowsAtATimeAndWrapping) {
  test::ScreenFixture sf;
  std::vector<OnlineUser> users;
  // User i is on node i + 1, so a picked node cannot be mistaken for a row number. PgDn goes ten
  // rows down, from row 1 to row 11, which is node 12. Up from the first row wraps to row 12, node
  // 13.
  for (int i = 1; i <= 12; ++i) users.push_back({i + 1, "User " + std::to_string(i), "Town", 0});
  struct Case {
    const char* keys;
    int node;  // 0: cancelled
  } cases[] = {{"{Enter}", 2},
               {"{PgDn}{Enter}", 12},
               {"{Up}{Enter}", 13},
               {"{End}{Down}{Enter}", 2},
               {"{Esc}", 0}};
  for (const Case& c : cases) {
    std::string bottom;
    // The row is read while the list waits for a key, when the window is certain to be on the
    // screen.
    sf.screen.hooks().idle = [&] { bottom = ReadRowText(sf.screen, 6, 16, 6); };
    sf.keyboard.Type(c.keys);
    std::optional<OnlineUser> picked = PickOnlineUser(sf.screen, users);
    EXPECT_EQ(picked ? picked->node : 0, c.node) << c.keys;
    EXPECT_EQ(bottom, "\xC8");  // the window's bottom-left corner on row 16
  }
}

class OnlineMessageTest : public MonitorFixture {
 protected:
  void SetUp() override {
    ConfigRecord& r = state.config.record;
    r.Set(cfg::kBbsSoftware, bbs_software::kRemoteAccess);
    r.Set(cfg::kInstlToTheBbs, 1);
    ExternalProgram editor;
    editor.Set(program_field::kProgramFile, "EDITOR");
    editor.Set(program_field::kSwitches, "-f%File% -x");
    r.Set(cfg::kMsgEditor, editor);
    std::vector<uint8_t> bytes;
    for (auto [line, name] : {std::pair{1, "Own Line"}, std::pair{3, "John Doe"}}) {
      UsersOnlineRecord u;
      u.Set(useron_field::kLine, static_cast<uint8_t>(line));
      u.Set(useron_field::kUserName, name);
      u.Set(useron_field::kLocation, "Oulu");
      bytes.insert(bytes.end(), u.raw().begin(), u.raw().end());
    }
    dir.WriteBytes("bbs/USERON.BBS", bytes);
    Touch("sem/RABUSY.3");
  }
  std::string Node3() { return dir.Exists("sem/NODE3.RA") ? dir.Read("sem/NODE3.RA") : ""; }
};

TEST_F(OnlineMessageTest, InteractiveSendThroughTheEditor) {
  std::string switches;
  std::string cwd;
  bool drop_files = false;
  // The hook takes the place of the editor. It records the directory and the drop files while it
  // runs, because both are undone before SendOnlineMessage returns.
  state.monitor.hooks.run_program = [&](const ExternalProgram& program) {
    switches = program.Get(program_field::kSwitches);
    char buffer[4096];
    cwd = getcwd(buffer, sizeof buffer) ? buffer : "";
    drop_files = dir.Exists("tmp/DORINFO1.DEF") && dir.Exists("tmp/MSGINF");
    dir.Write("tmp/MSGTMP", "Hello John\r\n");
  };
  // The key is typed ahead and picks the first user of the list. Node 0 with an empty text asks
  // for the interactive way.
  sf.keyboard.Type("{Enter}");
  SendOnlineMessage(context, 0, "");
  EXPECT_EQ(switches, "-f" + Dos("tmp") + "MSGTMP -x");
  EXPECT_EQ(cwd, dir.Path("tmp"));
  EXPECT_TRUE(drop_files);
  // The sender is node 1, the manager's configured line.
  EXPECT_EQ(Node3(), RemoteAccessMessageBlock(1, {"Hello John"}));
  EXPECT_EQ(dir.List("tmp"), std::vector<std::string>{});
  EXPECT_EQ(CountLog("+ ZenoPost Task Manager sent an on-line message to node 3"), 1);
  char buffer[4096];
  EXPECT_NE(std::string(getcwd(buffer, sizeof buffer)), dir.Path("tmp"));
}

// The editor runs as every utility does; a batch file gets its switches as text.
TEST_F(OnlineMessageTest, EditorBatchFileGetsItsSwitchesLiterally) {
  EnsureComspec();  // as every program start does
  // The script prints each argument in brackets, so the result shows where the switches were
  // split.
  dir.Write("bin/EDIT.BAT",
            "for a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + dir.Path("args") + "'\n");
  ExternalProgram editor;
  editor.Set(program_field::kProgramFile, UpperAscii(dir.Path("bin/EDIT.BAT")));
  // The switches are split at spaces and otherwise passed on as they are, which gives four
  // arguments. Had a shell expanded them, the backquotes would have created the file "owned" in
  // tmp, the editor's directory.
  editor.Set(program_field::kSwitches, "%FILE% ;$x|`touch owned` *");
  state.config.record.Set(cfg::kMsgEditor, editor);
  state.monitor.hooks.run_program = [this](const ExternalProgram& program) {
    RunExternalProgram(context, false, program);
  };
  sf.keyboard.Type("{Enter}");
  SendOnlineMessage(context, 0, "");
  EXPECT_EQ(dir.Read("args"), "[" + Dos("tmp") + "MSGTMP][;$x|`touch][owned`][*]");
  EXPECT_FALSE(dir.Exists("tmp/owned"));
}

TEST_F(OnlineMessageTest, EditorThatWritesNothingSendsNothing) {
  state.monitor.hooks.run_program = [](const ExternalProgram&) {};
  sf.keyboard.Type("{Enter}");
  SendOnlineMessage(context, 0, "");
  EXPECT_EQ(Node3(), "");
  // The log line is written even though no text reached the node.
  EXPECT_EQ(CountLog("+ ZenoPost Task Manager sent an on-line message to node 3"), 1);
}

TEST_F(OnlineMessageTest, OnlyTheOwnLineMeansNoUsers) {
  Touch("sem/RABUSY.1");
  state.config.record.Set(cfg::kInstlToTheBbs, 3);
  std::vector<uint8_t> own = dir.ReadBytes("bbs/USERON.BBS");
  own.resize(kUsersOnlineRecordSize * 2);
  own[0] = 0;  // line 1's caller has gone; only the manager's own line 3 is left
  dir.WriteBytes("bbs/USERON.BBS", own);
  std::string shown;
  sf.screen.hooks().idle = [&] { shown = ReadRowText(sf.screen, 33, 10, 48); };
  SendOnlineMessage(context, 0, "");
  EXPECT_EQ(shown, "No users on-line");
  EXPECT_TRUE(LogLines().empty());
}

TEST_F(OnlineMessageTest, NonInteractiveTextsAndFiles) {
  SendOnlineMessage(context, 3, "Backup starts");
  SendOnlineText(context, 3, "Node 2: X from Y logged into the BBS");
  dir.Write("tmp/NOTE.TXT", "line one\r\nline two\r\n");
  // A text that is the path of an existing file sends the contents of that file. The three sends
  // are appended to the same drop file, and the typed texts run together.
  SendOnlineMessage(context, 3, dir.Path("tmp/NOTE.TXT"));
  EXPECT_EQ(Node3(), "Backup startsNode 2: X from Y logged into the BBSline one\r\nline two\r\n");

  SendOnlineMessage(context, 2, "Nobody there");  // not busy
  EXPECT_FALSE(dir.Exists("sem/NODE2.RA"));

  state.config.record.Set(cfg::kBbsSoftware, bbs_software::kConcord);
  FieldRecord line3{ByteRecord(kConcordNodeRecordSize)};
  line3.Set(concord_field::kUserName, "John Doe");
  std::vector<uint8_t> nodes(2 * kConcordNodeRecordSize, 0);
  nodes.insert(nodes.end(), line3.raw().begin(), line3.raw().end());
  dir.WriteBytes("bbs/NODES.DAT", nodes);
  SendOnlineMessage(context, 3, "Hi");
  EXPECT_EQ(dir.Read("bbs/TOLINE.3"), "/BROADCAST/\r\nHi\r\n/END/\r\n");
}

}  // namespace
}  // namespace zpm
