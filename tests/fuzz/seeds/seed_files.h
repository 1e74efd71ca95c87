// The seed inputs of every fuzz target, made by the writers the programs use.
#pragma once

#include <string>
#include <vector>

namespace zpm::fuzz {

struct Seed {
  std::string target;  // the corpus folder: the target's name without "_fuzz"
  std::string name;
  std::string bytes;
};

std::vector<Seed> AllSeeds();

}  // namespace zpm::fuzz
