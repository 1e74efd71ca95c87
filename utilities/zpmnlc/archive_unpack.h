// Unpacks an archived nodelist, nodediff or pointlist (NODELIST.Z23 and the like):
// zip, rar, lha and 7-Zip through libarchive, ARJ through a program on PATH (7z or
// arj) when the host has one; anything else gives a message naming what is missing.
// Archives come from other systems: the work is bounded before it starts (members
// listed with their sizes first, one member unpacked, no file past the limit) and
// nothing the unpacking leaves behind stays.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files/dos_file.h"

namespace zpm {

// No nodelist is that large: a member above it is refused, and so is an archive.
inline constexpr int64_t kMaxMemberSize = int64_t{64} << 20;

// True when the open file starts like an archive of a kind this unpacker knows.
bool LooksLikeArchive(DosFile& archive);

struct UnpackResult {
  bool ok = false;
  std::string member;   // the name of the file taken from the archive
  std::string problem;  // why nothing could be unpacked
  // The archive is not at fault (no program on this system can unpack it): it may
  // be tried again once there is one.
  bool host_lacks = false;
};

// Writes the archive's first regular file to output (created). work_directory is a
// directory of our own, made and removed here, for programs that unpack into one.
UnpackResult UnpackArchive(DosFile& archive, std::string_view output,
                           std::string_view work_directory);

}  // namespace zpm
