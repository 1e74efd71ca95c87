// The search by sysop name: every node of each matching name, by name and address, and
// letters folded for case as code page 437 pairs them.
#include "manager/netmail/nodelist_name_search.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm {
namespace {

NodelistEntry Entry(uint16_t node, const std::string& sysop, const std::string& system) {
  NodelistEntry entry;
  entry.address = FidoAddress{2, 280, node, 0};
  entry.sysop = sysop;
  entry.system_name = system;
  entry.location = "Town " + std::to_string(node);
  return entry;
}

class NameSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // Anna Berg runs three nodes; the name index keeps one of them. One Müller is
    // written with a small ü, the other with a capital Ü (CP437 81h and 9Ah).
    std::vector<NodelistEntry> entries = {
        Entry(30, "Anna_Berg", "Third Copper"),    Entry(10, "Anna Berg", "First Copper"),
        Entry(5, "Annabel Lee", "Lee's Place"),    Entry(20, "Anna Berg", "Second Copper"),
        Entry(40, "M\x81ller Hans", "Muehle"),     Entry(41, "M\x9ALLER OTTO", "Otto's"),
        Entry(50, "Boris Nord", "Northern Lights")};
    dir_.MakeDir("nl");
    std::string error;
    ASSERT_TRUE(WriteNodelistIndex(dir_.Path("nl"), entries, {}, &error)) << error;
    index_ = OpenNodelistIndex(dir_.Path("nl"));
    ASSERT_TRUE(index_.usable);
  }
  void TearDown() override { CloseNodelistIndex(index_); }
  std::vector<std::string> Found(std::string_view prefix, size_t limit = 200) {
    std::vector<std::string> found;
    for (const NameMatch& m : FindSysopNodes(index_, prefix, limit)) {
      found.push_back(m.sysop + " " + AddressText(m.address) + " " + m.system + ", " + m.location);
    }
    return found;
  }

  test::TempDir dir_;
  NodelistIndex index_;
};

TEST_F(NameSearch, EveryNodeOfEachNameByNameThenAddress) {
  EXPECT_EQ(Found("anna "), (std::vector<std::string>{
                                "Anna Berg 2:280/10 First Copper, Town 10",
                                "Anna Berg 2:280/20 Second Copper, Town 20",
                                "Anna Berg 2:280/30 Third Copper, Town 30",
                            }));
  EXPECT_EQ(Found("ANNA").size(), 4u);
  EXPECT_EQ(Found("ANNA").back(), "Annabel Lee 2:280/5 Lee's Place, Town 5");
  EXPECT_EQ(Found("anna", 2).size(), 2u);
  EXPECT_EQ(Found("Boris"),
            std::vector<std::string>{"Boris Nord 2:280/50 Northern Lights, Town 50"});
  EXPECT_TRUE(Found("Xavier").empty());
  EXPECT_TRUE(Found("").empty());
}

TEST_F(NameSearch, LettersOfTheCodePageFoldForCase) {
  const std::vector<std::string> both = {"M\x81ller Hans 2:280/40 Muehle, Town 40",
                                         "M\x9ALLER OTTO 2:280/41 Otto's, Town 41"};
  for (const char* typed : {"M\x9ALLER", "m\x81ller", "M\x81LL"}) {
    EXPECT_EQ(Found(typed), both) << typed;
  }
  EXPECT_TRUE(Found("\x9A").empty());    // a first letter beyond ASCII: the whole index is read
  EXPECT_TRUE(Found("Muller").empty());  // an accent is no case
  EXPECT_EQ(FoldedNameKey("m\x81ller_\x84\x94\x86\x82\x87\x91\xA4 \x83"),
            "M\x9ALLER \x8E\x99\x8F\x90\x80\x92\xA5 \x83");
}

TEST_F(NameSearch, AnUnusableIndexFindsNothing) {
  CloseNodelistIndex(index_);
  index_ = OpenNodelistIndex(dir_.Path("missing"));
  EXPECT_TRUE(Found("anna").empty());
}

}  // namespace
}  // namespace zpm
