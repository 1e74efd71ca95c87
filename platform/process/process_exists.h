// Whether a process is still there: for a bridge that must notice when a program it
// follows (binkd, one of its session processes) has ended without saying so.
#pragma once

namespace zpm {

// True when a process with this id runs, also one of another user; a process that has
// ended and waits to be reaped (a zombie) does not count. False for ids below 1.
bool ProcessExists(long pid);

}  // namespace zpm
