// SEMAFORE.MGR: field offsets, short and hostile files, saving one node's record.
#include "foundation/records/task_status_record.h"

#include <gtest/gtest.h>

#include "platform/files/dos_path.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

namespace f = task_status_field;
using test::TempDir;

// One record built by raw offset from the published layout.
std::vector<uint8_t> RawRecord(uint8_t node, std::string_view mailer_alive,
                               std::string_view zp_terminal) {
  // The record is 1242 bytes, all zero except the node number in byte 0 and the two texts, so
  // fields that a test does not set read as empty.
  std::vector<uint8_t> bytes(1242, 0);
  bytes[0] = node;
  // A text is stored as a length byte followed by its characters: "ALIVE3" at offset 52 puts 6
  // into byte 52 and the letters into bytes 53 to 58. The length is not checked here, so a caller
  // must keep each text within its field.
  auto put = [&](size_t offset, std::string_view text) {
    bytes[offset] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(offset) + 1);
  };
  put(52, mailer_alive);
  put(571, zp_terminal);
  return bytes;
}

// The parts are laid end to end in the order given. A part need not be a whole record, which is
// how a test puts stray bytes at the end of a file.
std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(TaskStatusFile, ReadsWholeRecordsAtTheirOffsets) {
  TempDir dir;
  // The 60 characters fill bytes 572 to 631, the whole text area of the last field.
  std::vector<uint8_t> hostile = RawRecord(0, "BLALIVE.$TASK$", std::string(60, 't'));
  hostile[571] = 255;  // a length byte beyond the field
  // The file is written under a lower-case name and read back through an upper-case path, so the
  // lookup has to ignore case in the directories as well as in the file name. Its size is 3 x 1242
  // + 3 = 3729 bytes.
  dir.WriteBytes(
      "semafore.mgr",
      Join({RawRecord(3, "ALIVE3", "Term 3"), hostile, RawRecord(3, "second", ""), {1, 2, 3}}));
  auto records = ReadTaskStatusFile(UpperAscii(dir.Path("SEMAFORE.MGR")));
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 3u);  // the three trailing bytes are no record
  auto node3 = FindTaskStatus(*records, 3);
  ASSERT_TRUE(node3);
  EXPECT_EQ(node3->Get(f::kMailerAlive), "ALIVE3");  // the first record of the node
  EXPECT_EQ(node3->Get(f::kZpTerminal), "Term 3");
  auto defaults = FindTaskStatus(*records, 0);
  ASSERT_TRUE(defaults);
  // The length byte claims 255, yet exactly 60 characters come back: the length is cut to the
  // field, and the zeros after it do not become part of the text.
  EXPECT_EQ(defaults->Get(f::kZpTerminal), std::string(60, 't'));
  EXPECT_FALSE(FindTaskStatus(*records, 7));
}

TEST(TaskStatusFile, ShortAndMissingFiles) {
  TempDir dir;
  // One byte less than a record is a successful read with no records. A caller can tell that from
  // a missing file, where the read itself fails and the DOS error code is handed out.
  dir.WriteBytes("SEMAFORE.MGR", std::vector<uint8_t>(1241, 1));
  auto records = ReadTaskStatusFile(dir.Path("SEMAFORE.MGR"));
  ASSERT_TRUE(records);
  EXPECT_TRUE(records->empty());

  int error = 0;
  EXPECT_FALSE(ReadTaskStatusFile(dir.Path("NONE.MGR"), 20, &error));
  EXPECT_EQ(error, dos_error::kFileNotFound);
}

TEST(TaskStatusFile, SavingOverwritesTheNodesRecordOrAppends) {
  TempDir dir;
  std::string name = UpperAscii(dir.Path("SEMAFORE.MGR"));
  TaskStatusRecord node3 = NewTaskStatusRecord(3);
  ASSERT_TRUE(SaveTaskStatusRecord(name, node3));  // creates the file
  node3.Set(f::kMailerAlive, "FIRST");
  ASSERT_TRUE(SaveTaskStatusRecord(name, node3));
  node3.Set(f::kMailerAlive, "SECOND");
  ASSERT_TRUE(SaveTaskStatusRecord(name, node3));
  // Node 0 has no record yet, so this save appends and leaves node 3 in first place.
  ASSERT_TRUE(SaveTaskStatusRecord(name, NewTaskStatusRecord(0)));

  auto records = ReadTaskStatusFile(name);
  ASSERT_TRUE(records);
  ASSERT_EQ(records->size(), 2u);
  EXPECT_EQ((*records)[0].Get(f::kNode), 3);
  EXPECT_EQ((*records)[0].Get(f::kMailerAlive), "SECOND");
  EXPECT_EQ((*records)[1].Get(f::kNode), 0);
  // Four saves leave two records, so saving a node again does not make the file grow.
  EXPECT_EQ(dir.ReadBytes("SEMAFORE.MGR").size(), 2u * 1242u);
}

TEST(TaskStatusRecords, NewAndDefaultRecordsCarryTheirTexts) {
  struct Case {
    StringField field;
    std::string_view new_text;      // a node the editor has no record of
    std::string_view default_text;  // the node-0 record of a new file
  };
  const Case cases[] = {
      {f::kUserOnlineSemaphore, "", "C:\\SEM\\RABUSY.$NODE$"},
      {f::kMailerAlive, "", "C:\\SEM\\BLALIVE.$NODE$"},
      {f::kMailerAsleep, "", "C:\\SEM\\BLFROZEN.$NODE$"},
      {f::kMailSession, "", "C:\\SEM\\BLINSESS.$NODE$"},
      {f::kLoggingIn, "User is logging in...", "User logging in..."},
      {f::kTaskInactive, "Task is inactive", "Task is inactive"},
      {f::kUserOnline, "User: %NAME% from %LOCATION%, %BPS% (%STATUS%)",
       "User: %NAME% from %LOCATION%, %BPS% (%STATUS%)"},
      {f::kWaitingCall, "Waiting for a call or event", "Waiting for a call or event"},
      {f::kTaskAsleep, "Task is asleep", "Task is frozen"},
      {f::kSession, "Mail session with %SYSTEM% (%ADDRESS%)",
       "Mail session with %SYSTEM% (%ADDRESS%)"},
      {f::kZpTerminal, "ZenoPost in terminal mode", "ZenoPost in terminal mode"},
  };
  TaskStatusRecord fresh = NewTaskStatusRecord(5);
  TaskStatusRecord defaults = DefaultTaskStatusRecord("C:\\SEM\\");
  // The field's offset is printed on a failure because the rows carry no other label.
  for (const Case& c : cases) {
    EXPECT_EQ(fresh.Get(c.field), c.new_text) << c.field.offset;
    EXPECT_EQ(defaults.Get(c.field), c.default_text) << c.field.offset;
  }
  EXPECT_EQ(fresh.Get(f::kNode), 5);
  EXPECT_EQ(defaults.Get(f::kNode), 0);
  for (const TaskStatusRecord* r : {&fresh, &defaults}) {
    // From byte 632 to the end there are 1242 - 632 = 610 bytes, so this count means that
    // everything behind the last text is zero.
    EXPECT_EQ(std::count(r->raw().begin() + 632, r->raw().end(), 0), 610);
  }
}

}  // namespace
}  // namespace zpm
