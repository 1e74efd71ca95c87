// The node-status editor behind Semaphores: SEMAFORE.MGR records per node.
#include <gtest/gtest.h>

#include <string>

#include "foundation/records/task_status_record.h"
#include "tests/setup/setup_fixture.h"

namespace zpm::test {
namespace {

namespace tf = task_status_field;

// Main -> System data -> Semaphores -> Node status, the node number, then the
// editor's keys; the editor drops the keys that wait when it opens.
std::string EditNode(const std::string& node, const std::string& keys) {
  // The first Enter opens System data, four Downs reach Semaphores, and the Enter after the first
  // wait opens Node status. The second wait lets the editor open before its keys arrive, since it
  // would drop keys already waiting.
  return "{Enter}{Down}{Down}{Down}{Down}{Enter}{wait:1}{Enter}" + node + "{Enter}{wait:1}" + keys;
}

// Runs the setup program on typed keys and judges it by the SEMAFORE.MGR it leaves. Records gives
// an empty list when the file cannot be read, so a missing file fails the size checks instead of
// stopping the test program.
class NodeStatus : public testing::Test {
 protected:
  void SetUp() override { f_.WriteConfig(); }
  std::vector<TaskStatusRecord> Records() {
    return ReadTaskStatusFile(f_.dir.Path("SEMAFORE.MGR"))
        .value_or(std::vector<TaskStatusRecord>{});
  }
  // The three Escs leave the menus that EditNode went through. Tests that use a further
  // SetupFixture bypass this helper and have to add them themselves.
  void Run(const std::string& keys) { f_.Run(keys + "{Esc}{Esc}{Esc}"); }
  SetupFixture f_;
};

TEST_F(NodeStatus, ANewNodeIsAppendedAndEditedAgainInPlace) {
  WriteTaskStatusFile(f_.dir.Path("SEMAFORE.MGR"), {DefaultTaskStatusRecord("/sem/")});
  Run(EditNode("3", "{Enter}/sem/Alive.3{Enter}{Esc}Y"));
  std::vector<TaskStatusRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Get(tf::kNode), 3);
  EXPECT_EQ(records[1].Get(tf::kMailerAlive), "/sem/Alive.3");
  // This template was not typed, so a new node's record starts with its templates already filled
  // in.
  EXPECT_EQ(records[1].Get(tf::kWaitingCall), "Waiting for a call or event");

  // The second fixture has its own directory, so both files are carried over to continue from the
  // saved state.
  SetupFixture second;
  second.dir.WriteBytes("SETUP.MGR", f_.dir.ReadBytes("SETUP.MGR"));
  second.dir.WriteBytes("SEMAFORE.MGR", f_.dir.ReadBytes("SEMAFORE.MGR"));
  // Four Downs move from the first item to the logging-in template. The count staying at 2 shows
  // that node 3 was found and changed, not appended again.
  second.Run(EditNode("3", "{Down}{Down}{Down}{Down}{Enter}Idle{Enter}{Esc}Y") + "{Esc}{Esc}{Esc}");
  auto twice = ReadTaskStatusFile(second.dir.Path("SEMAFORE.MGR")).value();
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[1].Get(tf::kMailerAlive), "/sem/Alive.3");
  EXPECT_EQ(twice[1].Get(tf::kLoggingIn), "Idle");
}

TEST_F(NodeStatus, TheDefaultRecordIsAppendedWhenTheFileHasNone) {
  // The file holds only node 1, so node 0 is missing and goes to the end; records are not sorted
  // by node number.
  TaskStatusRecord node1 = NewTaskStatusRecord(1);
  WriteTaskStatusFile(f_.dir.Path("SEMAFORE.MGR"), {node1});
  Run(EditNode("0", "{Down}{Enter}BLFROZEN.$NODE${Enter}{Esc}Y"));
  std::vector<TaskStatusRecord> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[1].Get(tf::kNode), 0);
  EXPECT_EQ(records[1].Get(tf::kMailerAsleep), "BLFROZEN.$NODE$");
}

TEST_F(NodeStatus, UnchangedOrRefusedEditsWriteNothing) {
  // Nothing was changed, so a single Esc closes the editor without a question. The second run
  // below does change a name, and there N discards it.
  Run(EditNode("5", "{Esc}"));
  EXPECT_FALSE(f_.dir.Exists("SEMAFORE.MGR"));
  SetupFixture g;
  g.WriteConfig();
  g.Run(EditNode("5", "{Enter}x{Enter}{Esc}N") + "{Esc}{Esc}{Esc}");
  EXPECT_FALSE(g.dir.Exists("SEMAFORE.MGR"));
}

TEST_F(NodeStatus, TemplatesAloneAreSavedForANewNode) {
  // The semaphore names of a new node stay empty (the default record's are used);
  // a changed template is still worth keeping.
  Run(EditNode("2", "{Down}{Down}{Down}{Down}{Enter}Logging in{Enter}{Esc}Y"));
  // Only the edited node is written; no default record is added beside it.
  std::vector<TaskStatusRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Get(tf::kMailerAlive), "");
  EXPECT_EQ(records[0].Get(tf::kLoggingIn), "Logging in");
}

TEST_F(NodeStatus, EscAtTheQuestionReturnsToTheItems) {
  // The first Esc brings up the question and the second returns to the items. The name is then
  // typed again, and "b" must replace "a", not follow it.
  Run(EditNode("4", "{Enter}a{Enter}{Esc}{Esc}{Enter}b{Enter}{Esc}Y"));
  std::vector<TaskStatusRecord> records = Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].Get(tf::kMailerAlive), "b");
}

}  // namespace
}  // namespace zpm::test
