// The work file a mailer task keeps in Semaphore 1 while it is in a mail session: "X",
// the remote's session key split around a dot, and the task number in hex
// (X1234567.80A: key 12345678, task 10). The task monitor finds a session by it and
// identifies the remote from the key; zpmbinkd and the demo make it for their tasks.
#pragma once

#include <string>
#include <string_view>

#include "foundation/text/fido_address.h"

namespace zpm {

// Eight upper-case hexadecimal digits of the CRC-32 of zone, net, node and point as
// 16-bit little-endian words.
std::string SessionKey(const FidoAddress& address);

// The key in a work file's name: its characters 2 to 8 and the first one after the
// dot (X1234567.80A gives 12345678), upper-cased.
std::string WorkFileKey(std::string_view file_name);

// The mask of every work file of task in semaphore_directory (which ends in a
// separator): X???????.?hh.
std::string SessionWorkFileMask(std::string_view semaphore_directory, int task);

// The work file of task for a session with address.
std::string SessionWorkFileName(std::string_view semaphore_directory, int task,
                                const FidoAddress& address);

}  // namespace zpm
