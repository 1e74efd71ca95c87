/*
 * Hands the words after the program name to RunSemafore with the system clock.
 */
#include <iostream>
#include <string>
#include <vector>

#include "utilities/semafore/semafore.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  zpm::SystemClock clock;
  return zpm::RunSemafore(arguments, std::cout, clock);
}
