// Puts a compiled nodelist in place as one change that the lookup sees whole. The new
// files (the nodelist text, BLPOINT.PVT, USERLIST.BLX, NODELIST.BLX) are written and
// synced under temporary names first; then the current NODELIST.BLX is held
// exclusively while they are renamed into place, NODELIST.BLX last. The lookup opens
// NODELIST.BLX deny-write and holds it while it opens the files it names, so that it
// opens either all the old files or all the new ones, never a mix, and a switch that
// fails half-way puts the old files back. The files keep the formats the mailer reads:
// only the order and the sharing modes belong to this system.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/files/replacement_set.h"

namespace zpm {

inline constexpr std::string_view kAddressIndexName = "NODELIST.BLX";
inline constexpr std::string_view kNameIndexName = "USERLIST.BLX";
// How often in a row the lookup tries the address index while a switch holds it:
// a switch holds it only for its renames, a few milliseconds at most.
inline constexpr int kSwitchAttempts = 2000;

class NodelistSwitch {
 public:
  explicit NodelistSwitch(std::string_view directory) : directory_(directory) {}
  const std::string& directory() const { return directory_; }

  // A new file of the directory, written now from data; false with *error set to
  // "Unable to write 'PATH' (error N)".
  bool Stage(std::string_view name, std::span<const uint8_t> data, std::string* error);
  // A new file that the caller wrote and synced under temporary (a host path in the
  // directory); the switch renames it to name, or removes it.
  void Add(std::string temporary, std::string_view name);
  // A file of the directory staged elsewhere (by a thread of its own).
  void Add(StagedReplacement staged) { files_.Add(std::move(staged)); }
  // Syncs the files and renames them into place in the order given (NODELIST.BLX is
  // given last) while holding the current NODELIST.BLX; false with *error set and
  // the directory as it was.
  bool Commit(std::string* error);

 private:
  std::string directory_;
  ReplacementSet files_;
};

}  // namespace zpm
