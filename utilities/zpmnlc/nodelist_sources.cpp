/*
 * Gathers the lists a run can work with and brings each into a form that can be read as plain
 * text. SearchDirectory and AddGiven describe a candidate and pass it to Add, which has TakeIn
 * copy, unpack or simply point at it, then settles its kind and day and appends it to files_. The
 * flags given and installed decide the treatment: a file with neither is a delivered one, which is
 * size-checked, copied and, when unusable, renamed by SetAside. Failures are written to out_, and
 * those of delivered files are also remembered in refused_.
 */
#include "utilities/zpmnlc/nodelist_sources.h"

#include <array>
#include <cctype>
#include <optional>

#include "foundation/nodelist/nodelist_format.h"
#include "platform/files/delivery_file.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "utilities/zpmnlc/archive_unpack.h"
#include "utilities/zpmnlc/file_copy.h"
#include "utilities/zpmnlc/nodediff_apply.h"
#include "utilities/zpmnlc/nodelist_compile.h"
#include "utilities/zpmnlc/nodelist_crc.h"
#include "utilities/zpmnlc/nodelist_lines.h"
#include "utilities/zpmnlc/text_line_reader.h"

namespace zpm {
namespace {

// Both the highest day number accepted in a file name and the length of the circle in NewerDay.
constexpr int kDaysInYear = 366;

struct BaseName {
  std::string_view name;
  ListKind kind;
};
// KindByName compares against these names and SearchDirectory builds its search patterns from
// them, so an entry added here takes effect in both.
constexpr std::array<BaseName, 3> kBaseNames = {{{"NODELIST", ListKind::kNodelist},
                                                 {"NODEDIFF", ListKind::kNodediff},
                                                 {"POINTLST", ListKind::kPointlist}}};

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The extension of a file name without its dot; empty when there is none.
std::string ExtensionOf(std::string_view name) {
  PathParts parts = SplitPath(name);
  return parts.ext.empty() ? std::string() : parts.ext.substr(1);
}

std::optional<ListKind> KindByName(std::string_view name) {
  std::string base = UpperAscii(SplitPath(name).name);
  for (const BaseName& b : kBaseNames) {
    if (base == b.name) return b.kind;
  }
  return std::nullopt;
}

// "NODELIST.352" gives 352; "NODELIST.Z52", ".000" and ".367" give 0, which stands for no day. The
// three-digit test comes before stoi, which would throw on other text.
int DayOfName(std::string_view name) {
  std::string ext = ExtensionOf(name);
  if (ext.size() != 3 || !IsDigits(ext)) return 0;
  int day = std::stoi(ext);
  return day >= 1 && day <= kDaysInYear ? day : 0;
}

// A file that is neither named like a nodediff nor like a pointlist: a nodediff when
// its second line is a command, a pointlist when it has Boss lines.
ListKind KindByContent(std::string_view text) {
  DosFile file = DosFile::Open(text, Access::kRead, Share::kDenyNone);
  if (!file.is_open()) return ListKind::kNodelist;
  TextLineReader reader(file, 64 * 1024);
  TextLineReader::Line line;
  // Looks at the first 200 lines at most. A command is one of the three letters followed by digits
  // alone, such as "D12", and counts just on the second line (n is 1). A file with neither sign is
  // taken for a nodelist.
  for (int n = 0; n < 200 && reader.Next(line); ++n) {
    std::string upper = UpperAscii(line.text.substr(0, 5));
    if (upper == "BOSS,") return ListKind::kPointlist;
    if (n == 1 && line.text.size() >= 2 &&
        (upper[0] == 'A' || upper[0] == 'C' || upper[0] == 'D') && IsDigits(line.text.substr(1))) {
      return ListKind::kNodediff;
    }
  }
  return ListKind::kNodelist;
}

}  // namespace

bool NewerDay(int a, int b) {
  // The remainder of a negative difference is negative, hence the second round: day 3 against day
  // 360 gives -357, then 9, so 3 is newer. The other way round gives 357, which is not. Equal
  // days, and days exactly 183 apart, are not newer either way.
  int ahead = ((a - b) % kDaysInYear + kDaysInYear) % kDaysInYear;
  return ahead > 0 && ahead < kDaysInYear / 2;
}

std::string DayExtension(int day) {
  std::string text = std::to_string(day);
  return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

std::string TemporaryListName(std::string_view nodelist_directory, int number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits = "0" + digits;
  return AsDirectory(nodelist_directory) + "ZPMNLC.T" + digits;
}

std::string ListFinder::NewTemporary() {
  // Counting up first makes the first name end in "T01"; a number is used up even when the file is
  // then not written.
  return TemporaryListName(nodelist_directory_, ++temporaries_);
}

void ListFinder::SetAside(const ListFile& file, std::string_view problem) {
  out_ << problem << "\n";
  // A given file leaves refused_ alone. An installed one sets it but is not renamed.
  refused_ = refused_ || !file.given;
  if (file.given || file.installed) return;
  std::string aside = HostPath(file.path) + std::string(kSetAsideSuffix);
  int code = 0;
  if (RenameFile(HostPath(file.path), aside, &code)) {
    out_ << "Set " << Quoted(file.path) << " aside as " << Quoted(aside)
         << ": it is not tried again\n";
  } else {
    out_ << "Unable to set " << Quoted(file.path) << " aside (error " << code << ")\n";
  }
}

void ListFinder::SearchDirectory(std::string_view directory) {
  for (const BaseName& base : kBaseNames) {
    for (const FoundFile& found :
         FindFiles(AsDirectory(directory) + std::string(base.name) + ".*", attr::kNormal)) {
      std::string ext = ExtensionOf(found.name);
      if (!IsDistributedListExtension(ext)) continue;
      ListFile file;
      file.kind = base.kind;
      file.path = found.host_path;
      // Just a plain list with a numeric extension in the nodelist directory counts as our own. A
      // nodediff or an archive lying there is treated as delivered, and so is copied or unpacked.
      file.installed =
          HostPath(AsDirectory(directory)) == HostPath(AsDirectory(nodelist_directory_)) &&
          IsDigits(ext) && base.kind != ListKind::kNodediff;
      Add(std::move(file), true);
    }
  }
}

bool ListFinder::AddGiven(std::string_view name) {
  if (!HostAttributes(HostPath(name), SplitPath(name).name).has_value()) {
    out_ << "Unable to open " << Quoted(name) << ": File not found\n";
    return false;
  }
  ListFile file;
  file.path = name;
  file.given = true;
  std::optional<ListKind> kind = KindByName(name);
  if (kind) file.kind = *kind;
  // Without a known name the kind is still the default here, and the false passed to Add makes it
  // look at the content.
  return Add(std::move(file), kind.has_value());
}

bool ListFinder::Unpack(ListFile& file, DosFile& archive, std::string* member) {
  file.text = NewTemporary();
  UnpackResult unpacked = UnpackArchive(
      archive, file.text, AsDirectory(nodelist_directory_) + std::string(kWorkDirectory));
  if (!unpacked.ok) {
    std::string problem = "Unable to unpack " + Quoted(file.path) + ": " + unpacked.problem;
    if (!unpacked.host_lacks) {
      SetAside(file, problem);
    } else {
      // Unlike SetAside, this leaves the archive under its name, and it sets refused_ even for a
      // file named on the command line.
      out_ << problem << "\n";  // kept: it can be unpacked once the program is there
      refused_ = true;
    }
    return false;
  }
  // Set after success, so that a failed attempt does not mark the file as having a temporary text.
  file.temporary = true;
  *member = SplitPath(unpacked.member).name + SplitPath(unpacked.member).ext;
  out_ << "Unpacked " << Quoted(*member) << " from " << Quoted(file.path) << "\n";
  return true;
}

// Opens the file and makes file.text what the rest reads: a delivered file is opened
// with care and copied (or unpacked) into a temporary file of ours, its size checked
// first; a file of our own or the sysop's is read where it lies.
bool ListFinder::TakeIn(ListFile& file, std::string* member) {
  bool delivered = !file.given && !file.installed;
  DosFile opened;
  int64_t size = 0;
  if (delivered) {
    DeliveryFile delivery = OpenDeliveryFile(file.path, kMaxMemberSize);
    size = delivery.size;
    // A nodelist gets its own message here, since the index limits it further than the general
    // size limit does.
    if (delivery.refusal == DeliveryRefusal::kTooLarge && file.kind == ListKind::kNodelist) {
      SetAside(file, "Not taken in: " + TooLargeToIndex(file.path, size));
      return false;
    }
    if (delivery.refusal != DeliveryRefusal::kNone) {
      SetAside(file, "Not taken in: " + Quoted(file.path) + ": " +
                         DeliveryRefusalText(delivery.refusal, kMaxMemberSize));
      return false;
    }
    opened = std::move(delivery.file);
  } else {
    opened = DosFile::Open(file.path, Access::kRead, Share::kDenyNone);
  }
  // The archive test comes before the index limit below, because that limit is for plain text and
  // an archive's own size does not tell how long its text is. A file that did not open and was not
  // delivered goes on to Add, which reports it when no first line can be read.
  if (opened.is_open() && LooksLikeArchive(opened)) return Unpack(file, opened, member);
  if (!delivered) {
    file.text = file.path;
    return true;
  }
  if (file.kind == ListKind::kNodelist && size > static_cast<int64_t>(kMaxDataPlace)) {
    SetAside(file, "Not taken in: " + TooLargeToIndex(file.path, size));
    return false;
  }
  file.text = NewTemporary();
  if (!CopyIntoNewFile(opened, file.text)) {
    out_ << "Unable to copy " << Quoted(file.path) << " into " << Quoted(nodelist_directory_)
         << "\n";
    // The source stays where it is without being renamed, as the copy failing does not show that
    // the list itself is bad.
    refused_ = true;
    return false;
  }
  file.temporary = true;
  return true;
}

bool ListFinder::Add(ListFile file, bool by_name) {
  // Taken before TakeIn so that the day can come from the original name; file.text may become a
  // temporary name, which carries no day.
  std::string day_name = file.path;
  std::string member;
  if (!TakeIn(file, &member)) return false;
  if (!member.empty()) {
    // A member's name changes the kind of a given file alone; one found by a search keeps the kind
    // of the name it was found under.
    if (std::optional<ListKind> kind = KindByName(member); kind && file.given) {
      file.kind = *kind;
      by_name = true;
    }
    // From "NODELIST.Z52" holding "NODELIST.352" the day is 352, which the archive's own name
    // could not give.
    if (DayOfName(member) != 0) day_name = member;
  }
  std::optional<std::string> first = FirstLineOf(file.text);
  if (!first) {
    out_ << "Unable to read " << Quoted(file.path) << "\n";
    refused_ = !file.given || refused_;
    return false;
  }
  file.first_line = *first;
  if (!by_name) file.kind = KindByContent(file.text);
  file.day = DayOfName(day_name);
  // The first line is asked last, so a day in the name wins when the two differ.
  if (file.day == 0) file.day = ParseNodelistHeader(file.first_line).day.value_or(0);
  files_.push_back(std::move(file));
  return true;
}

}  // namespace zpm
