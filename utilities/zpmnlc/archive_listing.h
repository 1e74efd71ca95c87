// What the unpacking programs for ARJ archives (7z, arj) are told and what they
// answer: the command lines that list an archive and unpack one member of it, and
// the members read from a listing, each with its size, before anything is unpacked.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zpm {

struct UnpackProgram {
  enum Kind { kSevenZip, kArj };
  std::string path;
  Kind kind = kSevenZip;
};

struct ArchiveMember {
  std::string name;
  int64_t size = 0;
  bool directory = false;
};

// The arguments after the program's name.
std::vector<std::string> ListingArguments(const UnpackProgram& program, const std::string& archive);
std::vector<std::string> ExtractArguments(const UnpackProgram& program, const std::string& archive,
                                          const std::string& into, const std::string& member);
// arj reads wild cards in a member name, so a name holding one could unpack more
// than the one member; 7z is told to take names literally.
bool NameFitsProgram(const UnpackProgram& program, std::string_view member);

// The members of a listing (7z's "-slt" form, arj's "v" form), in archive order.
std::vector<ArchiveMember> MembersOf(const UnpackProgram& program, std::string_view listing);
// The first member that is no directory.
std::optional<ArchiveMember> FirstFileOf(const UnpackProgram& program, std::string_view listing);

}  // namespace zpm
