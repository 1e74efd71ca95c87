// The sections of the sysop manual (ZPMGR.DOC) that F1 and Alt-H open, one for each
// menu item of the setup program and the screens it opens, each number written once.
#pragma once

namespace zpm::help_section {

// The Main menu's items.
inline constexpr char kSystemData[] = "4.4";
inline constexpr char kMiscellaneous[] = "4.5";
inline constexpr char kEventManager[] = "4.6";
inline constexpr char kNodelistManager[] = "4.7";
inline constexpr char kExportData[] = "4.8";
inline constexpr char kInformation[] = "4.9";
inline constexpr char kExitToDos[] = "4.10";

// The System data menu's items.
inline constexpr char kSiteInformation[] = "4.4.1";
inline constexpr char kSystemUsers[] = "4.4.2";
inline constexpr char kPathnames[] = "4.4.3";
inline constexpr char kFilenames[] = "4.4.4";
inline constexpr char kSemaphores[] = "4.4.5";
inline constexpr char kExternalUtilities[] = "4.4.6";
inline constexpr char kOptions[] = "4.4.7";

// The Miscellaneous menu's items.
inline constexpr char kGlobalOptions[] = "4.5.1";
inline constexpr char kMultitaskerOptions[] = "4.5.2";
inline constexpr char kUserFunctions[] = "4.5.3";
inline constexpr char kFunctionKeys[] = "4.5.4";
inline constexpr char kAudioControl[] = "4.5.5";
inline constexpr char kColors[] = "4.5.6";
inline constexpr char kLogOptions[] = "4.5.7";
inline constexpr char kProtection[] = "4.5.8";

}  // namespace zpm::help_section
