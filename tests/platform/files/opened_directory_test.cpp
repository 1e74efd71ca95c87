// A directory opened once for a scan: one listing gives what FindFiles gives mask by
// mask, and a file's head is read with the sharing lock of a normal open.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <set>

#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/opened_directory.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::TempDir;

TEST(OpenedDirectory, OneListingMatchesWhatFindFilesFindsForEachMask) {
  TempDir dir;
  for (const char* name :
       {"0000abcd.pkt", "A.MO0", "A.MOC", "B.TIC", "C.TXT", ".HIDDEN.PKT", "NOEXT", "a.b.pkt"}) {
    dir.Write(name, "x");
  }
  dir.MakeDir("DIR.PKT");
  // The link matches *.PKT but points at nothing; both ways of listing must treat it alike.
  ASSERT_EQ(symlink("missing", dir.Path("DANGLING.PKT").c_str()), 0);
  const std::vector<std::string> masks = {"*.PKT", "*.MO?", "*.??C", "NOEXT"};
  // The second search adds hidden files and directories, which brings in .HIDDEN.PKT and DIR.PKT
  // as candidates. The cast is needed because | on uint8_t gives an int.
  for (uint8_t search :
       {attr::kNormal, uint8_t(attr::kNormal | attr::kHidden | attr::kDirectory)}) {
    std::set<std::string> expected;
    for (const std::string& mask : masks) {
      for (const FoundFile& f : FindFiles(dir.path() + "/" + mask, search)) expected.insert(f.name);
    }
    std::set<std::string> listed;
    for (const ListedFile& f : OpenedDirectory(dir.path()).List(masks, search)) {
      listed.insert(f.name);
    }
    // The cast prints the attributes as a number; a uint8_t would be printed as a character.
    EXPECT_EQ(listed, expected) << int(search);
  }
  // A directory that cannot be opened gives an empty list.
  EXPECT_TRUE(OpenedDirectory(dir.Path("missing")).List(masks, attr::kNormal).empty());
}

TEST(OpenedDirectory, ReadsAFilesHeadUnlessAWriterHoldsIt) {
  TempDir dir;
  dir.Write("1.MSG", "0123456789");
  OpenedDirectory folder(dir.path());
  std::optional<FileHead> head = folder.ReadHead("1.MSG", 4, Share::kDenyWrite);
  ASSERT_TRUE(head);
  EXPECT_EQ(std::string(head->bytes.begin(), head->bytes.end()), "0123");
  // Asking for more than the file holds is no error: 100 wanted, 10 returned.
  EXPECT_EQ(folder.ReadHead("1.MSG", 100, Share::kDenyWrite)->bytes.size(), 10u);

  int error = 0;
  EXPECT_FALSE(folder.ReadHead("2.MSG", 4, Share::kDenyWrite, &error));
  EXPECT_EQ(error, dos_error::kFileNotFound);
  // Taken only after the successful reads above and held to the end of the test, so both reads
  // below meet the lock.
  test::LockHolder writer(dir.Path("1.MSG"), Access::kReadWrite, Share::kExclusive);
  ASSERT_TRUE(writer.opened());
  EXPECT_FALSE(folder.ReadHead("1.MSG", 4, Share::kDenyWrite, &error));
  EXPECT_EQ(error, dos_error::kSharingViolation);
  EXPECT_TRUE(folder.ReadHead("1.MSG", 4, Share::kDenyNone));  // a reader that locks nothing
}

}  // namespace
}  // namespace zpm
