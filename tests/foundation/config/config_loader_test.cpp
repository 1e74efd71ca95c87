// Loading SETUP.MGR: validation order and messages, both load forms, hostile string
// lengths, expansion at load and the derived data.
#include "foundation/config/config_loader.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/files/dos_path.h"
#include "platform/process/run_time_error.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::LockHolder;
using test::ScopedEnv;
using test::TempDir;

// A SETUP.MGR image built from the published layout, by raw offset.
struct SetupImage {
  // The exact record size, all zero: strings start out empty, and a test fills in just the fields
  // it is about.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(21683, 0);

  SetupImage() {
    // The literal is split after \0 because "\0100" would be read as the octal escape \010
    // followed by "0".
    const char header[] =
        "VKS1\0"
        "100SW";
    // Ten bytes are counted out, as the zero inside the header would end a C string early; the
    // literal's own terminator is left behind.
    std::copy(header, header + 10, bytes.begin());
  }
  // Stores a length byte and then the text, without a terminator. It does not know the field's
  // size, and a shorter text leaves the tail of an earlier one in place, which the length byte
  // hides.
  void Str(size_t offset, std::string_view text) {
    bytes[offset] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(offset) + 1);
  }
};

// These offsets point at length bytes. Neighbouring fields show the sizes: 0x0BD3 - 0x0B96 is 61,
// a length byte and 60 characters for a directory, while semaphore names lie 51 apart, for 50
// characters.
constexpr size_t kInbound = 0x0B96;
constexpr size_t kSemaphore1 = 0x0A28;
constexpr size_t kSemaphore2 = 0x0C8A;
constexpr size_t kCommon = 0x0A65;
constexpr size_t kForceToss = 0x050F;
constexpr size_t kReceived = 0x06A7;
constexpr size_t kZpmgrOnline = 0x06DA;
constexpr size_t kName = 0x2C9D;

class ConfigLoaderTest : public ::testing::Test {
 protected:
  // Writes the file under a lower-case name but returns the upper-case path, so a load through
  // that result also tests the lookup that ignores case.
  std::string Write(const std::vector<uint8_t>& bytes) {
    dir_.WriteBytes("setup.mgr", bytes);
    return file_name_;
  }
  TempDir dir_;
  std::string file_name_ = UpperAscii(dir_.Path("SETUP.MGR"));
};

TEST_F(ConfigLoaderTest, ChecksSignatureThenVersionThenSizeInBothForms) {
  struct Case {
    const char* what;
    // Damages a fresh image, so no case inherits the changes of the one before.
    std::function<void(std::vector<uint8_t>&)> change;
    std::string message;  // empty: loads
  };
  // Names are shown as the host has them: the file was written in lower case.
  const std::string size_text =
      "Unable to read '" + dir_.Path("setup.mgr") + "': Incompatible record size";
  // The digits come from header bytes 5 to 7: setting byte 7 to '1' turns "100SW" into "101SW",
  // shown as 1.01.SW.
  const std::string version_text =
      "Unable to read 'SETUP.MGR': Version 1.01.SW is not compatible with this version";
  // Files with two faults fix the order of the checks. An empty file fails on its signature, not
  // its size; 500 bytes with another version report the version. Seven bytes end before the
  // version is complete, so that case reports the size.
  const Case cases[] = {
      {"exact size", [](auto&) {}, ""},
      {"one byte short", [](auto& b) { b.pop_back(); }, size_text},
      {"longer", [](auto& b) { b.resize(b.size() + 100, 0xEE); }, ""},
      {"fifth signature byte", [](auto& b) { b[4] = '2'; }, "Invalid file structure"},
      {"empty file", [](auto& b) { b.clear(); }, "Invalid file structure"},
      {"other version", [](auto& b) { b[7] = '1'; }, version_text},
      {"short, other version",
       [](auto& b) {
         // Byte 7 lies inside the 500 bytes that are kept, so the version can still be read.
         b[7] = '1';
         b.resize(500);
       },
       version_text},
      {"version cut short", [](auto& b) { b.resize(7); }, size_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupImage image;
    c.change(image.bytes);
    Write(image.bytes);
    ConfigRecord record;
    ConfigLoadResult reload = ReadConfiguration(file_name_, LoadForm::kReload, record);
    // Uses the same record as the reload, so the content checks below see what the startup load
    // left.
    ConfigLoadResult startup = ReadConfiguration(file_name_, LoadForm::kStartup, record);
    EXPECT_EQ(reload.ok, c.message.empty());
    EXPECT_EQ(startup.ok, c.message.empty());
    if (c.message.empty()) {
      // The 100 extra bytes of the longer file are dropped, not kept in the record.
      EXPECT_EQ(record.raw().size(), 21683u);
      EXPECT_EQ(record.Chars(0, 10), std::string("VKS1\0"
                                                 "100SW",
                                                 10));
      continue;
    }
    // A reload marks its message with "! " and gives errorlevel 0, while a failed startup gives
    // the bare text and errorlevel 2.
    EXPECT_EQ(reload.message, "! " + c.message);
    EXPECT_EQ(reload.errorlevel, 0);
    // At startup the structure message names the file.
    std::string at_startup = c.message == "Invalid file structure"
                                 ? "Unable to read 'SETUP.MGR': Invalid file structure"
                                 : c.message;
    EXPECT_EQ(startup.message, at_startup);
    EXPECT_EQ(startup.errorlevel, 2);
  }
}

TEST_F(ConfigLoaderTest, AMissingFileIsNotFoundAndAFailedLoadKeepsTheRecord) {
  ConfigRecord record;
  // A marker in the record, looked at again after three failed loads.
  record.SetU8(100, 42);
  ConfigLoadResult startup = ReadConfiguration(file_name_, LoadForm::kStartup, record);
  // A name that finds nothing is shown as it was written, below the host's directories.
  EXPECT_EQ(startup.message, "Unable to open '" + dir_.Path("SETUP.MGR") + "': File not found");
  ConfigLoadResult reload = ReadConfiguration(dir_.Path("setup.mgr"), LoadForm::kReload, record);
  EXPECT_EQ(reload.message, "! Unable to open '" + dir_.Path("setup.mgr") + "': File not found");
  EXPECT_FALSE(startup.held || reload.held);

  SetupImage image;
  // This file opens and is read, so the failure comes from its content; the marker must survive
  // that path as well as the missing file.
  image.bytes[4] = 'X';
  Write(image.bytes);
  EXPECT_FALSE(ReadConfiguration(file_name_, LoadForm::kReload, record).ok);
  EXPECT_EQ(record.U8(100), 42);
}

TEST_F(ConfigLoaderTest, AFileHeldExclusivelyByAnotherProgramFailsEveryAttempt) {
  Write(SetupImage().bytes);
  ConfigRecord record;
  {
    // The exclusive hold lasts to the end of this block; the loads after it need it gone.
    LockHolder setup_program(file_name_, Access::kReadWrite, Share::kExclusive);
    ASSERT_TRUE(setup_program.opened());
    ConfigLoadResult reload = ReadConfiguration(file_name_, LoadForm::kReload, record);
    EXPECT_EQ(reload.message, "! Unable to open '" + dir_.Path("setup.mgr") + "': File not found");
    EXPECT_EQ(reload.errorlevel, 0);
    ConfigLoadResult startup = ReadConfiguration(file_name_, LoadForm::kStartup, record);
    EXPECT_EQ(startup.message, "Unable to open '" + dir_.Path("setup.mgr") + "': File not found");
    EXPECT_EQ(startup.errorlevel, 2);
    // The file is there: the message's "File not found" has a cause to show with it.
    EXPECT_TRUE(reload.held && startup.held);
  }
  // Readers and programs that lock nothing do not keep the loader out.
  for (auto [access, share] : {std::pair{Access::kRead, Share::kDenyWrite},
                               std::pair{Access::kReadWrite, Share::kDenyNone}}) {
    // Opened anew in each round and released at its end, so the two sharing modes are tested
    // apart.
    LockHolder peer(file_name_, access, share);
    ASSERT_TRUE(peer.opened());
    EXPECT_TRUE(ReadConfiguration(file_name_, LoadForm::kReload, record).ok);
  }
  // The startup form gets in as well once the exclusive holder has gone.
  EXPECT_TRUE(ReadConfiguration(file_name_, LoadForm::kStartup, record).ok);
}

TEST_F(ConfigLoaderTest, ReadingADirectoryIsNotAConfiguration) {
  // The name exists but is a directory, so the load has to report failure instead of taking it for
  // an empty file.
  dir_.MakeDir("setup.mgr");
  ConfigRecord record;
  EXPECT_FALSE(ReadConfiguration(file_name_, LoadForm::kStartup, record).ok);
}

TEST_F(ConfigLoaderTest, LengthBytesLargerThanTheirFieldAreCut) {
  SetupImage image;
  image.Str(kName, std::string(35, 'n'));
  // Overwrites the true length of 35 with 200. A reader that trusted it would run on into the
  // following fields.
  image.bytes[kName] = 200;
  image.Str(kInbound, std::string(60, 'i'));
  image.bytes[kInbound] = 255;
  image.Str(kReceived, std::string(50, 'r'));
  image.bytes[kReceived] = 255;
  image.Str(kSemaphore1, "C:\\SEM\\");
  Configuration config;
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kReload, "C:\\RA\\", config).ok);
  EXPECT_EQ(config.record.Get(cfg::kName), std::string(35, 'n'));
  EXPECT_EQ(config.record.Get(cfg::kInbound), std::string(60, 'i'));
  EXPECT_EQ(config.record.U8(kInbound), 60);  // stored back with the field's length
  EXPECT_EQ(config.record.Get(cfg::kReceived), std::string(50, 'r'));
  // The directory's 7 characters and the name's 50 make 57, more than the 50 of a name field; the
  // table entry is not cut.
  EXPECT_EQ(config.primary_semaphores[9], "C:\\SEM\\" + std::string(50, 'r'));
}

TEST_F(ConfigLoaderTest, ExpandsExactlyTheFieldsNamedForLoadKeepingTheirCase) {
  dir_.MakeDir("zp");
  ScopedEnv zp("ZP", dir_.Path("zp"));
  // An empty variable expands to nothing, which turns "toss$[PADNODE].now" into "toss.now".
  ScopedEnv padnode("PADNODE", "");
  // The expected prefix is the directory in the case it was created with, since loading must not
  // alter it.
  std::string zp_up = dir_.Path("zp");
  SetupImage image;
  // With or without a separator after $[ZP], one backslash results: this gives zp\in\, the next
  // line's "$[ZP]alt\" gives zp\alt\, and "-x $[ZP]" ends in one.
  image.Str(kInbound, "$[ZP]\\in\\");
  image.Str(0x0BD3, "$[ZP]alt\\");              // AltInbound
  image.Str(kZpmgrOnline, "rabusy.$NODE$");     // survives the load
  image.Str(kForceToss, "toss$[PADNODE].now");  // a variable of that name
  image.Str(0x0E5E, "$[ZP]\\zpmgr.log");        // Log file
  // Inside a program entry the file name starts 36 bytes in and the switches 87 bytes in, 51
  // further on.
  image.Str(0x314C + 36, "$[ZP]\\ze.exe");      // Mail reader: expanded when run
  image.Str(0x35D0 + 36, "$[ZP]\\toss.bat");    // Toss mail program
  image.Str(0x35D0 + 87, "-x $[ZP]");           // Toss mail switches
  image.Str(0x0FC3 + 36, "$[ZP]\\f1.exe");      // F1
  image.Str(kName, "My little system");
  Configuration config;
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kStartup, "", config).ok);
  const ConfigRecord& r = config.record;
  EXPECT_EQ(r.Get(cfg::kInbound), zp_up + "\\in\\");
  EXPECT_EQ(r.Get(cfg::kAltInbound), zp_up + "\\alt\\");
  EXPECT_EQ(r.Get(cfg::kZpmgrOnline), "rabusy.$NODE$");
  EXPECT_EQ(r.Get(cfg::kForceToss), "toss.now");
  EXPECT_EQ(r.Get(cfg::kLogFile), zp_up + "\\zpmgr.log");
  // The mail reader and F1 keep their macros, unlike the toss program, whose file name and
  // switches are both expanded during the load.
  EXPECT_EQ(r.Get(cfg::kMailReader).Get(program_field::kProgramFile), "$[ZP]\\ze.exe");
  EXPECT_EQ(r.Get(cfg::kTossMailProgram).Get(program_field::kProgramFile), zp_up + "\\toss.bat");
  EXPECT_EQ(r.Get(cfg::kTossMailProgram).Get(program_field::kSwitches), "-x " + zp_up + "\\");
  EXPECT_EQ(r.Get(cfg::FunctionKey(0)).Get(program_field::kProgramFile), "$[ZP]\\f1.exe");
  EXPECT_EQ(r.Get(cfg::kName), "My little system");
}

TEST_F(ConfigLoaderTest, DerivesTheSemaphoreTablesAndTheNodeInformationDirectory) {
  SetupImage image;
  image.Str(kSemaphore1, "c:\\s1\\");
  image.Str(kSemaphore2, "C:\\S2\\");
  image.Str(kForceToss, "C:\\SEM\\TOSS.NOW");
  // The next name field, 50 characters and a length byte further on; it ends up in slot 2 of the
  // tables.
  image.Str(kForceToss + 51, "toss.now");  // Force .TIC
  image.Str(kReceived, "RECEIVED.*");
  Configuration config;
  // Planted to prove that loading rebuilds the table instead of filling in just the names it
  // finds.
  config.primary_semaphores[20] = "stale";
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kReload, "C:\\RA", config).ok);
  // A name with its own directory is used as it stands and gets no secondary; the bare name in
  // slot 2 is joined to both semaphore directories.
  EXPECT_EQ(config.primary_semaphores[1], "C:\\SEM\\TOSS.NOW");
  EXPECT_EQ(config.secondary_semaphores[1], "");
  EXPECT_EQ(config.primary_semaphores[2], "c:\\s1\\toss.now");
  EXPECT_EQ(config.secondary_semaphores[2], "C:\\S2\\toss.now");
  EXPECT_EQ(config.primary_semaphores[9], "c:\\s1\\RECEIVED.*");
  EXPECT_EQ(config.secondary_semaphores[9], "C:\\S2\\RECEIVED.*");
  for (int k = 13; k <= 22; ++k) EXPECT_EQ(config.primary_semaphores[k], "") << k;
  // The directory was passed without its final backslash, and the load adds it.
  EXPECT_EQ(config.node_info_directory, "C:\\RA\\");

  // Without a secondary directory there is no secondary name; Common wins over the BBS.
  image.Str(kSemaphore2, "");
  image.Str(kCommon, "d:\\nodes\\");
  // Loads into the same config, so the secondary name from the first load has to be cleared.
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kReload, "C:\\RA\\", config).ok);
  EXPECT_EQ(config.primary_semaphores[2], "c:\\s1\\toss.now");
  EXPECT_EQ(config.secondary_semaphores[2], "");
  EXPECT_EQ(config.node_info_directory, "d:\\nodes\\");
}

// Under a long home directory the expanded names outgrow their fields: in memory they
// stay whole (the tosser's switches, a semaphore in the mailer's directory, the log),
// on disk the field keeps what fits.
TEST_F(ConfigLoaderTest, ExpandedValuesKeepTheirFullLengthInMemoryOnly) {
  dir_.MakeDir("a-rather-long-home-directory/of-a-sysop/who-likes-names");
  std::string home = dir_.Path("a-rather-long-home-directory/of-a-sysop/who-likes-names");
  ScopedEnv zp("ZP", home);
  SetupImage image;
  image.Str(kSemaphore1, "$[ZP]\\sem\\");
  image.Str(kReceived, "binkd.flag");
  image.Str(0x0E5E, "$[ZP]\\log\\ZPMgr.log");
  image.Str(0x35D0 + 36, "/usr/bin/crashmail");
  image.Str(0x35D0 + 87, "TOSS SETTINGS $[ZP]\\cm\\crashmail.prefs");
  Configuration config;
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kStartup, "", config).ok);
  const ConfigRecord& r = config.record;
  // Guards the test itself: a home of 60 characters or fewer might fit the directory field and
  // prove nothing.
  ASSERT_GT(home.size(), 60u);
  EXPECT_EQ(r.Get(cfg::kSemaphore1), home + "\\sem\\");
  EXPECT_EQ(config.primary_semaphores[9], home + "\\sem\\binkd.flag");
  EXPECT_EQ(r.Get(cfg::kLogFile), home + "\\log\\ZPMgr.log");
  ExternalProgram toss = r.Get(cfg::kTossMailProgram);
  EXPECT_EQ(toss.Get(program_field::kProgramFile), "/usr/bin/crashmail");
  EXPECT_EQ(toss.Get(program_field::kSwitches), "TOSS SETTINGS " + home + "\\cm\\crashmail.prefs");

  // The stored bytes hold what fits; a plain Set replaces the whole value.
  EXPECT_EQ(r.Str(0x0E5E, 50), (home + "\\log\\ZPMgr.log").substr(0, 50));
  // A record rebuilt from the raw bytes alone has lost the long value and gives the first 50
  // characters, as a file written and read again would.
  EXPECT_EQ(ConfigRecord(ByteRecord(kConfigSize, r.raw())).Get(cfg::kLogFile),
            (home + "\\log\\ZPMgr.log").substr(0, 50));
  ConfigRecord copy = r;
  // The copy brought the long log name along; if Set left that behind, Get would go on returning
  // it.
  copy.Set(cfg::kLogFile, "short.log");
  EXPECT_EQ(copy.Get(cfg::kLogFile), "short.log");
  copy.Set(cfg::kScanMail, toss);  // a program record carries its whole values along
  EXPECT_EQ(copy.Get(cfg::kScanMail).Get(program_field::kSwitches),
            toss.Get(program_field::kSwitches));
  // Setting the log and the scan program must not disturb the long values of another field.
  EXPECT_EQ(copy.Get(cfg::kTossMailProgram).Get(program_field::kSwitches),
            toss.Get(program_field::kSwitches));
}

TEST(NodeLinesShown, CapsVisibleNodesAndHonoursDisplayInfo) {
  struct Case {
    uint8_t visible, display, lines;
  };
  // Node lines are capped at 15: 20 gives 15, 15 stays, 4 stays, and a display flag of 0 gives
  // none whatever the node count.
  for (Case c : {Case{20, 1, 15}, Case{15, 1, 15}, Case{4, 1, 4}, Case{4, 0, 0}}) {
    ConfigRecord record;
    record.Set(cfg::kVisibleNodes, c.visible);
    record.Set(cfg::kDisplayInfo, c.display);
    // Printed as int because a uint8_t would go to the stream as a character.
    EXPECT_EQ(NodeLinesShown(record), c.lines) << int(c.visible) << "/" << int(c.display);
  }
}

}  // namespace
}  // namespace zpm
