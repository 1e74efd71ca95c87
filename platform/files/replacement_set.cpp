/*
 * Swaps a group of new files in for their targets and undoes earlier exchanges when a later file
 * fails. Stage and both Add overloads record path pairs in items_, while staged_ keeps the staged
 * objects until Sync has run over them and released them. Commit needs a successful Sync and works
 * from items_ alone.
 */
#include "platform/files/replacement_set.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/files/directory_cache.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

void SetError(int* error, int value) {
  if (error != nullptr) *error = value;
}

// The file systems without an atomic exchange get a plain rename.
bool ExchangeUnsupported(int errno_value) {
  return errno_value == EINVAL || errno_value == ENOSYS || errno_value == ENOTSUP;
}

}  // namespace

ReplacementSet::~ReplacementSet() {
  // Committed: the temporary names hold the old files. Not committed: the new ones.
  for (const Item& item : items_) ::unlink(item.temporary.c_str());
  DistrustDirectoryListings();
}

bool ReplacementSet::Stage(std::string_view dos_name, std::span<const uint8_t> data, int* error) {
  StagedReplacement staged;
  if (!staged.Stage(dos_name, data, error)) return false;
  Add(std::move(staged));
  return true;
}

void ReplacementSet::Add(StagedReplacement staged) {
  // Both paths are read before the move below, which may leave staged without them.
  items_.push_back({staged.temporary(), staged.target()});
  staged_.push_back(std::move(staged));
}

void ReplacementSet::Add(std::string temporary, std::string_view dos_name) {
  items_.push_back({std::move(temporary), HostPath(dos_name)});
}

bool ReplacementSet::Sync(int* error) {
  bool ok = true;
  // After a first failure the && skips the remaining syncs, so *error keeps the code of that
  // failure.
  for (StagedReplacement& staged : staged_) ok = ok && staged.Sync(error);
  staged_.clear();
  synced_ = ok;
  return ok;
}

bool ReplacementSet::PutInPlace(Item& item, int* error) {
  struct stat st {};
  bool exists = ::lstat(item.target.c_str(), &st) == 0;
  // An exchange needs both names to exist, hence the lstat of the target first.
  if (exists && ::renameat2(AT_FDCWD, item.temporary.c_str(), AT_FDCWD, item.target.c_str(),
                            RENAME_EXCHANGE) == 0) {
    item.exchanged = true;
    return true;
  }
  // With exists true, renameat2 was called and failed, so errno here is its own.
  if (exists && !ExchangeUnsupported(errno)) {
    SetError(error, DosErrorOf(errno));
    return false;
  }
  // No old file to keep, or no way to keep it: a plain rename.
  if (std::rename(item.temporary.c_str(), item.target.c_str()) != 0) {
    SetError(error, DosErrorOf(errno));
    return false;
  }
  item.renamed = !exists;
  return true;
}

void ReplacementSet::PutBack(Item& item) {
  if (item.exchanged) {
    ::renameat2(AT_FDCWD, item.temporary.c_str(), AT_FDCWD, item.target.c_str(), RENAME_EXCHANGE);
  } else if (item.renamed) {
    std::rename(item.target.c_str(), item.temporary.c_str());
  }
  item.exchanged = item.renamed = false;
}

bool ReplacementSet::Commit(int* error) {
  if (!synced_ || committed_) {
    SetError(error, dos_error::kInvalidHandle);
    return false;
  }
  DistrustDirectoryListings();
  for (size_t i = 0; i < items_.size(); ++i) {
    // If the item at index 2 fails, items 1 and 0 are put back, in that order; the failing one was
    // not moved.
    if (PutInPlace(items_[i], error)) continue;
    while (i > 0) PutBack(items_[--i]);
    return false;
  }
  committed_ = true;
  SetError(error, 0);
  return true;
}

}  // namespace zpm
