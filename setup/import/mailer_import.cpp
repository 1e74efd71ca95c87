/*
 * Copies settings from the mailer's BL.SYS record into the setup configuration. ImportFromMailer
 * does nothing without a mailer directory; otherwise ImportMailerSettings reads the record, shows
 * a progress window for a moment and calls ApplyMailerSettings, which runs one importer for each
 * group of settings. The importers change only the ConfigRecord passed in; none of them writes a
 * file.
 */
#include "setup/import/mailer_import.h"

#include "foundation/records/bl_sys.h"
#include "foundation/text/text_trim.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/windows.h"
#include "setup/session/entry_points.h"

namespace zpm {
namespace {

namespace bl = bl_sys_field;

constexpr Rect kProgressWindow{22, 8, 58, 12};
constexpr uint8_t kProgressAttribute = 0x70;
constexpr int kProgressPauseMs = 500;

void ImportPaths(const ByteRecord& bl_sys, ConfigRecord& config) {
  auto directory = [&](size_t offset) { return BlSysText(bl_sys, offset, bl::kDirectorySize); };
  // The one swap directory fills two settings, Swapping and Temporary.
  std::string swap = directory(bl::kSwapDirectory);
  config.Set(cfg::kSwapping, swap);
  config.Set(cfg::kTemporary, swap);
  config.Set(cfg::kSemaphore1, directory(bl::kSemaphoreDirectory));
  config.Set(cfg::kNetmail, directory(bl::kNetmailDirectory));
  config.Set(cfg::kNodelist, directory(bl::kNodelistDirectory));
  config.Set(cfg::kSecInbound, directory(bl::kSecureInbound));
  config.Set(cfg::kInbound, directory(bl::kInbound));
  config.Set(cfg::kPackets, directory(bl::kPacketDirectory));
}

void ImportFunctionKeys(const ByteRecord& bl_sys, ConfigRecord& config) {
  for (size_t key = 0; key < bl::kFunctionKeyCount; ++key) {
    size_t stride = bl::kFunctionKeyStride * key;
    ProgramSlot slot = cfg::FunctionKey(static_cast<int>(key));
    // The slot's present program is the starting point, so fields not set below keep their values.
    // Title, file and switches are replaced even by empty text, so a key without a command in
    // BL.SYS clears them here.
    ExternalProgram program = config.Get(slot);
    program.Set(
        program_field::kProgramTitle,
        BlSysText(bl_sys, bl::kFunctionKeyDescription + stride, bl::kFunctionKeyDescriptionSize));
    SplitCommand command = SplitMailerCommand(
        BlSysText(bl_sys, bl::kFunctionKeyCommand + stride, bl::kFunctionKeyCommandSize));
    program.Set(program_field::kProgramFile, command.program_file);
    program.Set(program_field::kSwitches, command.switches);
    program.Set(program_field::kSwap, 0);
    program.Set(program_field::kNewTask, false);
    program.Set(program_field::kDisableRescan, false);
    config.Set(slot, program);
  }
}

// Options are only switched on: a sysop's own choice in SETUP.MGR is never
// undone.
void ImportOptions(const ByteRecord& bl_sys, ConfigRecord& config) {
  // The country code and the colours replace what config held; only the two display options below
  // depend on a bit being set.
  config.Set(cfg::kYourCountryCode, bl_sys.U16(bl::kCountryCode));
  uint32_t bits = bl_sys.U32(bl::kOptionBits);
  if (bits & (1u << bl::kScreenBlankingBit)) config.Set(cfg::kScreenBlanking, true);
  if (bits & (1u << bl::kTime24HoursBit)) config.Set(cfg::kTimeFormat24Hrs, true);
  const std::array<int, kBlSysColourCount>& slots = BlSysColourSlots();
  for (size_t i = 0; i < slots.size(); ++i) {
    // The position i selects the byte in BL.SYS, slots[i] the colour it sets in config, so the
    // order of BlSysColourSlots is the mapping between the two.
    config.Set(cfg::Colour(slots[i]), bl_sys.U8(bl::kColours + i));
  }
}

// Takes the text before the first zero byte and cuts trailing blanks: "SYSOP", two blanks and a
// zero byte give "SYSOP". Bytes after the zero are ignored.
std::string UserName(const ByteRecord& bl_sys, size_t offset) {
  std::string raw = bl_sys.Chars(offset, bl::kUserNameSize);
  size_t end = raw.find('\0');
  if (end == std::string::npos) return {};  // a name must end in a zero byte
  return TrimRightOf(raw.substr(0, end), " ");
}

void ImportUsers(const ByteRecord& bl_sys, ConfigRecord& config) {
  for (size_t k = 0; k < bl::kUserCount; ++k) {
    size_t stride = bl::kUserStride * k;
    // A copy of the user's record is changed and written back with SetUser; without that last call
    // the changes would be lost.
    FieldRecord user = config.User(static_cast<int>(k));
    user.Set(user_field::kName, UserName(bl_sys, bl::kUserName + stride));
    uint32_t check = bl_sys.U32(bl::kUserPassword + stride);
    // All ones is stored as 0. Other values keep their bits, so those from 0x80000000 up become
    // negative: 0xFFFFFFFE gives -2.
    user.Set(user_field::kPassword, static_cast<int32_t>(check == 0xFFFFFFFFu ? 0 : check));
    // Only bit 0 counts: flags of 5 give level 1, flags of 4 give level 0.
    user.Set(user_field::kAccessLevel, (bl_sys.U32(bl::kUserFlags + stride) & 1) ? 1 : 0);
    config.SetUser(static_cast<int>(k), user);
  }
}

void ImportSite(const ByteRecord& bl_sys, ConfigRecord& config) {
  config.Set(cfg::kName, BlSysText(bl_sys, bl::kSystemName, bl::kSystemNameSize));
  config.Set(cfg::kLocation, BlSysText(bl_sys, bl::kLocation, bl::kLocationSize));
  config.Set(cfg::kPhone1, BlSysText(bl_sys, bl::kPhone, bl::kPhoneSize));
  config.Set(cfg::kFlags, BlSysText(bl_sys, bl::kNodelistFlags, bl::kNodelistFlagsSize));
  // Read from config, not from BL.SYS, so ImportUsers must already have stored user 0.
  config.Set(cfg::kSysOp, config.User(0).Get(user_field::kName));
  config.Set(cfg::kMaxBps, 0);
}

}  // namespace

// Text without a blank is the program as it stands. Otherwise a leading "/C " is dropped and the
// first remaining blank parts the two: "/C edit a.txt" gives "edit" and "a.txt", while "/C edit"
// gives "edit" and no switches.
SplitCommand SplitMailerCommand(const std::string& command_line) {
  SplitCommand split;
  std::string text = command_line;
  if (text.find(' ') == std::string::npos) {
    split.program_file = text;
    return split;
  }
  if (text.starts_with("/C ")) text.erase(0, 3);
  // Leading blanks must go first, or the search below would stop at position 0 and yield an empty
  // program file.
  text = TrimLeft(text);
  size_t blank = text.find(' ');
  if (blank == std::string::npos) {
    split.program_file = text;
  } else {
    split.program_file = text.substr(0, blank);
    // Just the one separating blank is dropped; further blanks stay at the front of the switches.
    split.switches = text.substr(blank + 1);
  }
  return split;
}

// ImportSite must come after ImportUsers, since it takes the sysop's name from user 0.
void ApplyMailerSettings(const ByteRecord& bl_sys, ConfigRecord& config) {
  ImportPaths(bl_sys, config);
  ImportFunctionKeys(bl_sys, config);
  ImportOptions(bl_sys, config);
  ImportUsers(bl_sys, config);
  ImportSite(bl_sys, config);
}

int ImportMailerSettings(Screen& screen, const std::string& mailer_directory,
                         ConfigRecord& config) {
  int open_error = 0;
  std::optional<ByteRecord> bl_sys = ReadBlSysRecord(mailer_directory, &open_error);
  // Leaves before a window is opened or config is touched.
  if (!bl_sys) return open_error;
  OpenWindow(screen, kProgressWindow, kProgressAttribute);
  WriteAt(screen, 24, 10, kProgressAttribute, "Importing settings from ZenoPost");
  HelpLine(screen, "");
  // Sends the window to the terminal before the pause; up to here it has only been written into
  // the buffer.
  screen.renderer().Present(screen.buffer());
  screen.clock().Sleep(kProgressPauseMs);
  ApplyMailerSettings(*bl_sys, config);
  CloseWindow(screen);
  HideCursor(screen);
  return 0;
}

void ImportFromMailer(SetupSession& session) {
  if (session.mailer.empty()) return;
  ImportMailerSettings(session.screen, session.mailer, session.config);
}

}  // namespace zpm
