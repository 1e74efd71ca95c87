// Runs two independent jobs at once, one on a thread of its own and one on the
// caller's, for work that keeps a sysop waiting (a nodelist compile) and splits into
// two halves that share nothing.
#pragma once

#include <system_error>
#include <thread>
#include <utility>

namespace zpm {

// Returns when both have run. When no thread can be started, the jobs run one after
// the other on the caller's thread: slower, never lost.
template <typename First, typename Second>
void RunSideBySide(First&& first, Second&& second) {
  std::thread beside;
  try {
    beside = std::thread(std::forward<First>(first));
  } catch (const std::system_error&) {
    first();
  }
  second();
  if (beside.joinable()) beside.join();
}

}  // namespace zpm
