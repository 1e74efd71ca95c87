// Loading SETUP.MGR: reading and validating the record, then deriving what the rest
// of the system uses (expanded paths and names, the node information directory and
// the two semaphore tables).
//
// Nothing here prints or logs: a failed load returns the message and the errorlevel,
// and the caller ends the program with them.
#pragma once

#include <string>
#include <string_view>

#include "foundation/config/config_record.h"

namespace zpm {

inline constexpr std::string_view kConfigSignature{"VKS1\0", 5};
inline constexpr std::string_view kConfigVersion = "100SW";

enum class LoadForm {
  kStartup,  // one open attempt, messages without "! ", errorlevel 2
  kReload,   // up to 20 attempts, messages with "! ", errorlevel 0
};

struct ConfigLoadResult {
  bool ok = false;
  std::string message;  // the fatal message when !ok
  int errorlevel = 0;   // the errorlevel to end with when !ok
  // The file is there but another program holds it (every open attempt met its lock):
  // the "File not found" of the message then has kHeldFileCause (platform/files/dos_file.h).
  bool held = false;
};

// Writes this program's signature and version into the record.
void StampSignature(ConfigRecord& record);

// Opens file_name (one attempt or twenty, by form), reads one record and checks, in
// this order, the signature, the version and the size. On success the record is
// replaced; on failure it is left as it was. A read error on the opened file throws
// RunTimeError.
ConfigLoadResult ReadConfiguration(std::string_view file_name, LoadForm form, ConfigRecord& record);

// The steps after a successful read: the fields that are expanded at load get their
// $[NAME] macros expanded (case and full length kept in memory), the node information directory is
// taken from Common (or bbs_directory when Common is empty), and the semaphore tables
// are filled anew. bbs_directory is the directory that startup took from the BBS's
// environment variable.
void DeriveConfiguration(std::string_view bbs_directory, Configuration& config);

// ReadConfiguration followed by DeriveConfiguration; the semaphore tables are cleared
// before the read, as every load does.
ConfigLoadResult LoadConfiguration(std::string_view file_name, LoadForm form,
                                   std::string_view bbs_directory, Configuration& config);

// SETUP.MGR of the task manager's directory (which need not end in a separator),
// loaded as at startup, for the programs beside zpmgr that only read it (zpmnlc,
// zpmbinkd): a read error after the open is a failed load ("Unable to read '...'"),
// not a run-time error.
ConfigLoadResult LoadManagerSetup(std::string_view directory, Configuration& config);

// Number of node lines the status screen shows: Visible nodes (at most 15), none
// when Display info is 0.
int NodeLinesShown(const ConfigRecord& record);

}  // namespace zpm
