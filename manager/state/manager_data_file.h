// ZPM_DATA.$$$: what the task manager keeps from one run to the next — the stamp of the
// newest fax announced and the addresses of the systems met in mail sessions.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zpm {

constexpr size_t kRecentAddressCount = 50;
constexpr size_t kRecentAddressLength = 25;
constexpr size_t kManagerDataSize = 4 + kRecentAddressCount * (kRecentAddressLength + 1);

struct ManagerData {
  int32_t fax_stamp = -1;  // DOS packed date and time; -1: never announced
  std::array<std::string, kRecentAddressCount> recent_addresses;
};

// Reads the file; a missing or short file leaves what it does not hold at the defaults.
ManagerData ReadManagerData(const std::string& file_name);
// Writes the file whole; false when it cannot be written.
bool WriteManagerData(const std::string& file_name, const ManagerData& data);

}  // namespace zpm
