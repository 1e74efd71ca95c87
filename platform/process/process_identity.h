// This process's id, and whether a process with a given id is still there: how a
// reader of the task manager's status file tells a manager that was killed from one
// that runs, and how zpmbinkd notices that binkd or one of its sessions has ended
// without saying so.
#pragma once

namespace zpm {

int OwnProcessId();

// True while a process with the id runs, also one of another user (which this
// process may not signal); a process that has ended and waits to be reaped (a zombie)
// does not count. False for ids below 1.
bool ProcessExists(int pid);

}  // namespace zpm
