#include "foundation/config/home_directory.h"

#include "platform/base/environment.h"
#include "platform/files/working_directory.h"

namespace zpm {

std::string HomeDirectory() {
  std::string home = GetEnv("ZPMGR");
  return home.empty() ? CurrentDirectory() : home;
}

}  // namespace zpm
