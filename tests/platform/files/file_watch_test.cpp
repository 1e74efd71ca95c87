// Waiting for a log file to change: every change binkd and logrotate make ends the
// wait, changes to other files do not, and a quiet file lets the wait run its time.
#include "platform/files/file_watch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

void Append(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::app) << text;
}

// Each change is queued before the wait, so Wait(0) sees it without sleeping.
TEST(FileWatch, WritesTruncationRotationAndANewFileEndTheWait) {
  test::TempDir dir;
  std::string log = dir.Path("binkd.log");
  Append(log, "first\n");
  FileWatch watch;
  watch.Watch(log);
  EXPECT_FALSE(watch.Wait(0));
  Append(log, "a line\n");
  EXPECT_TRUE(watch.Wait(0));
  EXPECT_FALSE(watch.Wait(0)) << "one change ends one wait";
  Append(dir.Path("other.log"), "noise\n");
  EXPECT_FALSE(watch.Wait(0)) << "another file of the directory";
  std::filesystem::resize_file(log, 0);
  EXPECT_TRUE(watch.Wait(0)) << "truncated";
  std::filesystem::rename(log, dir.Path("binkd.log.1"));
  EXPECT_TRUE(watch.Wait(0)) << "rotated away";
  Append(log, "new file\n");
  EXPECT_TRUE(watch.Wait(0)) << "made again";
  Append(log, "more\n");
  EXPECT_TRUE(watch.Wait(0)) << "the new file is watched";
}

TEST(FileWatch, AFileMadeLaterIsWatchedAndAQuietOneLetsTheTimeRun) {
  test::TempDir dir;
  std::string log = dir.Path("binkd.log");
  FileWatch watch;
  watch.Watch(log);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(watch.Wait(60));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(59));
  Append(log, "BEGIN\n");
  EXPECT_TRUE(watch.Wait(0));
  Append(log, "more\n");
  EXPECT_TRUE(watch.Wait(0));
}

}  // namespace
}  // namespace zpm
