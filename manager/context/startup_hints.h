// The line shown after a startup failure text that tells the sysop what to do, when the
// cause can be told: an unmapped drive, a file that was never made, a log that another
// running zpmgr holds. Empty when nothing better than the failure text can be said.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// "drive D: is not mapped; set ZPM_DRIVE_D to a directory" when the name starts with a
// drive letter whose ZPM_DRIVE_ variable is not set.
std::string UnmappedDriveHint(std::string_view dos_name);

// For a file that does not exist: the drive hint when it applies, else what_to_do.
// Empty when the file exists (it failed for another reason).
std::string MissingFileHint(std::string_view dos_name, std::string_view what_to_do);

// "another zpmgr uses <dir>" when the file (the log, ZPMGR.RUN) exists and another
// process holds it.
std::string HeldFileHint(std::string_view dos_name);

// What to do about a missing SETUP.MGR in a directory, and a missing BL.SYS.
std::string CreateConfigurationAdvice(std::string_view dos_dir);
std::string CreateBlSysAdvice();

}  // namespace zpm
