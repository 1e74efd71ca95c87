// What zpminit takes from crashmail's configuration: its nodelist directory,
// its inbound, its netmail folder and its sysop.
#pragma once

#include <string>

namespace zpm::init {

struct CrashmailConfig {
  std::string nodelist;  // NODELIST <path> <format>; empty when not given
  std::string inbound;   // INBOUND
  std::string netmail;   // the path of the NETMAIL area when it is a *.msg folder
  std::string sysop;     // SYSOP
};

struct CrashmailReadResult {
  bool ok = false;
  std::string error;
  CrashmailConfig config;
};

// Reads crashmail.prefs; fails only when the file cannot be read.
CrashmailReadResult ReadCrashmailConfig(const std::string& host_path);

}  // namespace zpm::init
