// The commands of the main screen, reached by their keys and through the menus.
#pragma once

#include "manager/context/manager_context.h"

namespace zpm {

enum class Command {
  kMailReader,
  kSetupProgram,
  kNodelistManager,
  kUserKeysHelp,
  kDosShell,
  kQuit,
  kRecentActivity,
  kInboundActivity,
  kOutboundActivity,
  kCallerActivity,
  kSendMessage,
  kLockKeyboard,
  kRescanAllTasks,
  kForcedPoll,
  kRequestFiles,
  kFaxViewer,
  kImportNetmail,
  kScanMessageBase,
  kSearchPackets,
  kProgramsMenu,
  kUtilitiesMenu,
  kMailMenu,
  kNone,  // a key that does nothing, and is no mistake either (Space)
};

// Runs a command, asking for the manager password first where its protection bit
// (in the key table of key_bindings.h) is set.
void RunCommand(ManagerContext& context, Command command);

}  // namespace zpm
