#include "platform/process/listen_backlog.h"

#include <sys/socket.h>

namespace zpm {

// listen() on a socket that listens already changes only its queue's length.
bool WidenListenBacklog(int socket_fd, int backlog) { return ::listen(socket_fd, backlog) == 0; }

}  // namespace zpm
