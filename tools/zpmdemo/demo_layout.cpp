/*
 * Makes the installation directory absolute and publishes it, with the paths derived from it,
 * through the process environment.
 */
#include "tools/zpmdemo/demo_layout.h"

#include <filesystem>
#include <system_error>

#include "platform/base/environment.h"

namespace zpm::demo {

std::string AbsoluteRoot(std::string_view root) {
  std::error_code error;
  std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(root), error);
  if (error || root.empty()) return "";
  // lexically_normal can leave a trailing slash, as in /tmp/demo/; the loop strips it but keeps a
  // lone /.
  std::string text = path.lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

void UseDemoEnvironment(const std::string& root) {
  SetEnv(kDriveVariable, root);
  SetEnv("ZP", root + "/zp");
  SetEnv("ZPMGR", root + "/mgr");
  SetEnv("RA", root + "/bbs");
}

}  // namespace zpm::demo
