// This process's id, and whether a process with a given id is still there: how a
// reader of the task manager's status file tells a manager that was killed from one
// that runs.
#pragma once

namespace zpm {

int OwnProcessId();

// True while a process with the id exists, also one of another user (which this
// process may not signal); false for ids below 1.
bool ProcessExists(int pid);

}  // namespace zpm
