// The mailer's session work files: the key of an address, the name a task gives its
// file and the mask the task monitor finds it by.
#include "foundation/records/session_work_file.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/text/crc32.h"
#include "platform/files/dos_find.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

TEST(SessionWorkFile, KeysOfAddressesAndNames) {
  EXPECT_EQ(WorkFileKey("X1234567.80A"), "12345678");
  EXPECT_EQ(WorkFileKey("xabcdef0.90a"), "ABCDEF09");
  // CRC-32 of the eight bytes 02 00 9C 13 12 04 00 00, without the final complement.
  const uint8_t bytes[8] = {2, 0, 0x9C, 0x13, 0x12, 0x04, 0, 0};
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", Crc32(bytes));
  EXPECT_EQ(SessionKey(FidoAddress{2, 5020, 1042, 0}), hex);
}

// The file made for a task is found by that task's mask and by no other, and gives
// the key back.
TEST(SessionWorkFile, TheNameOfATaskMatchesOnlyItsMask) {
  test::TempDir dir;
  const FidoAddress remote{2, 280, 1, 5};
  std::string name = SessionWorkFileName(dir.Path("sem/"), 10, remote);
  EXPECT_EQ(name.substr(name.size() - 2), "0A");
  dir.Write(name.substr(dir.path().size() + 1), "");
  std::vector<FoundFile> found =
      FindFiles(SessionWorkFileMask(dir.Path("sem/"), 10), attr::kNormal);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(WorkFileKey(found[0].name), SessionKey(remote));
  for (int other : {1, 0, 11, 160}) {
    EXPECT_TRUE(FindFiles(SessionWorkFileMask(dir.Path("sem/"), other), attr::kNormal).empty())
        << other;
  }
}

}  // namespace
}  // namespace zpm
