/*
 * Answers a version or help request on standard output and ends with 0; otherwise the exit status
 * is whatever RunZpmweb returns.
 */
#include <iostream>
#include <string>
#include <vector>

#include "foundation/run/program_identity.h"
#include "utilities/zpmweb/web_options.h"
#include "utilities/zpmweb/zpmweb.h"

int main(int argc, char** argv) {
  // With argc 0 there is no program name to skip.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (zpm::AnswerVersion("zpmweb", arguments, std::cout)) return 0;
  if (zpm::AsksForHelp(arguments)) {
    std::cout << zpm::web::UsageText();
    return 0;
  }
  return zpm::web::RunZpmweb(arguments, std::cout, std::cerr);
}
