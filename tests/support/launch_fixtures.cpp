/*
 * Creates the script through TempDir first and then sets its mode, since chmod needs an existing
 * file.
 */
#include "tests/support/launch_fixtures.h"

#include <sys/stat.h>

namespace zpm::test {

void WriteScript(const TempDir& dir, std::string_view relative, std::string_view body) {
  dir.Write(relative, "#!/bin/sh\n" + std::string(body));
  chmod(dir.Path(relative).c_str(), 0755);
}

}  // namespace zpm::test
