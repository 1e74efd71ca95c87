// How directories are written into the DOS-era fields: as written when they fit, else
// through a drive letter that the start script maps.
#include "utilities/zpminit/path_store.h"

#include <gtest/gtest.h>

namespace zpm::init {
namespace {

TEST(PathStore, AsWrittenWhenItFitsElseADriveLetter) {
  PathStore store;
  EXPECT_EQ(store.Stored("/home/fido/zpm/sem", 60), "/home/fido/zpm/sem/");
  EXPECT_EQ(store.Stored("/var/spool/ftn/inb//", 19), "/var/spool/ftn/inb/");
  std::string deep = "/var/spool/ftn/a-very-long-directory-name/that-goes-on/inbound";
  EXPECT_EQ(store.Stored(deep, 60), "D:\\");
  EXPECT_EQ(store.Stored(deep + "/", 60), "D:\\");  // the same directory keeps its letter
  EXPECT_EQ(store.Stored("/var/spool/ftn/inb", 10), "E:\\");
  ASSERT_EQ(store.drives().size(), 2u);
  EXPECT_EQ(store.drives()[0], (std::pair<char, std::string>{'D', deep}));
  EXPECT_EQ(store.drives()[1], (std::pair<char, std::string>{'E', "/var/spool/ftn/inb"}));
}

}  // namespace
}  // namespace zpm::init
