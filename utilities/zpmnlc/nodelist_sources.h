// The nodelists, nodediffs and pointlists on offer: found by name in the inbound
// directories and the nodelist directory (NODELIST.nnn, NODEDIFF.nnn, POINTLST.nnn,
// archived as .Znn and the like) or named on the command line; each with its first
// line and day number. A delivered file is taken in as a copy of ours in the nodelist
// directory (archives unpacked), opened as a regular file and never through a link;
// one that cannot be used is set aside as NAME.bad, where no later search finds it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/dos_file.h"

namespace zpm {

enum class ListKind { kNodelist, kNodediff, kPointlist };

struct ListFile {
  ListKind kind = ListKind::kNodelist;
  std::string path;  // as found or given (the archive itself when archived)
  std::string text;  // the plain text: path, or our copy (taken in, unpacked)
  std::string first_line;
  int day = 0;             // 1..366; 0 when neither name nor first line tells
  bool given = false;      // named on the command line: used, never removed
  bool installed = false;  // the nodelist directory's own NODELIST.nnn or POINTLST.nnn
  bool temporary = false;  // text is a temporary file of ours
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
  // Delivered files that could not be taken in.
  bool any_refused() const { return refused_; }

  // The name of a new temporary file of this run in the nodelist directory.
  std::string NewTemporary();
  // Reports a delivered file that cannot be used and renames it to NAME.bad, so that
  // neither this program nor the task manager's search picks it up again (a file
  // named on the command line or the nodelist directory's own is only reported).
  void SetAside(const ListFile& file, std::string_view problem);

 private:
  bool Add(ListFile file, bool by_name);
  bool TakeIn(ListFile& file, std::string* member);
  bool Unpack(ListFile& file, DosFile& archive, std::string* member);

  std::string nodelist_directory_;
  std::ostream& out_;
  std::vector<ListFile> files_;
  int temporaries_ = 0;
  bool refused_ = false;
};

// The temporary files of a run in the nodelist directory ("ZPMNLC.T01" ...), which a
// later run removes when an earlier one was stopped before it could; ZPMNLC.TWD is
// the directory where an unpacking program works.
std::string TemporaryListName(std::string_view nodelist_directory, int number);
inline constexpr std::string_view kTemporaryPattern = "ZPMNLC.T*";
inline constexpr std::string_view kWorkDirectory = "ZPMNLC.TWD";
// What a delivered file set aside is renamed to: NAME + this.
inline constexpr std::string_view kSetAsideSuffix = ".bad";

}  // namespace zpm
