/*
 * Runs SEMAFORE with the system clock, answering a version request first.
 */
#include <iostream>
#include <string>
#include <vector>

#include "foundation/run/program_identity.h"
#include "utilities/semafore/semafore.h"

int main(int argc, char** argv) {
  // With argc 0 there is no program name to skip.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (zpm::AnswerVersion("semafore", arguments, std::cout)) return 0;
  zpm::SystemClock clock;
  return zpm::RunSemafore(arguments, std::cout, clock);
}
