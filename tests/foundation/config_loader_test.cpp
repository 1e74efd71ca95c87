// Loading SETUP.MGR: validation order and messages, both load forms, hostile string
// lengths, expansion at load and the derived data.
#include "foundation/config_loader.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/dos_path.h"
#include "platform/run_time_error.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::LockHolder;
using test::ScopedEnv;
using test::TempDir;

// A SETUP.MGR image built from the published layout, by raw offset.
struct SetupImage {
  // A full-size record of zeros, in which string fields read as empty until a test sets them.
  std::vector<uint8_t> bytes = std::vector<uint8_t>(21683, 0);

  SetupImage() {
    // Two literals, because a digit straight after \0 would be taken into the octal escape.
    const char header[] = "VKS1\0" "100SW";
    // Copies five signature bytes, the last of them zero, and five version bytes.
    std::copy(header, header + 10, bytes.begin());
  }
  // Writes the text behind its length byte and checks no limit: the caller has to keep within the
  // field, or the next field is overwritten.
  void Str(size_t offset, std::string_view text) {
    bytes[offset] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + static_cast<long>(offset) + 1);
  }
};

// Offsets of length bytes, the text starting one byte later. kForceToss is slot 1 of the semaphore
// names and kReceived is 408 bytes on, eight steps of 51, hence slot 9 in the tests below.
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
  // The file gets a lower-case name and the caller an upper-case one, so loading depends on a
  // lookup that ignores case.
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
    std::function<void(std::vector<uint8_t>&)> change;
    std::string message;  // empty: loads
  };
  // The path appears in upper case although the file on disk was written in lower case.
  const std::string size_text = "Unable to read '" + file_name_ + "': Incompatible record size";
  // "100SW" with its third character changed to '1' is printed as 1.01.SW.
  const std::string version_text =
      "Unable to read 'SETUP.MGR': Version 1.01.SW is not compatible with this version";
  // The order shows where two checks would fail: the empty file reports its structure, and the
  // short file with another version reports the version. When just 7 bytes are left the version is
  // incomplete, and the size is reported.
  const Case cases[] = {
      {"exact size", [](auto&) {}, ""},
      {"one byte short", [](auto& b) { b.pop_back(); }, size_text},
      {"longer", [](auto& b) { b.resize(b.size() + 100, 0xEE); }, ""},
      {"fifth signature byte", [](auto& b) { b[4] = '2'; }, "Invalid file structure"},
      {"empty file", [](auto& b) { b.clear(); }, "Invalid file structure"},
      {"other version", [](auto& b) { b[7] = '1'; }, version_text},
      {"short, other version", [](auto& b) { b[7] = '1'; b.resize(500); }, version_text},
      {"version cut short", [](auto& b) { b.resize(7); }, size_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetupImage image;
    c.change(image.bytes);
    Write(image.bytes);
    ConfigRecord record;
    // Reload and startup read the same file, so the cases compare nothing but the wording and the
    // errorlevel.
    ConfigLoadResult reload = ReadConfiguration(file_name_, LoadForm::kReload, record);
    ConfigLoadResult startup = ReadConfiguration(file_name_, LoadForm::kStartup, record);
    EXPECT_EQ(reload.ok, c.message.empty());
    EXPECT_EQ(startup.ok, c.message.empty());
    if (c.message.empty()) {
      // Holds for the longer file too: what lies beyond the record size is ignored.
      EXPECT_EQ(record.raw().size(), 21683u);
      // The length is given because the text contains a zero byte.
      EXPECT_EQ(record.Chars(0, 10), std::string("VKS1\0" "100SW", 10));
      continue;
    }
    // The two forms differ here: "! " and errorlevel 0 for a reload, which lets the program carry
    // on, against no prefix and 2 at startup.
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
  // Any value other than the default would do; it shows later whether a failed load touched the
  // record.
  record.SetU8(100, 42);
  ConfigLoadResult startup = ReadConfiguration(file_name_, LoadForm::kStartup, record);
  EXPECT_EQ(startup.message, "Unable to open '" + file_name_ + "': File not found");
  // Asked for in lower case, yet the message shows the name in upper case.
  ConfigLoadResult reload = ReadConfiguration(dir_.Path("setup.mgr"), LoadForm::kReload, record);
  EXPECT_EQ(reload.message, "! Unable to open '" + file_name_ + "': File not found");

  SetupImage image;
  // Spoils the signature, so this load fails after opening the file, where the earlier two failed
  // before it.
  image.bytes[4] = 'X';
  Write(image.bytes);
  EXPECT_FALSE(ReadConfiguration(file_name_, LoadForm::kReload, record).ok);
  EXPECT_EQ(record.U8(100), 42);
}

TEST_F(ConfigLoaderTest, AFileHeldExclusivelyByAnotherProgramFailsEveryAttempt) {
  Write(SetupImage().bytes);
  ConfigRecord record;
  {
    // Denies all sharing until the block ends, as a program that is rewriting the file might.
    LockHolder setup_program(file_name_, Access::kReadWrite, Share::kExclusive);
    ASSERT_TRUE(setup_program.opened());
    ConfigLoadResult reload = ReadConfiguration(file_name_, LoadForm::kReload, record);
    // A file that is held gets the same text as one that is missing.
    EXPECT_EQ(reload.message, "! Unable to open '" + file_name_ + "': File not found");
    EXPECT_EQ(reload.errorlevel, 0);
    ConfigLoadResult startup = ReadConfiguration(file_name_, LoadForm::kStartup, record);
    EXPECT_EQ(startup.message, "Unable to open '" + file_name_ + "': File not found");
    EXPECT_EQ(startup.errorlevel, 2);
  }
  // Readers and programs that lock nothing do not keep the loader out.
  for (auto [access, share] : {std::pair{Access::kRead, Share::kDenyWrite},
                               std::pair{Access::kReadWrite, Share::kDenyNone}}) {
    // These sharing modes leave room for another reader, so the load succeeds while the peer has
    // the file open.
    LockHolder peer(file_name_, access, share);
    ASSERT_TRUE(peer.opened());
    EXPECT_TRUE(ReadConfiguration(file_name_, LoadForm::kReload, record).ok);
  }
  EXPECT_TRUE(ReadConfiguration(file_name_, LoadForm::kStartup, record).ok);
}

TEST_F(ConfigLoaderTest, ReadingADirectoryIsNotAConfiguration) {
  // Puts a directory where the file should be; its name resolves, but there is no record to read.
  dir_.MakeDir("setup.mgr");
  ConfigRecord record;
  EXPECT_FALSE(ReadConfiguration(file_name_, LoadForm::kStartup, record).ok);
}

TEST_F(ConfigLoaderTest, LengthBytesLargerThanTheirFieldAreCut) {
  SetupImage image;
  image.Str(kName, std::string(35, 'n'));
  // Set after Str, which had stored the real length of 35; the field must still yield 35
  // characters, not 200.
  image.bytes[kName] = 200;
  image.Str(kInbound, std::string(60, 'i'));
  image.bytes[kInbound] = 255;
  image.Str(kReceived, std::string(50, 'r'));
  image.bytes[kReceived] = 255;
  image.Str(kSemaphore1, "C:\\SEM\\");
  Configuration config;
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kReload, "C:\\RA\\", config).ok);
  EXPECT_EQ(config.record.Get(cfg::kName), std::string(35, 'n'));
  // Inbound comes back in upper case while the system name above keeps its case: only some fields
  // are converted on loading.
  EXPECT_EQ(config.record.Get(cfg::kInbound), std::string(60, 'I'));
  EXPECT_EQ(config.record.U8(kInbound), 60);  // stored back with the field's length
  EXPECT_EQ(config.record.Get(cfg::kReceived), std::string(50, 'R'));
  // The joined name is cut to 50 characters: 7 for "C:\SEM\" leave room for 43 of the 50 in the
  // file name.
  EXPECT_EQ(config.primary_semaphores[9], "C:\\SEM\\" + std::string(43, 'R'));
}

TEST_F(ConfigLoaderTest, ExpandsAndUpperCasesExactlyTheFieldsNamedForLoad) {
  dir_.MakeDir("zp");
  ScopedEnv zp("ZP", dir_.Path("zp"));
  // Set but empty, so the macro vanishes and the two halves of the name close up.
  ScopedEnv padnode("PADNODE", "");
  // Loading upper-cases the expanded result, not just the text around the macro, so the expected
  // directory is upper-cased too.
  std::string zp_up = UpperAscii(dir_.Path("zp"));
  SetupImage image;
  // $[ZP] brings its own closing backslash and takes in one that follows, so this form and
  // "$[ZP]alt\" below both give a single separator.
  image.Str(kInbound, "$[ZP]\\in\\");
  image.Str(0x0BD3, "$[ZP]alt\\");               // AltInbound
  image.Str(kZpmgrOnline, "rabusy.$NODE$");      // survives the load
  image.Str(kForceToss, "toss$[PADNODE].now");   // a variable of that name
  image.Str(0x0E5E, "$[ZP]\\zpmgr.log");         // Log file
  // Adding 36 skips to the program file name within the entry; 87 reaches the switches.
  image.Str(0x314C + 36, "$[ZP]\\ze.exe");       // Mail reader: expanded when run
  image.Str(0x35D0 + 36, "$[ZP]\\toss.bat");     // Toss mail program
  image.Str(0x35D0 + 87, "-x $[ZP]");            // Toss mail switches
  image.Str(0x0FC3 + 36, "$[ZP]\\f1.exe");       // F1
  image.Str(kName, "My little system");
  Configuration config;
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kStartup, "", config).ok);
  const ConfigRecord& r = config.record;
  EXPECT_EQ(r.Get(cfg::kInbound), zp_up + "\\IN\\");
  EXPECT_EQ(r.Get(cfg::kAltInbound), zp_up + "\\ALT\\");
  // $NODE$ stays in the text after loading, though the letters around it are upper-cased.
  EXPECT_EQ(r.Get(cfg::kZpmgrOnline), "RABUSY.$NODE$");
  EXPECT_EQ(r.Get(cfg::kForceToss), "TOSS.NOW");
  EXPECT_EQ(r.Get(cfg::kLogFile), zp_up + "\\ZPMGR.LOG");
  // Macro and lower case both remain: the load leaves this entry alone, as it does the F1 entry
  // below.
  EXPECT_EQ(r.Get(cfg::kMailReader).Get(program_field::kProgramFile), "$[ZP]\\ze.exe");
  EXPECT_EQ(r.Get(cfg::kTossMailProgram).Get(program_field::kProgramFile),
            zp_up + "\\TOSS.BAT");
  // The whole switch text is upper-cased, the option letter included.
  EXPECT_EQ(r.Get(cfg::kTossMailProgram).Get(program_field::kSwitches), "-X " + zp_up + "\\");
  EXPECT_EQ(r.Get(cfg::FunctionKey(0)).Get(program_field::kProgramFile), "$[ZP]\\f1.exe");
  EXPECT_EQ(r.Get(cfg::kName), "My little system");
}

TEST_F(ConfigLoaderTest, DerivesTheSemaphoreTablesAndTheNodeInformationDirectory) {
  SetupImage image;
  image.Str(kSemaphore1, "c:\\s1\\");
  image.Str(kSemaphore2, "C:\\S2\\");
  image.Str(kForceToss, "C:\\SEM\\TOSS.NOW");
  // One field of 51 bytes after Force toss, and so slot 2.
  image.Str(kForceToss + 51, "toss.now");  // Force .TIC
  image.Str(kReceived, "RECEIVED.*");
  Configuration config;
  // No name belongs in this slot, so a leftover shows that the table was not cleared.
  config.primary_semaphores[20] = "stale";
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kReload, "C:\\RA", config).ok);
  // The name already has a directory, so Semaphore 1 is not put in front and there is no secondary
  // for it.
  EXPECT_EQ(config.primary_semaphores[1], "C:\\SEM\\TOSS.NOW");
  EXPECT_EQ(config.secondary_semaphores[1], "");
  // Both directory and name were given in lower case; the joined result is in upper case.
  EXPECT_EQ(config.primary_semaphores[2], "C:\\S1\\TOSS.NOW");
  EXPECT_EQ(config.secondary_semaphores[2], "C:\\S2\\TOSS.NOW");
  EXPECT_EQ(config.primary_semaphores[9], "C:\\S1\\RECEIVED.*");
  EXPECT_EQ(config.secondary_semaphores[9], "C:\\S2\\RECEIVED.*");
  for (int k = 13; k <= 22; ++k) EXPECT_EQ(config.primary_semaphores[k], "") << k;
  // Taken from the directory argument, with a closing backslash added, since the image sets no
  // Common directory.
  EXPECT_EQ(config.node_info_directory, "C:\\RA\\");

  // Without a secondary directory there is no secondary name; Common wins over the BBS.
  image.Str(kSemaphore2, "");
  image.Str(kCommon, "d:\\nodes\\");
  // Reusing config shows that slot 2 loses its secondary name when the directory is empty.
  ASSERT_TRUE(LoadConfiguration(Write(image.bytes), LoadForm::kReload, "C:\\RA\\", config).ok);
  EXPECT_EQ(config.primary_semaphores[2], "C:\\S1\\TOSS.NOW");
  EXPECT_EQ(config.secondary_semaphores[2], "");
  EXPECT_EQ(config.node_info_directory, "D:\\NODES\\");
}

TEST(NodeLinesShown, CapsVisibleNodesAndHonoursDisplayInfo) {
  struct Case {
    uint8_t visible, display, lines;
  };
  // Twenty visible nodes are cut to 15, values up to 15 pass unchanged, and display 0 turns the
  // lines off.
  for (Case c : {Case{20, 1, 15}, Case{15, 1, 15}, Case{4, 1, 4}, Case{4, 0, 0}}) {
    ConfigRecord record;
    record.Set(cfg::kVisibleNodes, c.visible);
    record.Set(cfg::kDisplayInfo, c.display);
    // The casts make a failure print numbers instead of characters.
    EXPECT_EQ(NodeLinesShown(record), c.lines) << int(c.visible) << "/" << int(c.display);
  }
}

}  // namespace
}  // namespace zpm
