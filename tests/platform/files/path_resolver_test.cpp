// The resolver as an object: its listings and places are its own, and a notice that
// a directory changed (PathResolver::DirectoryChanged) is seen at the next look-up,
// also where the directory's stamp reads as before and within a pass.
#include "platform/files/path_resolver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include "platform/files/change_stamp.h"
#include "platform/files/dos_names.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::TempDir;

// A rename keeps the directory's size and the time is put back, so its stamp cannot
// tell: only the notice does.
TEST(PathResolver, ANoticeOfAChangeIsSeenWhereTheStampCannotShowIt) {
  for (bool in_pass : {false, true}) {
    SCOPED_TRACE(in_pass ? "within a pass" : "outside a pass");
    TempDir dir;
    dir.Write("sem/old.sem", "");
    std::time_t settled = std::time(nullptr) - 3600;
    dir.SetTime("sem", settled);
    std::optional<ChangeStamp> before = ChangeStampOf(dir.Path("sem"));
    PathResolver resolver;
    if (in_pass) resolver.BeginPass();
    std::string spec = UpperAscii(dir.Path("sem/NEW.SEM"));
    EXPECT_FALSE(resolver.ExistingHostPath(spec));
    EXPECT_TRUE(resolver.NamesMatching(UpperAscii(dir.Path("sem/")), "NEW.*").names.empty());
    ASSERT_EQ(std::rename(dir.Path("sem/old.sem").c_str(), dir.Path("sem/new.sem").c_str()), 0);
    dir.SetTime("sem", settled);
    std::optional<ChangeStamp> after = ChangeStampOf(dir.Path("sem"));
    ASSERT_TRUE(before && after);
    if (!before->SameAs(*after)) GTEST_SKIP() << "this file system's stamp shows the rename";
    resolver.DirectoryChanged(dir.Path("sem") + "/");
    EXPECT_EQ(resolver.ExistingHostPath(spec), dir.Path("sem/new.sem"));
    PathResolver::Matches matches = resolver.NamesMatching(UpperAscii(dir.Path("sem/")), "NEW.*");
    EXPECT_EQ(matches.host_dir, dir.Path("sem/"));
    EXPECT_EQ(matches.names, std::vector<std::string>{"new.sem"});
    if (in_pass) resolver.EndPass();
  }
}

// A place found inside the changed directory is proven again, so a new directory
// that now wins the case-blind match is taken at once, not after the place's seconds.
TEST(PathResolver, ANoticeProvesThePlacesInsideTheDirectoryAgain) {
  TempDir dir;
  dir.Write("in/a/x.pkt", "");
  dir.SetTime("in", std::time(nullptr) - 3600);
  std::string spec = UpperAscii(dir.path()) + "\\IN\\A\\X.PKT";
  PathResolver resolver;
  EXPECT_EQ(resolver.HostPath(spec), dir.Path("in/a/x.pkt"));
  dir.Write("in/A/X.Pkt", "");  // the exact name of the component now exists
  resolver.DirectoryChanged(dir.Path("in"));
  EXPECT_EQ(resolver.HostPath(spec), dir.Path("in/A/X.Pkt"));
}

}  // namespace
}  // namespace zpm
