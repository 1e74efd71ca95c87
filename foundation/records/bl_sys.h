// The mailer's configuration file BL.SYS: the few fields the task manager reads, and
// a new file holding just those fields for installations without the DOS mailer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/fido_address.h"

namespace zpm {

constexpr size_t kBlSysSize = 14699;
constexpr size_t kAkaCount = 11;
constexpr size_t kBlSysColourCount = 11;
constexpr size_t kBlSysDirectoryLength = 71;  // characters of the system directory

struct BlSys {
  std::string system_directory;  // upper case, ends in "\"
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

// A new BL.SYS of kBlSysSize bytes: signature, revision, colours, the system
// directory (written as given; cut to kBlSysDirectoryLength) and the AKAs; every other
// byte zero.
std::vector<uint8_t> NewBlSysBytes(const BlSys& bl_sys);

// Replaces file_name atomically with NewBlSysBytes(bl_sys).
bool WriteBlSys(const std::string& file_name, const BlSys& bl_sys, int* error = nullptr);

// The configuration colour slots that BL.SYS's colours go to, in file order.
const std::array<int, kBlSysColourCount>& BlSysColourSlots();

}  // namespace zpm
