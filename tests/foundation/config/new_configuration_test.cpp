// A new configuration: every default at its published offset, every other byte zero,
// and the default SEMAFORE.MGR beside it.
#include "foundation/config/new_configuration.h"

#include <gtest/gtest.h>

#include "foundation/records/task_status_record.h"
#include "platform/files/dos_path.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::ScopedEnv;
using test::TempDir;

struct ByteDefault {
  size_t offset;
  uint8_t value;
};
struct TextDefault {
  size_t offset;  // of the length byte
  std::string_view text;
};

// Set directly from the published layout, independent of the field table.
constexpr ByteDefault kByteDefaults[] = {
    {0x005F, 1}, {0x0060, 1},    {0x0061, 1},  {0x0062, 2},
    {0x0063, 1}, {0x0077, 0x04},  // Log options: only bit 10
    {0x00FE, 2}, {0x00FF, 30},   {0x0104, 3},  {0x0105, 14},
    {0x0106, 7}, {0x0107, 12},   {0x0108, 3},  {0x010A, 113},
    {0x010B, 1}, {0x010C, 116},  {0x010D, 14}, {0x010E, 127},
};
constexpr TextDefault kTextDefaults[] = {
    {0x006A, "00:00"},
    {0x0070, "00:00"},
    {0x060E, "FMNEWCNF.*"},
    {0x0641, "FMNEWNET.*"},
    {0x06A7, "RECEIVED.*"},
    {0x06DA, "RABUSY.$NODE$"},
    {0x070D, "ECHOMAIL.JAM"},
    {0x0740, "NETMAIL.JAM"},
    {0x0971, "$[ZPMGR]\\"},
    {0x09AE, ".\\"},
    {0x09EB, ".\\"},
    {0x0A28, "$[ZP]\\"},
    {0x0ADF, "$[ZP]\\NETMAIL\\"},
    {0x0B1C, "$[ZP]\\NODELIST\\"},
    {0x0B59, "$[ZP]\\IN\\"},
    {0x0B96, "$[ZP]\\IN\\"},
    {0x0E2B, "$[ZPMGR]\\MSGREPLY.MGR"},
    {0x0E5E, "$[ZPMGR]\\ZPMGR.LOG"},
    {0x314C + 36, "$[ZP]\\ZE.EXE"},
    {0x338E + 36, "$[ZP]\\ZPNC.EXE"},
    {0x35D0 + 36, "$[ZPMGR]\\BATCH\\TOSSMAIL.BAT"},
    {0x36F1 + 36, "$[ZPMGR]\\BATCH\\SCANMAIL.BAT"},
    {0x3812 + 36, "$[ZPMGR]\\BATCH\\TOSSFILE.BAT"},
    {0x3A54 + 36, "zpmnlc"},
};

TEST(DefaultConfiguration, HoldsEveryDefaultAndZeroElsewhere) {
  ScopedEnv temp("TEMP", "");
  std::vector<uint8_t> expected(21683, 0);
  const char header[] =
      "VKS1\0"
      "100SW";
  std::copy(header, header + 10, expected.begin());
  for (ByteDefault d : kByteDefaults) expected[d.offset] = d.value;
  for (TextDefault d : kTextDefaults) {
    expected[d.offset] = static_cast<uint8_t>(d.text.size());
    std::copy(d.text.begin(), d.text.end(), expected.begin() + static_cast<long>(d.offset) + 1);
  }
  std::vector<uint8_t> actual = DefaultConfiguration().raw();
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "offset 0x" << std::hex << i;
  }
}

TEST(DefaultConfiguration, TemporaryFollowsTemp) {
  struct Case {
    const char* temp;
    const char* temporary;
  };
  for (Case c : {Case{"", ".\\"}, Case{"/var/tmp", "/var/tmp\\"}, Case{"C:\\TMP\\", "C:\\TMP\\"},
                 Case{"/tmp/", "/tmp/"}}) {
    ScopedEnv temp("TEMP", c.temp);
    EXPECT_EQ(DefaultConfiguration().Get(cfg::kTemporary), c.temporary) << c.temp;
  }
}

TEST(NewConfiguration, CreatesTheDefaultTaskStatusFileOnlyWhenMissing) {
  TempDir dir;
  std::string home = UpperAscii(dir.path()) + "\\";
  NewConfiguration(home);
  std::vector<uint8_t> bytes = dir.ReadBytes("SEMAFORE.MGR");
  ASSERT_EQ(bytes.size(), 1242u);
  // Its one record is the default record, in front of each name the new Semaphore 1.
  EXPECT_EQ(bytes, DefaultTaskStatusRecord("$[ZP]\\").raw());

  dir.Write("SEMAFORE.MGR", "kept as it is");
  NewConfiguration(home);
  EXPECT_EQ(dir.Read("SEMAFORE.MGR"), "kept as it is");

  // A directory that cannot hold the file is skipped without complaint.
  EXPECT_NO_THROW(NewConfiguration(home + "MISSING\\"));
  EXPECT_FALSE(dir.Exists("MISSING"));
}

}  // namespace
}  // namespace zpm
