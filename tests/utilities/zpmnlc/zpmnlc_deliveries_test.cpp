// Deliveries from other systems, as zpmnlc meets them in the inbound: ARJ archives
// unpacked by the real 7z and arj, their members' sizes checked before anything is
// unpacked; a nodelist too large, a link or a pipe refused before it is read; every
// refused delivery set aside once; names shown with their control characters escaped.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include "foundation/nodelist/nodelist_index.h"
#include "foundation/text/crc32.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_find.h"
#include "tests/support/temp_dir.h"
#include "tests/utilities/child_program.h"
#include "tests/utilities/zpmnlc/nodelist_texts.h"

namespace zpm::test {
namespace {

class DeliveryTest : public testing::Test {
 protected:
  DeliveryTest() {
    for (const char* sub : {"nl", "in", "bin", "pack"}) dir.MakeDir(sub);
    dir.Write("in/NODELIST.345", NodelistFile(345, SmallNodelistLines()));
    EXPECT_EQ(Run().errorlevel, 0);
    lines = SmallNodelistLines();
    lines[5] = ",100,Unpacked_BBS,Some_Town,A_Sysop,1-555-0100,9600,CM,XA";
  }
  NlcRun Run() { return RunNlc({"--nodelist", dir.Path("nl"), "--inbound", dir.Path("in")}); }
  std::string Field1() {
    NodelistIndex index = OpenNodelistIndex(dir.Path("nl"));
    if (!FindAddress(index, 2, 200, 100, 0)) return "(none)";
    ReadEntryLine(index);
    return EntryField(index, 1);
  }
  // The nodelist directory holds nothing of a run but the index and its list.
  void ExpectOnlyTheIndexIn(const std::string& list) {
    EXPECT_EQ(dir.List("nl"),
              (std::vector<std::string>{list, "NODELIST.BLX", "USERLIST.BLX", "ZPMNLC.LCK"}));
  }
  // An ARJ archive made by the real arj of the files (name, contents), in that order.
  std::string Arj(const std::vector<std::pair<std::string, std::string>>& files) {
    std::vector<std::string> arguments = {"a", "-y", "made.arj"};
    for (const auto& [name, text] : files) {
      dir.Write("pack/" + name, text);
      arguments.push_back(name);
    }
    ChildResult made = RunChild("/usr/bin/arj", arguments, dir.Path("pack"));
    EXPECT_EQ(made.exit_code, 0) << "arj is installed by scripts/install-deps.sh\n" << made.output;
    std::string archive = dir.Read("pack/made.arj");
    for (const std::string& name : dir.List("pack")) std::remove(dir.Path("pack/" + name).c_str());
    return archive;
  }
  // PATH with the one unpacking program.
  std::unique_ptr<ScopedEnv> Only(const std::string& program) {
    std::string link = dir.Path("bin/" + program);
    std::remove(link.c_str());
    EXPECT_EQ(symlink(("/usr/bin/" + program).c_str(), link.c_str()), 0);
    return std::make_unique<ScopedEnv>("PATH", dir.Path("bin"));
  }
  TempDir dir;
  std::vector<std::string> lines;
};

// The first member's header with another original size, its header CRC made good:
// an archive that claims to unpack to that many bytes.
std::string WithListedSize(std::string arj, uint32_t size) {
  auto u16 = [&](size_t at) { return uint8_t(arj[at]) | uint8_t(arj[at + 1]) << 8; };
  size_t member = 10 + u16(2);  // past the archive's own header
  EXPECT_EQ(arj.substr(member, 2), "\x60\xEA");
  size_t basic = u16(member + 2);
  ByteRecord header(arj.size(), std::span<const uint8_t>(
                                    reinterpret_cast<const uint8_t*>(arj.data()), arj.size()));
  header.SetU32(member + 20, size);
  std::span<const uint8_t> covered(header.raw().data() + member + 4, basic);
  header.SetU32(member + 4 + basic, ~Crc32(covered));
  return std::string(header.raw().begin(), header.raw().end());
}

TEST_F(DeliveryTest, AnArjArchiveIsUnpackedBy7zAndByArjAndNothingOfItStays) {
  int day = 350;
  for (const char* program : {"7z", "arj"}) {
    SCOPED_TRACE(program);
    std::string name = "NODELIST." + std::to_string(day);
    std::string archive = Arj({{name, NodelistFile(day, lines)}, {"README.TXT", "not this"}});
    dir.Write("in/NODELIST.A" + std::to_string(day % 100), archive);
    // What a stopped run left in the work directory goes too.
    dir.Write("nl/ZPMNLC.TWD/MEMBER/.hidden", "x");
    dir.Write("nl/ZPMNLC.TWD/NODELIST.999", "x");
    std::unique_ptr<ScopedEnv> path = Only(program);
    NlcRun run = Run();
    EXPECT_EQ(run.errorlevel, 0) << run.output;
    EXPECT_NE(run.output.find("Unpacked '" + name + "' from"), std::string::npos) << run.output;
    EXPECT_EQ(Field1(), "Unpacked BBS");
    ExpectOnlyTheIndexIn(name);
    EXPECT_TRUE(dir.List("in").empty());
    ++day;
  }
}

TEST_F(DeliveryTest, AMemberListedPastTheLimitIsRefusedBeforeAnythingIsUnpackedAndSetAside) {
  std::string archive = WithListedSize(Arj({{"NODELIST.352", NodelistFile(352, lines)}}),
                                       0xFFFFFFF0u);  // 4 GiB from a small delivery
  for (const char* program : {"7z", "arj"}) {
    SCOPED_TRACE(program);
    dir.Write("in/NODELIST.A52", archive);
    std::unique_ptr<ScopedEnv> path = Only(program);
    NlcRun run = Run();
    EXPECT_EQ(run.errorlevel, 1);
    EXPECT_NE(run.output.find("Unable to unpack '" + dir.Path("in/NODELIST.A52") +
                              "': its file is larger than any nodelist"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("aside as '" + dir.Path("in/NODELIST.A52.bad") + "'"),
              std::string::npos)
        << run.output;
    ExpectOnlyTheIndexIn("NODELIST.345");
    EXPECT_EQ(dir.List("in"), std::vector<std::string>{"NODELIST.A52.bad"});
    EXPECT_EQ(Field1(), "Some BBS");
    // Not tried again, and not found by the task manager's search either.
    EXPECT_FALSE(MatchesWildcard("NODELIST.*", "NODELIST.A52.bad"));
    run = Run();
    EXPECT_EQ(run.errorlevel, 0) << run.output;
    EXPECT_EQ(run.output.find("A52"), std::string::npos) << run.output;
    std::remove(dir.Path("in/NODELIST.A52.bad").c_str());
  }
}

TEST_F(DeliveryTest, ANodelistTooLargeToIndexIsRefusedBeforeItIsCopied) {
  dir.Write("in/NODELIST.352", "");
  ASSERT_EQ(truncate(dir.Path("in/NODELIST.352").c_str(), int64_t{2} << 30), 0);  // sparse
  auto start = std::chrono::steady_clock::now();
  NlcRun run = Run();
  auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(run.errorlevel, 1);
  EXPECT_NE(run.output.find("holds 2147483648 bytes: the index reaches only the first 16 MB"),
            std::string::npos)
      << run.output;
  EXPECT_LT(spent, std::chrono::seconds(2));  // a copy of 2 GiB takes far longer
  ExpectOnlyTheIndexIn("NODELIST.345");
  EXPECT_EQ(dir.List("in"), std::vector<std::string>{"NODELIST.352.bad"});
  EXPECT_EQ(Run().output.find("352"), std::string::npos);
}

TEST_F(DeliveryTest, ALinkOrAPipeInTheInboundIsNeverRead) {
  dir.Write("shadow", "root:$6$very-secret-hash:19000:0:99999:7:::\n");
  ASSERT_EQ(symlink(dir.Path("shadow").c_str(), dir.Path("in/NODELIST.352").c_str()), 0);
  ASSERT_EQ(symlink(dir.Path("shadow").c_str(), dir.Path("in/NODELIST.Z53").c_str()), 0);
  ASSERT_EQ(mkfifo(dir.Path("in/NODEDIFF.353").c_str(), 0600), 0);
  NlcRun run = Run();
  EXPECT_EQ(run.errorlevel, 1);
  EXPECT_NE(run.output.find("NODELIST.352': it is a symbolic link, not a delivered file"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("NODELIST.Z53': it is a symbolic link"), std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("secret"), std::string::npos) << run.output;
  // The pipe is no ordinary file: the search passes it by, and nothing waits on it.
  EXPECT_EQ(dir.List("in"),
            (std::vector<std::string>{"NODEDIFF.353", "NODELIST.352.bad", "NODELIST.Z53.bad"}));
  EXPECT_EQ(dir.Read("shadow"), "root:$6$very-secret-hash:19000:0:99999:7:::\n");
  ExpectOnlyTheIndexIn("NODELIST.345");
  EXPECT_EQ(Run().errorlevel, 0);
}

TEST_F(DeliveryTest, ControlCharactersInAMemberNameAreShownAsEscapes) {
  std::string member = "NODELIST.352\x1b]0;owned\x07\x1b[2J\n! forged line";
  dir.Write("in/NODELIST.Z52", ZipOf(member, NodelistFile(352, lines)));
  NlcRun run = Run();
  EXPECT_EQ(run.errorlevel, 0) << run.output;
  EXPECT_NE(run.output.find("Unpacked 'NODELIST.352\\x1B]0;owned\\x07\\x1B[2J\\x0A! forged line'"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find_first_of("\x1b\x07"), std::string::npos);
  EXPECT_EQ(run.output.find("\n! forged"), std::string::npos);
  EXPECT_EQ(Field1(), "Unpacked BBS");
}

}  // namespace
}  // namespace zpm::test
