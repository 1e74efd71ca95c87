// Basic settings from the mailer's own configuration BL.SYS: paths, function
// keys, colours, country and display options, the system users and the site
// information.
#pragma once

#include <string>

#include "foundation/config/config_record.h"
#include "foundation/ui/screen.h"
#include "platform/base/bytes.h"

namespace zpm {

// Copies what the setup program takes from a whole, checked BL.SYS into config.
void ApplyMailerSettings(const ByteRecord& bl_sys, ConfigRecord& config);

// Reads mailer_directory + "BL.SYS" and, when it is whole and of the mailer's
// signature and revision, imports it under the "Importing settings from
// ZenoPost" window. Returns the DOS error of the open (0 when the file opened,
// whether or not anything was imported). Nothing else is shown.
int ImportMailerSettings(Screen& screen, const std::string& mailer_directory, ConfigRecord& config);

// A mailer function key's command line as Program file and Switches.
struct SplitCommand {
  std::string program_file;
  std::string switches;
};
SplitCommand SplitMailerCommand(const std::string& command_line);

}  // namespace zpm
