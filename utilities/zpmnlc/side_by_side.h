// Runs two independent jobs at once, one on a thread of its own and one on the
// caller's, for work that keeps a sysop waiting (a nodelist compile) and splits into
// two halves that share nothing.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace zpm {

// Returns when both have run. When no thread can be started, the jobs run one after
// the other on the caller's thread: slower, never lost. An exception from either
// reaches the caller once both have ended, as if they had run in turn.
template <typename First, typename Second>
void RunSideBySide(First&& first, Second&& second) {
  std::exception_ptr failure;
  auto guarded = [&] {
    try {
      first();
    } catch (...) {
      failure = std::current_exception();
    }
  };
  std::thread beside;
  try {
    beside = std::thread(guarded);
  } catch (const std::system_error&) {
    guarded();
  }
  try {
    second();
  } catch (...) {
    if (beside.joinable()) beside.join();
    throw;
  }
  if (beside.joinable()) beside.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace zpm
