// The nodelists, nodediffs and pointlists on offer: found by name in the inbound
// directories and the nodelist directory (NODELIST.nnn, NODEDIFF.nnn, POINTLST.nnn,
// archived as .Znn and the like) or named on the command line; archives unpacked
// into the nodelist directory; each with its first line and day number.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace zpm {

enum class ListKind { kNodelist, kNodediff, kPointlist };

struct ListFile {
  ListKind kind = ListKind::kNodelist;
  std::string path;  // as found or given (the archive itself when archived)
  std::string text;  // the plain text: path, or the unpacked copy
  std::string first_line;
  int day = 0;             // 1..366; 0 when neither name nor first line tells
  bool given = false;      // named on the command line: used, never removed
  bool installed = false;  // the nodelist directory's own NODELIST.nnn or POINTLST.nnn
  bool unpacked = false;   // text is a temporary file of ours
};

// Day numbers run round the year: a is newer than b when it lies less than half a
// year after it.
bool NewerDay(int a, int b);
// A day number as the three digits of a file extension ("007").
std::string DayExtension(int day);

class ListFinder {
 public:
  ListFinder(std::string nodelist_directory, std::ostream& out)
      : nodelist_directory_(std::move(nodelist_directory)), out_(out) {}

  // Every candidate file of an inbound directory (or the nodelist directory).
  void SearchDirectory(std::string_view directory);
  // A file named on the command line; false when it cannot be used.
  bool AddGiven(std::string_view file);

  std::vector<ListFile>& files() { return files_; }
  // Delivered files that could not be unpacked or read.
  bool any_refused() const { return refused_; }

 private:
  bool Add(ListFile file, bool by_name);
  bool Unpack(ListFile& file, std::string* member);

  std::string nodelist_directory_;
  std::ostream& out_;
  std::vector<ListFile> files_;
  int temporaries_ = 0;
  bool refused_ = false;
};

// The temporary files of a run in the nodelist directory ("ZPMNLC.T01" ...), which a
// later run removes when an earlier one was stopped before it could.
std::string TemporaryListName(std::string_view nodelist_directory, int number);
inline constexpr std::string_view kTemporaryPattern = "ZPMNLC.T*";

}  // namespace zpm
