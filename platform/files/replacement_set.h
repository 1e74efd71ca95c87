// Files replaced together, for a set that a reader must find either all old or all
// new (a compiled nodelist: its text and its index files). Every new file lies
// written under a temporary name in its target's directory; all are synced before
// the first is renamed; then each is renamed into place in the order given, an
// existing target being exchanged with its temporary file, so that a rename that
// fails can put back the files renamed before it. The old files go last.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_file.h"

namespace zpm {

class ReplacementSet {
 public:
  ReplacementSet() = default;
  // Removes every temporary file of a set that was not committed.
  ~ReplacementSet();
  ReplacementSet(const ReplacementSet&) = delete;
  ReplacementSet& operator=(const ReplacementSet&) = delete;

  // A new file written now from data, its write-back started (StagedReplacement).
  bool Stage(std::string_view dos_name, std::span<const uint8_t> data, int* error = nullptr);
  // A file staged elsewhere (by a thread of its own, say).
  void Add(StagedReplacement staged);
  // A new file the caller wrote under temporary (a host path in the target's
  // directory): from now on the set renames or removes it.
  void Add(std::string temporary, std::string_view dos_name);
  // Syncs the staged files; false (the set can no longer be committed) when one fails.
  bool Sync(int* error = nullptr);
  // Renames every file into place, in the order staged or added; false with every
  // target as it was when a rename fails. Call after Sync.
  bool Commit(int* error = nullptr);

 private:
  struct Item {
    std::string temporary;
    std::string target;
    bool exchanged = false;  // the temporary name holds the old file now
    bool renamed = false;    // the target had no file before
  };
  bool PutInPlace(Item& item, int* error);
  void PutBack(Item& item);

  std::vector<StagedReplacement> staged_;
  std::vector<Item> items_;
  bool synced_ = false;
  bool committed_ = false;
};

}  // namespace zpm
