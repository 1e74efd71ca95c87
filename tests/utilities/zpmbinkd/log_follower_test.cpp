// Following binkd's log in a real file: lines that come in pieces, truncation,
// rotation by renaming and by copying, a log made later, and where a start in the
// middle of a long log begins.
#include "utilities/zpmbinkd/log_follower.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

class LogFollowerTest : public ::testing::Test {
 protected:
  void Append(const std::string& text) { std::ofstream(log_, std::ios::app) << text; }
  std::vector<std::string> Read() {
    std::vector<std::string> lines;
    follower_.Read([&](std::string_view line) { lines.emplace_back(line); });
    return lines;
  }
  using Lines = std::vector<std::string>;

  test::TempDir dir_;
  std::string log_ = dir_.Path("binkd.log");
  LogFollower follower_{log_};
};

TEST_F(LogFollowerTest, APartialLineWaitsForItsEnd) {
  follower_.Open(0);
  EXPECT_EQ(Read(), Lines{}) << "no log yet";
  Append("one\ntw");
  EXPECT_EQ(Read(), Lines{"one"});
  EXPECT_EQ(Read(), Lines{});
  Append("o\r\nthree");
  EXPECT_EQ(Read(), Lines{"two"});
  Append("\n\n");
  EXPECT_EQ(Read(), (Lines{"three", ""}));
}

TEST_F(LogFollowerTest, ATruncatedLogIsReadFromItsStart) {
  Append("old 1\nold 2\nhalf");
  follower_.Open(1 << 20);
  EXPECT_EQ(Read(), (Lines{"old 1", "old 2"}));
  std::filesystem::resize_file(log_, 0);  // logrotate's copytruncate
  Append("new\n");
  EXPECT_EQ(Read(), Lines{"new"}) << "the half line went with the old text";
}

TEST_F(LogFollowerTest, ARotatedLogIsReadToItsEndBeforeTheNewOne) {
  Append("a\n");
  follower_.Open(0);
  Append("b\n");
  std::filesystem::rename(log_, dir_.Path("binkd.log.1"));
  std::ofstream(dir_.Path("binkd.log.1"), std::ios::app) << "c\n";  // written before binkd's reopen
  EXPECT_EQ(Read(), (Lines{"b", "c"})) << "no new log yet: the old one goes on";
  Append("d\n");
  std::ofstream(dir_.Path("binkd.log.1"), std::ios::app) << "e\n";
  EXPECT_EQ(Read(), (Lines{"e", "d"}));
  Append("f\n");
  EXPECT_EQ(Read(), Lines{"f"});
}

TEST_F(LogFollowerTest, AStartInTheMiddleBeginsAtALineAndALongLineComesInPieces) {
  Append("first line\nsecond line\nthird\n");
  follower_.Open(14);  // "econd line\n" + "third\n" lie in the last 14 bytes... and more
  EXPECT_EQ(Read(), Lines{"third"});
  LogFollower whole(log_);
  whole.Open(1 << 20);
  std::vector<std::string> lines;
  whole.Read([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(lines, (Lines{"first line", "second line", "third"}));
  LogFollower at_a_line(log_);
  at_a_line.Open(6);  // exactly "third\n"
  lines.clear();
  at_a_line.Read([&](std::string_view line) { lines.emplace_back(line); });
  EXPECT_EQ(lines, Lines{"third"});

  Append(std::string(200 * 1024, 'x'));
  lines = Read();
  ASSERT_FALSE(lines.empty());
  size_t total = 0;
  for (const std::string& piece : lines) total += piece.size();
  EXPECT_GE(total, size_t{128 * 1024}) << "held to a bound, not for ever";
}

}  // namespace
}  // namespace zpm
