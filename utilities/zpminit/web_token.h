// zpmweb's part of an installation: the token file that a bind beyond the loopback
// needs (random, readable by its owner only, kept when it is there), and the lines
// that name the address zpmweb serves.
#pragma once

#include <ostream>
#include <string>

#include "utilities/zpminit/installation_writer.h"

namespace zpm::init {

InstallationFile WebTokenFile();

// How to start zpmweb for the installation, and where it serves.
void AdviseWeb(const std::string& root, std::ostream& out);

}  // namespace zpm::init
