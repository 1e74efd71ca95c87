/*
 * Both directories come from the configuration record at each call, so later changes to it count
 * at once.
 */
#include "manager/context/manager_context.h"

#include "platform/files/dos_path.h"

namespace zpm {
std::string ManagerContext::Semaphore1() const {
  return AsDirectory(config().Get(cfg::kSemaphore1));
}

std::string ManagerContext::Semaphore2() const {
  return AsDirectory(config().Get(cfg::kSemaphore2));
}

}  // namespace zpm
