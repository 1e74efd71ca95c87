// The mailer's configuration file BL.SYS: the few fields the task manager reads, and
// a new file holding just those fields for installations without the DOS mailer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/fido_address.h"
#include "platform/base/bytes.h"

namespace zpm {

constexpr size_t kBlSysSize = 14699;
constexpr size_t kAkaCount = 11;
constexpr size_t kBlSysColourCount = 11;
constexpr size_t kBlSysDirectoryLength = 71;  // characters of the system directory

struct BlSys {
  std::string system_directory;               // upper case, ends in "\"
  std::array<FidoAddress, kAkaCount> akas{};  // entry 0 is the main AKA
  std::array<uint8_t, kBlSysColourCount> colours{};
};

struct BlSysResult {
  bool ok = false;
  std::string message;  // the failure text, as shown to the user
  BlSys bl_sys;
};

// Reads BL.SYS from the mailer directory (which ends in "\") and checks it in the
// mailer's order: open, signature, revision, size, main AKA.
BlSysResult ReadBlSys(const std::string& mailer_directory);

// The fields the setup program imports, as offsets from the start of the file and
// sizes; texts are fixed-size byte arrays.
namespace bl_sys_field {
inline constexpr size_t kFunctionKeyCount = 24;
inline constexpr size_t kFunctionKeyStride = 88;
inline constexpr size_t kFunctionKeyCommand = 0x0558;  // 61 bytes, + stride * key
inline constexpr size_t kFunctionKeyCommandSize = 61;
inline constexpr size_t kFunctionKeyDescription = 0x0595;  // 26 bytes, + stride * key
inline constexpr size_t kFunctionKeyDescriptionSize = 26;
inline constexpr size_t kColours = 0x0D98;
inline constexpr size_t kDirectorySize = 71;
inline constexpr size_t kNetmailDirectory = 0x2505;
inline constexpr size_t kSwapDirectory = 0x254C;
inline constexpr size_t kSemaphoreDirectory = 0x2593;
inline constexpr size_t kSecureInbound = 0x25DA;
inline constexpr size_t kInbound = 0x2621;
inline constexpr size_t kPacketDirectory = 0x2668;
inline constexpr size_t kNodelistDirectory = 0x26AF;
inline constexpr size_t kCountryCode = 0x26F6;  // word
inline constexpr size_t kOptionBits = 0x2750;   // 32 bits
inline constexpr int kScreenBlankingBit = 2;
inline constexpr int kTime24HoursBit = 4;
inline constexpr size_t kUserCount = 10;
inline constexpr size_t kUserStride = 45;
inline constexpr size_t kUserName = 0x2755;  // 37 bytes, ended by a zero byte
inline constexpr size_t kUserNameSize = 37;
inline constexpr size_t kUserPassword = 0x277A;  // check value, FFFFFFFFh = none
inline constexpr size_t kUserFlags = 0x277E;     // bit 0 Supervisor
inline constexpr size_t kSystemName = 0x2C17;
inline constexpr size_t kSystemNameSize = 50;
inline constexpr size_t kLocation = 0x2C49;
inline constexpr size_t kLocationSize = 40;
inline constexpr size_t kPhone = 0x2C71;
inline constexpr size_t kPhoneSize = 24;
inline constexpr size_t kNodelistFlags = 0x2C8F;
inline constexpr size_t kNodelistFlagsSize = 20;
}  // namespace bl_sys_field

// The whole BL.SYS as raw bytes, when it opens, holds kBlSysSize bytes and has the
// mailer's signature and revision; *open_error is the DOS error of the open (0 when
// it opened).
std::optional<ByteRecord> ReadBlSysRecord(const std::string& mailer_directory,
                                          int* open_error = nullptr);

// A fixed-size text of BL.SYS without its trailing zero, blank and FFh bytes.
std::string BlSysText(const ByteRecord& record, size_t offset, size_t size);

// A new BL.SYS of kBlSysSize bytes: signature, revision, colours, the system
// directory (written as given; cut to kBlSysDirectoryLength) and the AKAs; every other
// byte zero.
std::vector<uint8_t> NewBlSysBytes(const BlSys& bl_sys);

// Replaces file_name atomically with NewBlSysBytes(bl_sys).
bool WriteBlSys(const std::string& file_name, const BlSys& bl_sys, int* error = nullptr);

// The configuration colour slots that BL.SYS's colours go to, in file order.
const std::array<int, kBlSysColourCount>& BlSysColourSlots();

}  // namespace zpm
