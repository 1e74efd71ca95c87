// ImportFromMailer over BL.SYS files built from the mailer's layout.
#include "setup/import/mailer_import.h"

#include <gtest/gtest.h>

#include "foundation/records/bl_sys.h"
#include "setup/session/entry_points.h"
#include "tests/setup/services_fixture.h"

namespace zpm::test {
namespace {

namespace bl = bl_sys_field;

// A BL.SYS with the signature, the revision and a few fields of each kind.
ByteRecord MailerConfiguration() {
  ByteRecord bl_sys(kBlSysSize);
  // The signature is five bytes including its closing zero. The explicit length keeps that zero,
  // which a view made from the bare literal would lose.
  bl_sys.SetChars(0, 5, std::string_view("XaLu\0", 5));
  bl_sys.SetU16(5, 0x0100);
  // Pads a field with 0xFF before writing the value, so the bytes behind a short text are not
  // zeros and the import has to keep them out of the settings.
  auto text = [&](size_t offset, size_t size, std::string_view value) {
    bl_sys.Fill(offset, size, 0xFF);
    bl_sys.SetChars(offset, value.size(), value);
  };
  text(bl::kFunctionKeyCommand, 61, "/C DIR /W");
  text(bl::kFunctionKeyDescription, 26, "Directory");
  // The function key entries are 88 bytes apart, so entry 1 starts 88 bytes after entry 0 and
  // entry 23, the last one checked, starts 88 * 23 = 2024 bytes after it.
  text(bl::kFunctionKeyCommand + 88, 61, "EDIT.EXE");
  // Extra blanks and a 0xFF byte stand between "/C" and the program; the import must still find
  // TOOL.EXE with the switches "-A -B".
  text(bl::kFunctionKeyCommand + 88 * 23, 61,
       "/C  \xFF"
       "TOOL.EXE -A -B");
  text(bl::kSwapDirectory, 71, "/SRV/FIDO/SWAP/");
  text(bl::kSemaphoreDirectory, 71, "/SRV/FIDO/SEM/");
  text(bl::kInbound, 71, "/SRV/FIDO/IN/");
  text(bl::kNetmailDirectory, 71, "/SRV/FIDO/NETMAIL/");
  bl_sys.SetU16(bl::kCountryCode, 49);
  bl_sys.SetU32(bl::kOptionBits, 1u << 4);
  // Eleven different values, 0x10 to 0x1A, so that a colour landing in the wrong setting is
  // noticed: the first is expected in kHeader and the last in kWindowHighlight.
  for (size_t i = 0; i < 11; ++i) bl_sys.SetU8(bl::kColours + i, static_cast<uint8_t>(0x10 + i));
  // The length of 17 takes in the zero and the junk behind it. The name must end at the zero and
  // lose its two trailing blanks, which leaves "John Sysop".
  text(bl::kUserName, 37, std::string_view("John Sysop  \0junk", 17));
  bl_sys.SetU32(bl::kUserPassword, 0x12345678);
  bl_sys.SetU32(bl::kUserFlags, 1);
  // User entries are 45 bytes apart, so this is the second user. No flags are set for it, and its
  // access level is expected to be 0.
  text(bl::kUserName + 45, 37, std::string_view("Guest\0", 6));
  // A password field with all bits set is expected to arrive as 0, not as a password.
  bl_sys.SetU32(bl::kUserPassword + 45, 0xFFFFFFFF);
  text(bl::kSystemName, 50, "Linux Point");
  // Longer than the setting can hold: the first 25 characters are kept, including the blank after
  // "much".
  text(bl::kLocation, 40, "A place with a name much longer than twenty-five");
  text(bl::kPhone, 24, "-Unpublished-");
  text(bl::kNodelistFlags, 20, "CM,IBN");
  return bl_sys;
}

class ImportTest : public ServicesFixture, public ::testing::Test {
 protected:
  void SetUp() override {
    session.mailer = dir.path() + "/";
    config.Set(cfg::kMaxBps, 33600);
    config.Set(cfg::kScreenBlanking, true);  // never switched off by the import
    config.Set(cfg::kTitles, 0x55);
    // F2 starts with old values, so the test can tell cleared fields from kept ones: switches,
    // swap and new task must be reset, while the pause flag must survive.
    ExternalProgram key;
    key.Set(program_field::kSwitches, "old");
    key.Set(program_field::kSwap, 3);
    key.Set(program_field::kNewTask, true);
    key.Set(program_field::kPauseExecution, true);
    config.Set(cfg::FunctionKey(1), key);
  }
  void WriteBlSys(const ByteRecord& bl_sys) { dir.WriteBytes("BL.SYS", bl_sys.raw()); }
};

TEST_F(ImportTest, TheTableReachesTheRecord) {
  WriteBlSys(MailerConfiguration());
  ImportFromMailer(session);
  ExternalProgram f1 = config.Get(cfg::FunctionKey(0));
  EXPECT_EQ(f1.Get(program_field::kProgramTitle), "Directory");
  EXPECT_EQ(f1.Get(program_field::kProgramFile), "DIR");
  EXPECT_EQ(f1.Get(program_field::kSwitches), "/W");
  ExternalProgram f2 = config.Get(cfg::FunctionKey(1));
  EXPECT_EQ(f2.Get(program_field::kProgramFile), "EDIT.EXE");
  // The mailer's line for F2 is just "EDIT.EXE", so the earlier "old" must be erased and not left
  // beside the new program.
  EXPECT_EQ(f2.Get(program_field::kSwitches), "");
  EXPECT_EQ(f2.Get(program_field::kSwap), 0);
  EXPECT_FALSE(f2.Get(program_field::kNewTask));
  EXPECT_TRUE(f2.Get(program_field::kPauseExecution));
  ExternalProgram last = config.Get(cfg::FunctionKey(23));
  EXPECT_EQ(last.Get(program_field::kProgramFile), "TOOL.EXE");
  EXPECT_EQ(last.Get(program_field::kSwitches), "-A -B");

  EXPECT_EQ(config.Get(cfg::kSwapping), "/SRV/FIDO/SWAP/");
  // The mailer's single swap directory fills both the swapping and the temporary directory.
  EXPECT_EQ(config.Get(cfg::kTemporary), "/SRV/FIDO/SWAP/");
  EXPECT_EQ(config.Get(cfg::kSemaphore1), "/SRV/FIDO/SEM/");
  EXPECT_EQ(config.Get(cfg::kInbound), "/SRV/FIDO/IN/");
  EXPECT_EQ(config.Get(cfg::kNetmail), "/SRV/FIDO/NETMAIL/");
  EXPECT_EQ(config.Get(cfg::kYourCountryCode), 49);
  EXPECT_TRUE(config.Get(cfg::kScreenBlanking));
  EXPECT_TRUE(config.Get(cfg::kTimeFormat24Hrs));
  EXPECT_EQ(config.Get(cfg::kHeader), 0x10);
  EXPECT_EQ(config.Get(cfg::kWindowHighlight), 0x1A);
  // None of the eleven mailer colours goes to this setting, so the value from SetUp stays.
  EXPECT_EQ(config.Get(cfg::kTitles), 0x55);

  FieldRecord sysop = config.User(0);
  EXPECT_EQ(sysop.Get(user_field::kName), "John Sysop");
  EXPECT_EQ(static_cast<uint32_t>(sysop.Get(user_field::kPassword)), 0x12345678u);
  EXPECT_EQ(sysop.Get(user_field::kAccessLevel), 1);
  FieldRecord guest = config.User(1);
  EXPECT_EQ(guest.Get(user_field::kName), "Guest");
  EXPECT_EQ(guest.Get(user_field::kPassword), 0);
  EXPECT_EQ(guest.Get(user_field::kAccessLevel), 0);

  EXPECT_EQ(config.Get(cfg::kName), "Linux Point");
  EXPECT_EQ(config.Get(cfg::kLocation), "A place with a name much ");
  EXPECT_EQ(config.Get(cfg::kPhone1), "-Unpublished-");
  EXPECT_EQ(config.Get(cfg::kFlags), "CM,IBN");
  // The operator's name is taken from the first user.
  EXPECT_EQ(config.Get(cfg::kSysOp), "John Sysop");
  EXPECT_EQ(config.Get(cfg::kMaxBps), 0);
  EXPECT_EQ(screen.windows().size(), 0);
  // A completed import pauses for half a second; a refused file, tested below, causes no pause.
  EXPECT_EQ(clock.slept_ms(), 500);
}

TEST_F(ImportTest, TheProgressWindowShowsWhileImporting) {
  WriteBlSys(MailerConfiguration());
  std::string shown;
  struct Recorder : HeadlessRenderer {
    std::string* shown;
    void Present(const VideoBuffer& buffer) override {
      // Columns 24 to 55 are 32 cells, exactly the length of the message. The text is appended at
      // each call, so a second Present during the import would make the comparison fail.
      for (int c = 24; c < 56; ++c) *shown += static_cast<char>(buffer.At(c, 10).character);
    }
  };
  Recorder recorder;
  recorder.shown = &shown;
  // A separate screen over the same buffer puts the recorder in place of the fixture's renderer,
  // which is why ImportMailerSettings is called directly and not through the session.
  Screen observed(buffer, recorder, keyboard, clock, speaker);
  EXPECT_EQ(ImportMailerSettings(observed, session.mailer, config), 0);
  EXPECT_EQ(shown, "Importing settings from ZenoPost");
}

TEST_F(ImportTest, AFileThatIsNotTheMailersImportsNothing) {
  // Each of the three files departs from the good one in a single point: one byte too short, a
  // signature whose last byte is not zero, or revision 0x0101 instead of 0x0100.
  ByteRecord short_file = MailerConfiguration();
  short_file.raw().resize(kBlSysSize - 1);
  ByteRecord signature = MailerConfiguration();
  signature.SetU8(4, 'x');
  ByteRecord revision = MailerConfiguration();
  revision.SetU16(5, 0x0101);
  ConfigRecord before = config;
  for (const ByteRecord* bl_sys : {&short_file, &signature, &revision}) {
    WriteBlSys(*bl_sys);
    // A refused file returns 0 just as a completed import does, so only the unchanged record tells
    // the two apart.
    EXPECT_EQ(ImportMailerSettings(screen, session.mailer, config), 0);
    EXPECT_TRUE(config == before);
  }
  EXPECT_EQ(clock.slept_ms(), 0);
}

TEST_F(ImportTest, AMissingFileGivesTheOpenError) {
  // SetUp writes no BL.SYS, so the open fails and its error code comes back, unlike the 0 for a
  // file that opens but is refused.
  EXPECT_EQ(ImportMailerSettings(screen, session.mailer, config), 2);
}

TEST(SplitMailerCommand, CommandLines) {
  struct Case {
    std::string line, program, switches;
  };
  // A leading "/C" is dropped only when a command follows it; alone it remains the program. The
  // rest is split at the first blank, so "VIEW.COM A B" gives "VIEW.COM" and "A B".
  for (const Case& c : std::vector<Case>{{"/C DIR /W", "DIR", "/W"},
                                         {"EDIT.EXE", "EDIT.EXE", ""},
                                         {"/C", "/C", ""},
                                         {"/C EDIT.EXE", "EDIT.EXE", ""},
                                         {"VIEW.COM A B", "VIEW.COM", "A B"}}) {
    SplitCommand split = SplitMailerCommand(c.line);
    EXPECT_EQ(split.program_file, c.program) << c.line;
    EXPECT_EQ(split.switches, c.switches) << c.line;
  }
}

}  // namespace
}  // namespace zpm::test
