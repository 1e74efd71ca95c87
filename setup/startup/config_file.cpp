#include "setup/startup/config_file.h"

#include <optional>
#include <vector>

#include "platform/files/dos_path.h"
#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

constexpr int kReadError = 100;

bool IsMissing(int error) {
  return error == dos_error::kFileNotFound || error == dos_error::kPathNotFound;
}

ConfigOpenResult Refused(std::string_view file_name, int error) {
  std::string message = "Unable to open '" + UpperAscii(file_name) + "': " + DosErrorText(error);
  return {ConfigOpen::kRefused, std::move(message)};
}

// The edit lock; a directory that does not exist holds nothing to protect yet.
std::optional<ConfigOpenResult> TakeEditLock(std::string_view file_name, ConfigEditLock& lock) {
  int error = 0;
  lock = ConfigEditLock::Take(file_name, &error);
  if (lock.held() || error == dos_error::kPathNotFound) return std::nullopt;
  ConfigOpenResult refused = Refused(file_name, error);
  if (error == dos_error::kSharingViolation)
    refused.message += "\n" + std::string(kOtherEditorLine);
  return refused;
}

// The file read whole under a shared lock, tried like every shared open; a file this
// user may not write is refused as before, since its changes could not be saved.
ConfigOpenResult ReadRecord(std::string_view file_name, ConfigRecord& record) {
  int error = 0;
  DosFile file =
      OpenWithRetries(file_name, Access::kRead, Share::kDenyWrite, WhenNotFound::kStop, &error);
  if (!file.is_open()) return IsMissing(error) ? ConfigOpenResult{} : Refused(file_name, error);
  if (!DosFile::Open(file_name, Access::kWrite, Share::kDenyNone, &error).is_open()) {
    return Refused(file_name, error);
  }
  std::vector<uint8_t> bytes(kConfigSize);
  int64_t got = file.Read(bytes.data(), bytes.size());
  if (got < 0) throw RunTimeError(kReadError);
  if (static_cast<size_t>(got) < kConfigSize) return {ConfigOpen::kAbsent, {}};
  record = ConfigRecord(ByteRecord(kConfigSize, bytes));
  return {ConfigOpen::kLoaded, {}};
}

}  // namespace

ConfigOpenResult OpenConfiguration(std::string_view file_name, ConfigRecord& record,
                                   ConfigEditLock& lock) {
  if (std::optional<ConfigOpenResult> refused = TakeEditLock(file_name, lock)) return *refused;
  return ReadRecord(file_name, record);
}

}  // namespace zpm
