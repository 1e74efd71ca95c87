/*
 * Forks a child that opens the file and then blocks, using one pipe to report whether the open
 * succeeded and a second whose closing tells the child to exit.
 */
#include "tests/support/lock_holder.h"

#include <sys/wait.h>
#include <unistd.h>

namespace zpm::test {

LockHolder::LockHolder(const std::string& dos_name, Access access, Share share) {
  int ready[2], release[2];
  if (pipe(ready) != 0) return;
  if (pipe(release) != 0) {
    close(ready[0]);
    close(ready[1]);
    return;
  }
  child_ = fork();
  if (child_ < 0) {
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
    return;
  }
  if (child_ == 0) {
    close(ready[0]);
    // The child must drop its own copy of this write end, or its read below would never see end of
    // file.
    close(release[1]);
    DosFile file = DosFile::Open(dos_name, access, share);
    char status = file.is_open() ? 1 : 0;
    (void)!write(ready[1], &status, 1);
    char byte;
    // Blocks until the parent closes its end.
    while (read(release[0], &byte, 1) > 0) {
    }
    _exit(0);
  }
  // With this copy closed, the read below returns 0 instead of hanging if the child dies before
  // reporting.
  close(ready[1]);
  close(release[0]);
  release_fd_ = release[1];
  char status = 0;
  if (read(ready[0], &status, 1) == 1) opened_ = status == 1;
  close(ready[0]);
}

LockHolder::~LockHolder() {
  // Closing comes before waitpid because the child exits only on end of file.
  if (release_fd_ >= 0) close(release_fd_);
  if (child_ > 0) waitpid(child_, nullptr, 0);
}

}  // namespace zpm::test
