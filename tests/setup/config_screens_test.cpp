// Every configuration screen through the real menus: one item edited, the record
// saved at the exit, and the bytes of that field read from SETUP.MGR at the offset of
// the record's field table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/config/config_record.h"
#include "foundation/config/new_configuration.h"
#include "foundation/records/external_program.h"
#include "foundation/text/crc32.h"
#include "tests/setup/setup_fixture.h"

namespace zpm::test {
namespace {

// Drives the setup program with typed keys and checks what it leaves in SETUP.MGR. The functions
// at the top build byte vectors in the record's layout and key strings that lead from the main
// menu to a screen. The table test runs its rows in a new fixture apiece and compares a slice of
// the file; the two tests after it check rules between fields, where one entry depends on another.
std::vector<uint8_t> Str(std::string_view text) {
  ByteRecord bytes(text.size() + 1);
  bytes.SetStr(0, text.size(), text);
  return bytes.raw();
}
// Low byte first: Word(0x03FE) gives FE 03. Long() keeps the same order with four bytes.
std::vector<uint8_t> Word(uint16_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}
std::vector<uint8_t> Long(uint32_t value) {
  return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
          static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
}
// A count of 0 gives no keys, so item 1 of a menu, reached with n - 1 steps, is opened where the
// cursor already stands.
std::string Downs(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "{Down}";
  return keys;
}
// A screen drops the keys that wait when it opens: the keys for it come a moment later.
constexpr const char* kOpen = "{Enter}{wait:1}";
// Main -> System data item n, or Miscellaneous item n.
std::string SystemData(int n) { return "{Enter}" + Downs(n - 1) + kOpen; }
std::string Miscellaneous(int n) { return "{Down}{Enter}" + Downs(n - 1) + kOpen; }

uint16_t ToolField(int utility, uint16_t offset) {
  return static_cast<uint16_t>(cfg::Utility(utility).offset + offset);
}

struct Case {
  const char* what;
  std::string keys;  // from the main menu until the screen's own Esc
  uint16_t offset;
  std::vector<uint8_t> bytes;
};

TEST(ConfigScreens, EachScreenStoresItsFieldAtTheRecordOffset) {
  TempDir typed;
  const std::string in = typed.path() + "/In";
  typed.MakeDir("In");
  // Stops inside a screen one level deeper than most others, so the rows that start with it end in
  // an {Esc} of their own.
  const std::string toss = SystemData(6) + Downs(5) + kOpen;
  // Some values build on one another: D from the program's path and C from the selector make 0x03,
  // and a path without a drive leaves 0. For the log options the first {Enter} leaves bits 1 to 9
  // set (0x03FE), and choosing the eleventh item then leaves bit 10 alone (0x0400).
  const Case cases[] = {
      {"site name", SystemData(1) + "{Enter}Velkora BBS{Enter}", cfg::kName.offset,
       Str("Velkora BBS")},
      {"location cut to 25", SystemData(1) + "{Down}{Enter}Helsinki, Finland, Europe, Ea{Enter}",
       cfg::kLocation.offset, Str("Helsinki, Finland, Europe")},
      {"flags upper-cased", SystemData(1) + Downs(7) + "{Enter}cm,xa{Enter}", cfg::kFlags.offset,
       Str("CM,XA")},
      {"speed list", SystemData(1) + Downs(8) + "{Enter}{Down}{Enter}", cfg::kMaxBps.offset,
       Long(16800)},
      {"path keeps its case and gets a separator",
       SystemData(3) + Downs(3) + "{Enter}" + in + "{Enter}", cfg::kInbound.offset, Str(in + "/")},
      {"DOS path gets a backslash", SystemData(3) + Downs(1) + "{Enter}\\{Enter}",
       cfg::kNetmail.offset, Str("\\")},
      {"fax specifications",
       SystemData(3) + Downs(6) + "{F4}{wait:1}{Down}{Enter}*.Fax{Enter}{Esc}",
       cfg::FaxFileSpec(1).offset, Str("*.Fax")},
      {"file name as typed", SystemData(4) + Downs(3) + "{Enter}/srv/Fido/zpmgr.log{Enter}",
       cfg::kLogFile.offset, Str("/srv/Fido/zpmgr.log")},
      {"semaphore as typed", SystemData(5) + "{Down}{Enter}TossMail.Now{Enter}",
       cfg::kTossMail.offset, Str("TossMail.Now")},
      {"program file", toss + "{Enter}/usr/bin/Crashmail{Enter}{Esc}", ToolField(4, 36),
       Str("/usr/bin/Crashmail")},
      {"create semaphore proposal",
       toss + "{Enter}D:\\UTIL\\TOSS.EXE{Enter}" + Downs(6) + "{Enter}{Enter}{Esc}",
       ToolField(4, 148), Str("TOSS.SEM")},
      {"diskspace selects the program's drive, the selector adds C",
       toss + "{Enter}D:\\UTIL\\TOSS.EXE{Enter}" + Downs(7) + "{Enter}500{Enter}{Down}{Enter} " +
           "{Enter}{Esc}",
       ToolField(4, 142),
       {0x03, 0x00}},
      {"a program named without its drive selects none",
       toss + "{Enter}TOSS.EXE{Enter}" + Downs(7) + "{Enter}500{Enter}{Esc}",
       ToolField(4, 142),
       {0x00, 0x00}},
      {"swap method", SystemData(7) + "{Enter}", cfg::kSwapMethod.offset, {1}},
      {"active nodes",
       Miscellaneous(1) + Downs(8) + "{Enter}4{Enter}",
       cfg::kActiveNodes.offset,
       {4}},
      {"BBS software skips ProBoard",
       Miscellaneous(1) + Downs(7) + "{Enter}{Enter}",
       cfg::kBbsSoftware.offset,
       {3}},
      {"multitasker", Miscellaneous(2) + "{Enter}", cfg::kMultitasker.offset, {2}},
      {"audio clock", Miscellaneous(5) + "{Enter}", cfg::kAudioControl.offset, Word(1)},
      {"audio start time", Miscellaneous(5) + Downs(7) + "{Enter}23:59{Enter}",
       cfg::kAudioStartTime.offset, Str("23:59")},
      {"read BL.SYS", Miscellaneous(6) + "{Enter}", cfg::kOptionBits.offset, Word(1)},
      {"colour picker",
       Miscellaneous(6) + Downs(8) + "{Enter}{F2}{Enter}",
       cfg::kTitles.offset,
       {0x9E}},
      {"log options from DEBUG", Miscellaneous(7) + "{Enter}", cfg::kLogOptions.offset,
       Word(0x03FE)},
      {"log options DEBUG alone", Miscellaneous(7) + "{Enter}" + Downs(10) + "{Enter}",
       cfg::kLogOptions.offset, Word(0x0400)},
      {"protection", Miscellaneous(8) + "{Down}{Enter}", cfg::kProtection.offset, Word(1)},
      {"manager password", Miscellaneous(8) + "{Enter}secret{Enter}", cfg::kPassword.offset,
       Long(PasswordCheckValue("secret"))},
  };
  for (const Case& c : cases) {
    SetupFixture f;
    // Equal inbound paths keep the pathnames screen open, and the keys that follow would then miss
    // their menus; an empty SecInbound cannot equal a typed Inbound.
    f.WriteConfig([](ConfigRecord& r) { r.Set(cfg::kSecInbound, ""); });
    // The three {Esc} leave the screen, its submenu and the main menu; Y answers the question at
    // the exit.
    SetupEnd end = f.Run(c.keys + "{Esc}{Esc}{Esc}Y");
    EXPECT_EQ(end.exit_code, 0) << c.what;
    std::vector<uint8_t> saved = f.dir.ReadBytes("SETUP.MGR");
    // Must stop the test on a wrong size, because the slice below could otherwise run past the end
    // of the vector.
    ASSERT_EQ(saved.size(), kConfigSize) << c.what;
    std::vector<uint8_t> field(saved.begin() + c.offset, saved.begin() + c.offset + c.bytes.size());
    EXPECT_EQ(field, c.bytes) << c.what;
  }
}

TEST(ConfigScreens, CoSysOpWaitsForTheSysOp) {
  SetupFixture f;
  f.WriteConfig();
  f.Run(SystemData(1) + "{Down}{Down}{Down}{Enter}Bob{Enter}{Up}{Enter}Ann{Enter}{Down}{Enter}Bob" +
        "{Enter}{Esc}{Esc}{Esc}Y");
  EXPECT_EQ(f.Saved().Get(cfg::kSysOp), "Ann");
  EXPECT_EQ(f.Saved().Get(cfg::kCoSysOp), "Bob");
  // Without a SysOp the typed Bob must leave no trace, so the whole file is compared and not just
  // that field.
  SetupFixture g;
  g.WriteConfig();
  g.Run(SystemData(1) + "{Down}{Down}{Down}{Enter}Bob{Enter}{Esc}{Esc}{Esc}Y");
  EXPECT_EQ(g.dir.ReadBytes("SETUP.MGR"), [] {
    ConfigRecord r = DefaultConfiguration();
    r.Set(cfg::kMaxBps, 14400);  // shown, so brought into range
    return r.raw();
  }());
}

TEST(ConfigScreens, EqualInboundsKeepPathnamesOpenUntilOneIsEmptied) {
  SetupFixture f;
  f.WriteConfig([](ConfigRecord& r) {
    r.Set(cfg::kInbound, "D:\\IN\\");
    // Differs from Inbound in case alone, so the comparison of the two paths has to ignore case.
    r.Set(cfg::kSecInbound, "d:\\in\\");
  });
  bool told = false;
  // The message is gone by the time Run returns, so the hook looks at row 10 while the program
  // idles, and |= keeps a hit once it is made.
  f.ui.screen.hooks().idle = [&] {
    told |= f.Row(10).find("\"Inbound\" and \"SecInbound\" paths cannot be the same") !=
            std::string::npos;
  };
  // The first {Esc} is refused with the message and x dismisses it; three steps down lead to
  // Inbound, which {CtrlY} empties, and now {Esc} closes the screen.
  f.Run(SystemData(3) + "{Esc}x{wait:1}{Down}{Down}{Down}{Enter}{CtrlY}{Enter}{Esc}{Esc}{Esc}Y");
  EXPECT_TRUE(told);
  EXPECT_EQ(f.Saved().Get(cfg::kInbound), "");
  EXPECT_EQ(f.Saved().Get(cfg::kSecInbound), "d:\\in\\");
}

}  // namespace
}  // namespace zpm::test
