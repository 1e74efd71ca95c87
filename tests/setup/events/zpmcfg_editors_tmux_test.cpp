// The real zpmcfg reaches the editors from its Main menu: a missing EVENT.MGR is made
// with its default event, and NODELIST.MGR shows its fixed first entry; what the two
// managers change is checked in the files' bytes.
#include <gtest/gtest.h>

#include <cstdio>

#include "foundation/records/event_record.h"
#include "foundation/records/nodelist_list.h"
#include "tests/setup/zpmcfg_tmux.h"

namespace zpm::test {
namespace {

namespace ef = event_field;
namespace nf = nodelist_field;

// Texts that show which screen is up: the key line of the event list, and the Main menu's
// description of the item under the cursor.
constexpr char kEventList[] = "Enter-Edit  Ins-New  Del-Delete  F1-Inactive F2-Pack";
constexpr char kMainEvents[] = "Event configuration";
constexpr char kMainNodelists[] = "Automatical nodelist updating";

// An event for all days (0x80) that lasts one hour. The remaining fields keep the value a new
// record has, so the expected bytes differ from the written ones only where a test changes them.
EventRecord Event(char tag, uint8_t hour, uint8_t errorlevel, const std::string& filename) {
  EventRecord event;
  event.Set(ef::kTag, static_cast<uint8_t>(tag));
  event.Set(ef::kDays, 0x80);
  event.Set(ef::kStartHour, hour);
  event.Set(ef::kLengthHours, 1);
  event.Set(ef::kErrorlevel, errorlevel);
  event.Set(ef::kFilename, filename);
  return event;
}

// The files have no header and nothing between records, so joining the raw bytes in order gives
// the whole file. Event and nodelist records both pass as FieldRecord, which lets the two
// managers' tests share this.
std::vector<uint8_t> Joined(const std::vector<FieldRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const FieldRecord& record : records) {
    bytes.insert(bytes.end(), record.raw().begin(), record.raw().end());
  }
  return bytes;
}

NodelistListEntry Nodelist(const std::string& nodelist, const std::string& nodediff) {
  NodelistListEntry entry;
  entry.Set(nf::kNodelistName, nodelist);
  entry.Set(nf::kNodediffName, nodediff);
  return entry;
}

TEST(ZpmcfgEditors, TheMainMenuOpensTheEventAndNodelistManagers) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ZpmcfgOnDefaults home;
  TempDir& dir = home.dir;
  TmuxSession session(ZpmcfgCommand(), home.Options());
  ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
  session.SendKeys({"Down", "Down", "Enter"});  // Event manager
  // Waiting for the row of the default event comes first, because the program runs in its own
  // process: the file is looked for once the list has been drawn.
  ASSERT_TRUE(session.WaitForText("@    Default event       -------A  00:00   00:01"))
      << session.CapturePane();
  EXPECT_TRUE(dir.Exists("mgr/EVENT.MGR"));
  session.SendKeys({"Escape"});
  ASSERT_TRUE(session.WaitForText("Event configuration")) << session.CapturePane();
  session.SendKeys({"Down", "Enter"});  // Nodelist manager
  ASSERT_TRUE(session.WaitForText("NODEDIFF")) << session.CapturePane();
  session.SendKeys({"Escape"});
  EXPECT_TRUE(session.WaitForText("Automatical nodelist updating")) << session.CapturePane();
}

// An errorlevel below 31 is raised to 31, saving clears the time the task manager
// last started the event, and F2 packs the file without the event marked with Del.
TEST(ZpmcfgEditors, TheEventManagerSavesRaisesErrorlevelsAndPacks) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ZpmcfgOnDefaults home;
  EventRecord standard = Event('@', 0, 0, "");
  standard.Set(ef::kLengthHours, 23);
  EventRecord external = Event('X', 12, 40, "");
  external.Set(ef::kLastStarted, 0x59961800);  // 22 Dec 2024, 03:00
  // The order matters to the keys below: the event to delete is the second record and the one to
  // edit the third.
  home.dir.WriteBytes("mgr/EVENT.MGR",
                      Joined({standard, Event('E', 2, 0, "C:\\UTIL\\PACK.BAT"), external}));
  TmuxSession session(ZpmcfgCommand(), home.Options());
  ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
  // Each step pairs a key with the text expected after it. Two Downs in the list reach the X
  // event, four more in its window reach the errorlevel, and the 5 typed there shows as 31. Up
  // then goes back to the E event, DC (tmux's name for Delete) puts the * on it, and after F2 the
  // row "3   X" must be gone, since X has moved up to number 2.
  ASSERT_TRUE(PressSteps(session, {{"Down", ""},
                                   {"Down", kMainEvents},
                                   {"Enter", kEventList},
                                   {"Down", ""},
                                   {"Down", ""},
                                   {"Enter", " Edit \xE2\x95\x95"},
                                   {"Down", ""},
                                   {"Down", ""},
                                   {"Down", ""},
                                   {"Down", "Errorlevel to exit with eXternal events"},
                                   {"Enter", kEditedField},
                                   Typed("5"),
                                   {"Enter", "Errorlevel   31"},
                                   {"Escape", "Save changes? (Y,N)"},
                                   Typed("y", kEventList),
                                   {"Up", ""},
                                   {"DC", "   2 * E"},
                                   Gone("F2", "   3   X")}));
  EXPECT_TRUE(session.WaitForText("   2   X    eXternal event      -------A  12:00   01:00   31"))
      << session.CapturePane();
  // The record first written now becomes the expected one. These two fields are the whole
  // difference, so a save that touched another byte of the event would fail the comparison.
  external.Set(ef::kErrorlevel, 31);
  external.Set(ef::kLastStarted, 0);
  EXPECT_EQ(home.dir.ReadBytes("mgr/EVENT.MGR"), Joined({standard, external}));
  EXPECT_TRUE(PressSteps(session, {{"Escape", kMainEvents}}));
}

// The first entry is always NODELIST/NODEDIFF, Del removes the entry shown, and Ins
// on a missing file writes the default entry in front of the new one.
TEST(ZpmcfgEditors, TheNodelistManagerKeepsItsFirstEntryDeletesAndAdds) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  ZpmcfgOnDefaults home;
  const NodelistListEntry standard = DefaultNodelistListEntry();
  const NodelistListEntry bar = Nodelist("BARNET", "BARDIFF");
  // The first entry is deliberately not the standard one, so the comparison below shows that the
  // manager replaces NL/ND with it.
  home.dir.WriteBytes("mgr/NODELIST.MGR",
                      Joined({Nodelist("NL", "ND"), Nodelist("FOONET", "FOODIFF"), bar}));
  TmuxSession session(ZpmcfgCommand(), home.Options());
  ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
  // The title counts the entries: "1/3" on entry, and a total of 2 once Delete has removed FOONET,
  // the entry that Right brought up.
  ASSERT_TRUE(PressSteps(session, {{"Down", ""},
                                   {"Down", ""},
                                   {"Down", kMainNodelists},
                                   {"Enter", " View 1/3 "},
                                   {"Right", "FOONET"},
                                   {"DC", "/2 "}}));
  // BARNET has moved up into the second place, directly behind the restored first entry.
  EXPECT_EQ(home.dir.ReadBytes("mgr/NODELIST.MGR"), Joined({standard, bar}));

  // The file is taken away while its manager is still open. The steps below leave and enter again,
  // so that the manager starts without a file and shows a single entry.
  ASSERT_EQ(std::remove(home.dir.Path("mgr/NODELIST.MGR").c_str()), 0);
  // IC is tmux's name for Insert. After each name the step waits until the edited field is gone,
  // so that the next Down moves between the fields and is not taken as input to the old one.
  ASSERT_TRUE(PressSteps(session, {{"Escape", kMainNodelists},
                                   {"Enter", " View 1/1 "},
                                   {"IC", " New entry "},
                                   {"Enter", kEditedField},
                                   Typed("FOONET"),
                                   Gone("Enter", kEditedField),
                                   {"Down", ""},
                                   {"Enter", kEditedField},
                                   Typed("FOODIFF"),
                                   Gone("Enter", kEditedField),
                                   {"Escape", "Save changes? (Y,N)"},
                                   Typed("y", "/2 ")}));
  EXPECT_EQ(home.dir.ReadBytes("mgr/NODELIST.MGR"),
            Joined({standard, Nodelist("FOONET", "FOODIFF")}));
  EXPECT_TRUE(PressSteps(session, {{"Escape", kMainNodelists}}));
}

}  // namespace
}  // namespace zpm::test
