// The queue of connections a listening socket keeps before they are accepted: a
// server library that listens with a short queue drops the connections of a burst,
// and each dropped client waits a second before it tries again.
#pragma once

namespace zpm {

// Lets the listening socket keep up to backlog connections (the kernel's somaxconn
// caps it); false when the socket does not listen.
bool WidenListenBacklog(int socket_fd, int backlog);

}  // namespace zpm
