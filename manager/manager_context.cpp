/*
 * Returns the two configured semaphore directories with a closing separator, so callers can append
 * a file name directly; an empty setting stays empty.
 */
#include "manager/manager_context.h"

#include "platform/dos_path.h"

namespace zpm {
namespace {

std::string AsDirectory(std::string path) {
  if (!path.empty() && !IsSeparator(path.back())) path += '\\';
  return path;
}

}  // namespace

std::string ManagerContext::Semaphore1() const {
  return AsDirectory(config().Get(cfg::kSemaphore1));
}

std::string ManagerContext::Semaphore2() const {
  return AsDirectory(config().Get(cfg::kSemaphore2));
}

}  // namespace zpm
