// The status file that zpmgr publishes: what it holds after a monitor pass, that it is
// written only when something changed, the log window's last 50 lines, the counters,
// the poll time, and the end of the run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "foundation/run/timers.h"
#include "manager/monitor/task_monitor.h"
#include "manager/screen/status_screen.h"
#include "manager/status/status_document.h"
#include "manager/status/status_publisher.h"
#include "tests/manager/manager_fixture.h"

namespace zpm {
namespace {

using nlohmann::json;

class StatusPublisherTest : public ::testing::Test {
 protected:
  StatusPublisherTest() {
    f.dir().Write("mgr/SEMAFORE.MGR", "");  // no records: the built-in defaults
    DrawStatusScreen(f.context);
  }
  json Document() { return json::parse(f.dir().Read("mgr/ZPMSTAT.JSON")); }
  void Touch(const std::string& name) { f.dir().Write(name, ""); }

  test::ManagerFixture f;
  StatusPublisher publisher{f.context, f.log_window};
};

TEST_F(StatusPublisherTest, NodeLinesAndStatesAsTheScreenShowsThem) {
  Touch("sem/BLALIVE.0");  // node 1's mailer waits; node 2 and 3 run nothing
  MonitorTasks(f.context, true);
  publisher.AfterPass();
  json document = Document();
  EXPECT_TRUE(document["running"].get<bool>());
  EXPECT_GT(document["pid"].get<int>(), 0);
  ASSERT_EQ(document["nodes"].size(), 3u);
  EXPECT_EQ(document["nodes"][0]["line"], "Node 1  Waiting for a call or event");
  EXPECT_EQ(document["nodes"][0]["state"], "waiting");
  EXPECT_EQ(document["nodes"][1]["state"], "inactive");
  EXPECT_EQ(document["nodes"][1]["status"], "Task is inactive");
  // The screen's frames are its code page 437 glyphs in UTF-8.
  std::string top;
  for (const json& run : document["screen"][1]) top += run[1].get<std::string>();
  EXPECT_EQ(top.rfind("╔═", 0), 0u) << top;

  Touch("sem/X1234567.800");  // the mailer's work file: a session on task 0
  MonitorTasks(f.context, true);
  publisher.AfterPass();
  document = Document();
  EXPECT_EQ(document["nodes"][0]["state"], "mail_session");
  EXPECT_TRUE(document["nodes"][0]["with"].is_string());
  EXPECT_EQ(document["counters"]["sessions_started"], 1);
}

TEST_F(StatusPublisherTest, WrittenOnlyWhenSomethingChanged) {
  publisher.AfterPass();
  publisher.AfterPass();
  EXPECT_EQ(publisher.writer().writes(), 1u);
  f.log.WriteStatus('+', "Caller <script>alert(1)</script>");
  publisher.AfterPass();
  EXPECT_EQ(publisher.writer().writes(), 2u);
  json line = Document()["log"].back();
  EXPECT_EQ(line,
            json({{"char", "+"}, {"time", "12:00"}, {"text", "Caller <script>alert(1)</script>"}}));
}

TEST_F(StatusPublisherTest, TheLastFiftyLogLinesWhateverTheWindowShows) {
  for (int i = 1; i <= 60; ++i) f.log.WriteStatus(' ', "line " + std::to_string(i));
  publisher.AfterPass();
  json log = Document()["log"];
  ASSERT_EQ(log.size(), 50u);
  EXPECT_EQ(log.front()["text"], "line 11");
  EXPECT_EQ(log.back()["text"], "line 60");
  EXPECT_EQ(Document()["log_window_rows"], 10);  // three node lines below the window
}

TEST_F(StatusPublisherTest, APollIsNotedAtItsTime) {
  publisher.AfterPass();
  EXPECT_TRUE(Document()["last_poll"].is_null());
  f.clock().Advance(5000);
  SetTimer(f.state.loop.poll_timer, f.clock(), 0);  // "poll at once" is no poll
  publisher.AfterPass();
  EXPECT_TRUE(Document()["last_poll"].is_null());
  SetTimer(f.state.loop.poll_timer, f.clock(), 2);
  publisher.AfterPass();
  EXPECT_EQ(Document()["last_poll"]["unix"], f.clock().UnixNow());
  EXPECT_EQ(Document()["last_poll"]["local"], "2026-12-22 12:00:05");
}

TEST_F(StatusPublisherTest, TheEndMarksTheFileNotRunning) {
  publisher.AfterPass();
  f.clock().Advance(61000);
  publisher.End("> User break, exiting");
  json document = Document();
  EXPECT_FALSE(document["running"].get<bool>());
  EXPECT_EQ(document["activity"], "ended");
  EXPECT_EQ(document["stopped"]["local"], "2026-12-22 12:01:01");
  EXPECT_EQ(document["end_reason"], "> User break, exiting");
}

TEST_F(StatusPublisherTest, ARunThatNeverPublishedLeavesTheFileAlone) {
  f.dir().Write("mgr/ZPMSTAT.JSON", "{\"running\":true}");  // another manager's
  publisher.End("Unable to open 'ZPMGR.RUN'");
  EXPECT_EQ(f.dir().Read("mgr/ZPMSTAT.JSON"), "{\"running\":true}");
}

TEST(StatusDocument, LogLinesSplitIntoCharacterTimeAndText) {
  EXPECT_EQ(LogLineValue("~ 09:41 Task 0: Mail session started with 2:280/70"),
            json({{"char", "~"},
                  {"time", "09:41"},
                  {"text", "Task 0: Mail session started with 2:280/70"}}));
  EXPECT_EQ(LogLineValue("Unable to write to the log"),
            json({{"char", ""}, {"time", ""}, {"text", "Unable to write to the log"}}));
  EXPECT_EQ(LogLineValue("\xFE 09:41 [Debug] \xC0x")["text"], "[Debug] └x");
}

}  // namespace
}  // namespace zpm
