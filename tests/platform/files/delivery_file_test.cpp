// What comes from other systems is handled with bounds: a delivered file is opened
// only as a regular file and never through a link, a work directory is removed with
// whatever was left in it, and a child program's files cannot grow past a limit.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/files/delivery_file.h"
#include "platform/files/file_operations.h"
#include "platform/process/child_process.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

TEST(DeliveryFile, OnlyARegularFileWithinTheLimitIsOpenedNeverALink) {
  test::TempDir dir;
  dir.Write("secret", "root:$6$hash:19000::::::");
  dir.Write("in/NODELIST.107", "0123456789");
  // One byte over the limit of 10 used below, while NODELIST.107 has exactly 10: the limit itself
  // is still allowed.
  dir.Write("in/NODELIST.108", std::string(11, 'x'));
  ASSERT_EQ(symlink(dir.Path("secret").c_str(), dir.Path("in/NODELIST.109").c_str()), 0);
  // A link to nothing must be refused as a link, not reported as missing, which shows that the
  // name itself is judged and not its target.
  ASSERT_EQ(symlink("nowhere", dir.Path("in/NODELIST.110").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.Path("in/NODELIST.111").c_str(), 0600), 0);  // never blocks
  dir.MakeDir("in/NODELIST.112");
  struct Case {
    const char* name;
    DeliveryRefusal refusal;
  };
  const Case cases[] = {
      {"NODELIST.107", DeliveryRefusal::kNone},
      {"NODELIST.108", DeliveryRefusal::kTooLarge},
      {"NODELIST.109", DeliveryRefusal::kLink},
      {"NODELIST.110", DeliveryRefusal::kLink},
      {"NODELIST.111", DeliveryRefusal::kNotRegular},
      {"NODELIST.112", DeliveryRefusal::kNotRegular},
      {"NODELIST.113", DeliveryRefusal::kMissing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeliveryFile file = OpenDeliveryFile(dir.Path(std::string("in/") + c.name), 10);
    EXPECT_EQ(file.refusal, c.refusal);
    // The file is open exactly when there is no refusal, so a caller may test either.
    EXPECT_EQ(file.file.is_open(), c.refusal == DeliveryRefusal::kNone);
  }
  DeliveryFile file = OpenDeliveryFile(dir.Path("in/nodelist.107"), 10);  // case-blind
  ASSERT_TRUE(file.file.is_open());
  char text[16] = {};
  // The buffer has room for 16 bytes; 10 come back because the file ends there.
  EXPECT_EQ(file.file.Read(text, sizeof text), 10);
  EXPECT_EQ(file.size, 10);
  EXPECT_EQ(DeliveryRefusalText(DeliveryRefusal::kTooLarge, 10), "it is larger than 10 bytes");
}

// The work directory gets a hidden file, nested directories and a link to a directory, each of
// which a simple removal could miss or follow.
TEST(DeliveryFile, AWorkDirectoryGoesWithEverythingInItButNothingALinkPointsAt) {
  test::TempDir dir;
  dir.Write("outside/keep", "kept");
  dir.Write("work/NODELIST.107", "x");
  dir.Write("work/.hidden", "x");
  dir.Write("work/sub/deeper/file", "x");
  // Removal must delete this link without descending into it, or outside/keep would be lost.
  ASSERT_EQ(symlink(dir.Path("outside").c_str(), dir.Path("work/link").c_str()), 0);
  EXPECT_TRUE(RemoveDirectoryTree(dir.Path("work")));
  EXPECT_FALSE(dir.Exists("work"));
  EXPECT_EQ(dir.Read("outside/keep"), "kept");
  // A directory that does not exist counts as removed, so the call can be repeated.
  EXPECT_TRUE(RemoveDirectoryTree(dir.Path("work")));  // gone already
}

TEST(ChildProcess, AFileTheChildWritesCannotGrowPastTheLimit) {
  test::TempDir dir;
  ChildRequest request;
  request.program = "/bin/sh";
  request.argv = {"/bin/sh", "-c", "head -c 3000000 /dev/zero > '" + dir.Path("big") + "'"};
  // 1 << 20 is 1048576 bytes, well below the 3000000 that head tries to write.
  request.max_file_size = 1 << 20;
  ChildExit exit = RunChild(request);
  EXPECT_NE(exit.exit_code, 0);
  // The file must exist: the limit stops its growth, not its creation.
  struct stat st {};
  ASSERT_EQ(stat(dir.Path("big").c_str(), &st), 0);
  EXPECT_LE(st.st_size, 1 << 20);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"big"});  // no core file either
  // Zero means no limit. The same command now succeeds, which shows that the limit alone made it
  // fail before.
  request.max_file_size = 0;
  EXPECT_EQ(RunChild(request).exit_code, 0);
}

}  // namespace
}  // namespace zpm
