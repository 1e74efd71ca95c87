/*
 * Passes the arguments after the program name to RunZpmnlc and returns its result as the exit
 * status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "utilities/zpmnlc/zpmnlc.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  return zpm::RunZpmnlc(arguments, std::cout);
}
