// Writes the fuzz targets' seed corpora with the project's own writers:
//   fuzz_seeds <corpus directory>
// Each target gets a folder of a few small, valid files (or file sets).
#include <fstream>
#include <iostream>
#include <string>

#include "tests/fuzz/seeds/seed_files.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds <corpus directory>\n";
    return 2;
  }
  int written = 0;
  for (const zpm::fuzz::Seed& seed : zpm::fuzz::AllSeeds()) {
    std::string name = std::string(argv[1]) + "/" + seed.target + "/" + seed.name;
    std::ofstream out(name, std::ios::binary);
    out << seed.bytes;
    if (!out) {
      std::cerr << "cannot write " << name << "\n";
      return 1;
    }
    ++written;
  }
  std::cout << written << " seeds written\n";
  return 0;
}
