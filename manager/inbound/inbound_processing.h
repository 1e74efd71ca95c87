// Inbound mail and file packets: when the tosser, the file processor, the scanner and
// the netmail importer must run.
#pragma once

#include <string>

#include "manager/context/manager_context.h"

namespace zpm {

// The name tests: every *.PKT is a mail packet (as binkd and crashmail take them),
// a bundle needs eight hexadecimal digits, a file packet a digit or "I" before the
// last character.
bool IsMailPacketName(std::string_view name);
bool IsFilePacketName(std::string_view name);

void SearchMailPackets(ManagerContext& context, bool force);
void SearchFilePackets(ManagerContext& context, bool force);
// The "Received" semaphore, or the Ctrl-T key with an empty name.
void SemaphoreSearch(ManagerContext& context, const std::string& semaphore);
// A message-base semaphore, or the Ctrl-S key with an empty name.
void ScanMessageBase(ManagerContext& context, const std::string& semaphore);
void ImportNetmail(ManagerContext& context, bool from_key);

// Connects the poll's semaphores and the keys to the operations above.
void ConnectInboundProcessing(ManagerContext& context);

}  // namespace zpm
