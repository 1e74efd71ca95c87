// Switches, BL.SYS, ZPM_DATA.$$$ and EVENT.MGR as the task manager reads them at startup.
#include <gtest/gtest.h>

#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "manager/state/manager_data_file.h"
#include "manager/state/startup_options.h"
#include "platform/base/bytes.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::TempDir;

// A keyword counts only when it stands alone: the DEBUG inside SDEBUG must not switch on debug as
// well. In "XDEBUG,DEBUG" the first DEBUG found is the tail of XDEBUG, which is no word, and the
// search does not go on to the second.
TEST(StartupOptions, OptionStringKeywordsStandAsWords) {
  struct Case {
    const char* text;
    bool noshare, debug, sdebug;
  } cases[] = {
      {"NOSHARE,DEBUG", true, true, false},
      {"noshare debug", true, true, false},
      {"XDEBUG", false, false, false},
      {"SDEBUG", false, false, true},
      {"DEBUGX", false, false, false},
      {"XDEBUG,DEBUG", false, false, false},  // only the first occurrence counts
  };
  for (const Case& c : cases) {
    StartupSwitches s;
    ApplyOptionString(c.text, s);
    EXPECT_EQ(s.noshare, c.noshare) << c.text;
    EXPECT_EQ(s.debug, c.debug) << c.text;
    EXPECT_EQ(s.sdebug, c.sdebug) << c.text;
  }
}

// Command line switches match by their beginning, with either '-' or '/' in front: "-DEBUGX" sets
// debug here, although DEBUGX in the option string sets nothing. Values after the colon are turned
// to upper case, and unknown parameters neither fail nor bring up the usage text.
TEST(StartupOptions, CommandLinePrefixesInOrder) {
  StartupSwitches s;
  ApplyCommandLine({"-DEBUGX", "/sdebug", "-lock:secret", "/C:d:\\cfg\\test.mgr", "junk", "-Q"}, s);
  EXPECT_TRUE(s.debug);
  EXPECT_TRUE(s.sdebug);
  EXPECT_EQ(s.lock_password, "SECRET");
  EXPECT_EQ(s.config_file, "D:\\CFG\\TEST.MGR");
  EXPECT_FALSE(s.show_usage);

  StartupSwitches only_sdebug;
  // The prefix is compared from the start of the switch, so the DEBUG within SDEBUG is not found.
  ApplyCommandLine({"-SDEBUG"}, only_sdebug);
  EXPECT_TRUE(only_sdebug.sdebug);
  EXPECT_FALSE(only_sdebug.debug);

  StartupSwitches long_password;
  // Of the 20 letters a to t only the first 15, a to o, are kept.
  ApplyCommandLine({"-L:abcdefghijklmnopqrst"}, long_password);
  EXPECT_EQ(long_password.lock_password, "ABCDEFGHIJKLMNO");
}

TEST(StartupOptions, UsageAndTheElevenParameterRule) {
  for (const char* p : {"?", "-?", "/HELP", "-hlp", "-?X"}) {
    StartupSwitches s;
    ApplyCommandLine({p}, s);
    EXPECT_TRUE(s.show_usage) << p;
  }
  StartupSwitches s;
  // Ten fillers and "-DEBUG" make eleven parameters, with "-?" then put in the first place.
  // Neither the first nor the last may take effect, so the whole line is dropped rather than just
  // the surplus.
  std::vector<std::string> eleven(10, "x");
  eleven.push_back("-DEBUG");
  eleven[0] = "-?";
  ApplyCommandLine(eleven, s);
  EXPECT_FALSE(s.debug);
  EXPECT_FALSE(s.show_usage);
}

// The smallest BL.SYS that passes all checks; the tests below spoil one property of it at a time,
// so a new check in ReadBlSys needs its valid value here.
std::vector<uint8_t> GoodBlSys() {
  ByteRecord r(kBlSysSize);
  // The explicit length keeps the closing zero byte in the string; it belongs to the signature, as
  // the case that changes byte 4 shows.
  r.SetChars(0, 5, std::string("XaLu\0", 5));
  // Stored low byte first, the revision has its 1 in byte 6, which is the byte the revision cases
  // change.
  r.SetU16(5, 0x0100);
  // Nine characters of path and a trailing space. The reader has to drop the space, turn the path
  // to upper case and add the final backslash; the 0xFF bytes behind it must not show up either.
  r.SetChars(0x24BE, 10, "c:\\zp\\sys ");
  r.Fill(0x24BE + 10, 5, 0xFF);
  // An address takes eight bytes, four 16-bit numbers for zone, net, node and point. The second
  // one therefore starts at + 8 and has its point at + 8 + 6 = + 14.
  r.SetU16(0x26F8, 2);
  r.SetU16(0x26F8 + 2, 220);
  r.SetU16(0x26F8 + 4, 5);
  r.SetU16(0x26F8 + 8, 2);  // second AKA
  r.SetU16(0x26F8 + 14, 1);
  r.SetU8(0x0D98, 0x1F);
  return r.raw();
}

TEST(BlSys, ReadsAddressesDirectoryAndColours) {
  TempDir dir;
  dir.WriteBytes("BL.SYS", GoodBlSys());
  BlSysResult result = ReadBlSys(dir.path() + "/");
  ASSERT_TRUE(result.ok) << result.message;
  EXPECT_EQ(result.bl_sys.system_directory, "C:\\ZP\\SYS\\");
  EXPECT_EQ(result.bl_sys.akas[0], (FidoAddress{2, 220, 5, 0}));
  EXPECT_EQ(result.bl_sys.akas[1].point, 1);
  EXPECT_EQ(result.bl_sys.colours[0], 0x1F);
}

// Each message tells which check stopped the reading. The order is signature, revision, record
// size, main AKA, and the cases with two faults depend on it.
TEST(BlSys, ChecksInOrder) {
  struct Case {
    const char* what;
    void (*spoil)(std::vector<uint8_t>&);
    const char* message_end;
  } cases[] = {
      {"signature", [](std::vector<uint8_t>& b) { b[4] = 1; }, "': Invalid file structure"},
      {"revision", [](std::vector<uint8_t>& b) { b[6] = 2; }, "': Invalid system revision"},
      {"short", [](std::vector<uint8_t>& b) { b.resize(kBlSysSize - 1); },
       "': Incompatible record size"},
      {"short and bad revision",
       [](std::vector<uint8_t>& b) {
         // This file is both too short and of a wrong revision; getting the revision message
         // proves that the revision is looked at before the size.
         b.resize(100);
         b[6] = 0;
       },
       "': Invalid system revision"},
      {"tiny", [](std::vector<uint8_t>& b) { b.resize(3); }, "': Invalid file structure"},
      {"main AKA", [](std::vector<uint8_t>& b) { b[0x26F8] = 0; },
       "Please define the Main AKA in ZPSETUP"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::vector<uint8_t> bytes = GoodBlSys();
    c.spoil(bytes);
    dir.WriteBytes("BL.SYS", bytes);
    BlSysResult result = ReadBlSys(dir.path() + "/");
    EXPECT_FALSE(result.ok) << c.what;
    // Only the end is compared, because the messages that name the file contain the changing
    // temporary path.
    EXPECT_TRUE(result.message.ends_with(c.message_end)) << c.what << ": " << result.message;
  }
  TempDir empty;
  EXPECT_EQ(ReadBlSys(empty.path() + "/").message,
            "Unable to open '" + empty.path() + "/BL.SYS': File not found");
}

TEST(ManagerData, RoundTripAndShortFiles) {
  TempDir dir;
  std::string name = dir.Path("ZPM_DATA.$$$");
  // A missing file is no error: it reads as data with the stamp -1.
  EXPECT_EQ(ReadManagerData(name).fax_stamp, -1);

  ManagerData data;
  data.fax_stamp = 0x12345678;
  data.recent_addresses[0] = "2:220/5";
  data.recent_addresses[49] = std::string(40, 'x');  // cut to the field
  ASSERT_TRUE(WriteManagerData(name, data));
  // Four bytes of stamp and 50 addresses of 26 bytes each, a length byte and 25 characters: 4 + 50
  // * 26 = 1304.
  EXPECT_EQ(dir.ReadBytes("ZPM_DATA.$$$").size(), 1304u);
  ManagerData back = ReadManagerData(name);
  EXPECT_EQ(back.fax_stamp, 0x12345678);
  EXPECT_EQ(back.recent_addresses[0], "2:220/5");
  EXPECT_EQ(back.recent_addresses[49], std::string(25, 'x'));

  std::vector<uint8_t> bytes = dir.ReadBytes("ZPM_DATA.$$$");
  // Ten bytes leave the stamp (0 to 3), the first length byte (4) and five characters (5 to 9).
  // The length of 200 must be cut to those five, and the addresses behind the end come back empty.
  bytes.resize(10);
  bytes[4] = 200;  // a length byte far beyond what is left
  dir.WriteBytes("ZPM_DATA.$$$", bytes);
  back = ReadManagerData(name);
  EXPECT_EQ(back.recent_addresses[0].size(), 5u);
  EXPECT_TRUE(back.recent_addresses[1].empty());
}

TEST(EventFile, FindsTheFirstDefaultEventAndDropsAShortTail) {
  TempDir dir;
  // Three whole records and ten bytes of a fourth, which the reader must not count. The character
  // at offset 1 of a record decides: '@' marks a default event.
  std::vector<uint8_t> bytes(3 * kEventRecordSize + 10, 0);
  bytes[1] = 'E';
  bytes[kEventRecordSize + 1] = '@';
  bytes[2 * kEventRecordSize + 1] = '@';
  dir.WriteBytes("EVENT.MGR", bytes);
  auto events = ReadEventFile(dir.Path("EVENT.MGR"));
  ASSERT_TRUE(events);
  EXPECT_EQ(events->size(), 3u);
  // Records 1 and 2 both carry the '@'; the lower index wins.
  EXPECT_EQ(FindDefaultEvent(*events), 1u);
  EXPECT_FALSE(ReadEventFile(dir.Path("MISSING.MGR")));
  // Only the 'E' record stays, so no default event can be found.
  events->erase(events->begin() + 1, events->end());
  EXPECT_FALSE(FindDefaultEvent(*events));
}

}  // namespace
}  // namespace zpm

#include "manager/screen/node_window.h"

namespace zpm {
namespace {

TEST(NodeWindow, LayoutFollowsVisibleNodesAndDisplayInfo) {
  struct Case {
    int display_info, visible, lines, separator, slots;
  } cases[] = {
      {1, 3, 3, 13, 10}, {0, 3, 0, 0, 14},  {1, 0, 0, 0, 14},
      {1, 12, 12, 4, 1}, {1, 20, 15, 1, 0},  // no room is left for log lines: none, never fewer
  };
  // With the window shown, the separator row is 16 - lines and the log gets 13 - lines slots: 3
  // nodes give 13 and 10, 12 nodes give 4 and 1. 20 nodes are cut to 15 lines, where 13 - 15 is
  // held at 0. Without a window the log has 14 slots.
  for (const Case& c : cases) {
    ConfigRecord record;
    record.Set(cfg::kDisplayInfo, c.display_info);
    record.Set(cfg::kVisibleNodes, c.visible);
    NodeWindowLayout layout = NodeWindowOf(record);
    EXPECT_EQ(layout.lines, c.lines) << c.visible;
    EXPECT_EQ(layout.separator_row, c.separator) << c.visible;
    EXPECT_EQ(layout.log_slots, c.slots) << c.visible;
    if (c.lines > 0) {
      // Node numbers start at 1, and the first line lies directly below the separator.
      EXPECT_EQ(layout.NodeRow(1), c.separator + 1);
    }
  }
}

}  // namespace
}  // namespace zpm

#include "manager/run/error_report.h"

namespace zpm {
namespace {

TEST(ErrorReport, WhenLineReasonAndWindowLines) {
  struct Case {
    int day;
    const char* when;
  } cases[] = {{1, "Tuesday, 1st of December at 9:05"},
               {22, "Tuesday, 22nd of December at 9:05"},
               {23, "Tuesday, 23rd of December at 9:05"},
               {11, "Tuesday, 11th of December at 9:05"},
               {14, "Tuesday, 14th of December at 9:05"}};
  for (const Case& c : cases) {
    // The weekday is the last value, 2 for Tuesday, and is not worked out from the date: all five
    // days are reported as Tuesday. Day 11 must give "th" although it ends in 1.
    LocalTime now{2026, 12, c.day, 9, 5, 0, 0, 2};
    std::vector<std::string> lines = RunTimeErrorReport(now, 101, "1A2B:0042", {"  09:05 x", ""});
    EXPECT_EQ(lines[3], std::string(c.when) + " ZenoPost Task Manager produced");
    EXPECT_EQ(lines[4], "a run-time error 101 at 1A2B:0042 due to an output error.");
    EXPECT_EQ(lines[8], "\"  09:05 x\"");
    EXPECT_EQ(lines[9], "");  // the empty window line is left out
  }
  // A known reason continues the sentence, while an unknown one closes it first, hence the leading
  // full stop.
  EXPECT_EQ(RunTimeErrorReason(42), ". The reason is unknown.");
}

}  // namespace
}  // namespace zpm
