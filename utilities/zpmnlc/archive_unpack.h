// Unpacks an archived nodelist, nodediff or pointlist (NODELIST.Z23 and the like):
// zip, rar, lha and 7-Zip through libarchive, ARJ through a program on PATH (arj or
// 7z) when the host has one; anything else gives a message naming what is missing.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

// True when the file starts like an archive of a kind this unpacker knows.
bool LooksLikeArchive(std::string_view file);

struct UnpackResult {
  bool ok = false;
  std::string member;   // the name of the file taken from the archive
  std::string problem;  // why nothing could be unpacked
};

// Writes the archive's first regular file to output (created); work_directory is a
// directory of our own for programs that unpack into one. A member above 64 MB is
// refused: no nodelist is that large.
UnpackResult UnpackArchive(std::string_view archive, std::string_view output,
                           std::string_view work_directory);

}  // namespace zpm
