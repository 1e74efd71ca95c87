/*
 * Opens the configuration file for exclusive use, reads one fixed-size record from it and reports
 * the outcome. The caller's record is replaced only after a complete read.
 */
#include "setup/startup/config_file.h"

#include <vector>

#include "platform/dos_path.h"
#include "platform/run_time_error.h"

namespace zpm {
namespace {

constexpr int kReadError = 100;

bool IsMissing(int error) {
  return error == dos_error::kFileNotFound || error == dos_error::kPathNotFound;
}

}  // namespace

ConfigOpenResult OpenConfiguration(std::string_view file_name, ConfigRecord& record,
                                   DosFile& held) {
  int error = 0;
  held = DosFile::Open(file_name, Access::kReadWrite, Share::kExclusive, &error);
  if (!held.is_open()) {
    // A missing file or directory carries no message; other open errors are refused with their
    // text.
    if (IsMissing(error)) return {ConfigOpen::kAbsent, {}};
    return {ConfigOpen::kRefused,
            "Unable to open '" + UpperAscii(file_name) + "': " + DosErrorText(error)};
  }
  std::vector<uint8_t> bytes(kConfigSize);
  int64_t got = held.Read(bytes.data(), bytes.size());
  if (got < 0) throw RunTimeError(kReadError);
  // A short file counts as absent, yet held stays open on it.
  if (static_cast<size_t>(got) < kConfigSize) return {ConfigOpen::kAbsent, {}};
  record = ConfigRecord(ByteRecord(kConfigSize, bytes));
  return {ConfigOpen::kLoaded, {}};
}

}  // namespace zpm
