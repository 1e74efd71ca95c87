// Writing SETUP.MGR: a round trip keeps every byte that was not edited, and a write
// that fails leaves the old file whole.
#include "foundation/config/config_writer.h"

#include <gtest/gtest.h>

#include "foundation/config/config_loader.h"
#include "foundation/config/new_configuration.h"
#include "platform/files/dos_path.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::TempDir;

std::vector<uint8_t> NoisyImage() {
  ConfigRecord record = DefaultConfiguration();
  // Reserved regions and bytes after string texts hold whatever an older writer left.
  for (size_t offset : {0x000Au, 0x0119u, 0x0773u, 0x0EC4u, 0x411Au}) record.Fill(offset, 40, 0xA5);
  record.Fill(0x0B96 + 12, 20, 0x5A);  // behind the Inbound text
  return record.raw();
}

TEST(WriteConfiguration, KeepsEveryByteThatWasNotEdited) {
  TempDir dir;
  std::string name = UpperAscii(dir.Path("SETUP.MGR"));
  std::vector<uint8_t> original = NoisyImage();
  dir.WriteBytes("SETUP.MGR", original);

  ConfigRecord record;
  ASSERT_TRUE(ReadConfiguration(name, LoadForm::kStartup, record).ok);
  record.Set(cfg::kActiveNodes, 4);
  ConfigWriteResult result = WriteConfiguration(name, record);
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_TRUE(result.message.empty());

  std::vector<uint8_t> written = dir.ReadBytes("SETUP.MGR");
  ASSERT_EQ(written.size(), 21683u);
  std::vector<uint8_t> expected = original;
  expected[0x0060] = 4;
  EXPECT_EQ(written, expected);
  EXPECT_EQ(dir.List(), std::vector<std::string>{"SETUP.MGR"});  // no temporary left
}

TEST(WriteConfiguration, AFailedWriteKeepsTheOldFile) {
  TempDir dir;
  // A name so long that no temporary file can be made beside it.
  std::string long_name(250, 'S');
  std::vector<uint8_t> original = NoisyImage();
  dir.WriteBytes(long_name, original);
  ConfigWriteResult result = WriteConfiguration(dir.Path(long_name), DefaultConfiguration());
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.failure, ConfigWriteFailure::kCannotCreate);
  EXPECT_EQ(result.message,
            "Unable to create '" + UpperAscii(dir.Path(long_name)) + "': Access denied");
  EXPECT_EQ(dir.ReadBytes(long_name), original);
  EXPECT_EQ(dir.List(), std::vector<std::string>{long_name});

  ConfigWriteResult missing = WriteConfiguration(dir.Path("NODIR/SETUP.MGR"), ConfigRecord());
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.failure, ConfigWriteFailure::kCannotCreate);
}

TEST(WriteConfiguration, ANewConfigurationLoadsBack) {
  TempDir dir;
  std::string name = UpperAscii(dir.Path("SETUP.MGR"));
  ASSERT_TRUE(WriteConfiguration(name, DefaultConfiguration()).ok);
  ConfigRecord record;
  ASSERT_TRUE(ReadConfiguration(name, LoadForm::kReload, record).ok);
  EXPECT_EQ(record, DefaultConfiguration());
}

}  // namespace
}  // namespace zpm
