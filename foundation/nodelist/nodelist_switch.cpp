/*
 * Replaces the nodelist files of a directory in one step. Stage and Add collect the new files in
 * files_; Commit then syncs them, takes the current address index exclusively and renames them
 * into place while it holds it. A failure comes back as false, with a text in *error when the
 * caller passed one.
 */
#include "foundation/nodelist/nodelist_switch.h"

#include "foundation/nodelist/nodelist_format.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/process/clock.h"

namespace zpm {
namespace {

// A lookup holds the index only while it opens its files.
constexpr int kHoldAttempts = 500;
// 500 attempts with 10 ms between them wait about 5 seconds for lookups to let go of the index.
constexpr int kHoldPauseMs = 10;

bool Fail(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
  return false;
}

std::string WriteError(const std::string& path, int code) {
  return "Unable to write '" + UpperAscii(path) + "' (error " + std::to_string(code) + ")";
}

// The current address index, held exclusively: no lookup opens the files it names
// meanwhile. No file when there is no index yet.
bool HoldCurrentIndex(const std::string& path, DosFile* held, int* code) {
  SystemClock clock;
  for (int attempt = 0; attempt < kHoldAttempts; ++attempt) {
    *held = DosFile::Open(path, Access::kRead, Share::kExclusive, code);
    if (held->is_open() || *code == dos_error::kFileNotFound) return true;
    // Only a sharing violation can pass by waiting. Another error ends the loop at once, with its
    // code left for the message.
    if (*code != dos_error::kSharingViolation) return false;
    clock.Sleep(kHoldPauseMs);
  }
  return false;
}

}  // namespace

bool NodelistSwitch::Stage(std::string_view name, std::span<const uint8_t> data,
                           std::string* error) {
  std::string path = NodelistFilePath(directory_, name);
  int code = 0;
  return files_.Stage(path, data, &code) || Fail(error, WriteError(path, code));
}

void NodelistSwitch::Add(std::string temporary, std::string_view name) {
  files_.Add(std::move(temporary), NodelistFilePath(directory_, name));
}

bool NodelistSwitch::Commit(std::string* error) {
  int code = 0;
  // Synced before the index is held, so that lookups do not wait for this disk work.
  if (!files_.Sync(&code)) {
    return Fail(error, "Unable to write the nodelist files in '" + directory_ + "' (error " +
                           std::to_string(code) + ")");
  }
  std::string index = NodelistFilePath(directory_, kAddressIndexName);
  // Stays in scope until the return, so the hold on the index spans files_.Commit.
  DosFile held;
  if (!HoldCurrentIndex(index, &held, &code)) {
    return Fail(error, "The nodelist index '" + UpperAscii(index) +
                           "' is in use: the new one is not put in place (error " +
                           std::to_string(code) + ")");
  }
  if (!files_.Commit(&code)) {
    return Fail(error, "Unable to put the new nodelist files in place in '" + directory_ +
                           "' (error " + std::to_string(code) + ")");
  }
  return true;
}

}  // namespace zpm
