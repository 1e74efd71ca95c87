/*
 * Recognizes an archive by its first bytes and brings its first regular file to the output name.
 * Zip, rar, lha and 7-Zip are read in this process through libarchive. An ARJ archive is copied
 * into the work directory, where an outside program first lists it and then unpacks the one chosen
 * member, which is renamed to the output. Every step reports trouble as a phrase in
 * UnpackResult::problem, worded to follow the archive's name. The size limit is applied before
 * unpacking and again while data is written.
 */
#include "utilities/zpmnlc/archive_unpack.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/launch/program_search.h"
#include "platform/base/environment.h"
#include "platform/files/delivery_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "platform/process/child_process.h"
#include "utilities/zpmnlc/archive_listing.h"
#include "utilities/zpmnlc/file_copy.h"

namespace zpm {
namespace {

// Far more than the listing of any nodelist archive.
constexpr int64_t kMaxListingSize = int64_t{1} << 20;
constexpr std::string_view kTooLarge = "its file is larger than any nodelist";

enum class Kind { kUnknown, kLibarchive, kArj, kArc };

// Leaves the file at position 0, since libarchive reads on from where the descriptor stands. Bytes
// a short file does not have stay zero in h, and fewer than four are no archive.
Kind KindOf(DosFile& file) {
  std::array<uint8_t, 8> h{};
  int64_t got = file.ReadAt(0, h.data(), h.size());
  file.Seek(0);
  if (got < 4) return Kind::kUnknown;
  auto starts = [&](std::string_view magic) {
    return std::equal(magic.begin(), magic.end(), h.begin(),
                      [](char a, uint8_t b) { return uint8_t(a) == b; });
  };
  // The second zip mark is that of an archive without members: it counts as an archive here and
  // fails later for holding no file.
  if (starts("PK\x03\x04") || starts("PK\x05\x06") || starts("Rar!") || starts("7z\xBC\xAF")) {
    return Kind::kLibarchive;
  }
  // The lha method, such as "-lh5-", stands after two other header bytes, so this test needs five
  // bytes.
  if (got >= 5 && h[2] == '-' && h[3] == 'l' && h[4] == 'h') return Kind::kLibarchive;
  if (h[0] == 0x60 && h[1] == 0xEA) return Kind::kArj;
  if (h[0] == 0x1A && h[1] >= 1 && h[1] <= 11) return Kind::kArc;
  return Kind::kUnknown;
}

UnpackResult Refused(std::string problem) { return UnpackResult{false, "", std::move(problem)}; }

// Frees the reader on every way out of WithLibarchive. The descriptor stays open, as it belongs to
// the caller's DosFile.
struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

// Copies the current entry's data to output; a message when it fails.
std::string CopyEntry(archive* a, DosFile& output) {
  std::array<char, 1 << 16> block;
  int64_t total = 0;
  for (;;) {
    la_ssize_t n = archive_read_data(a, block.data(), block.size());
    // Zero is the end of the entry. The text counts as written only once it is synced.
    if (n == 0) return output.Sync() ? "" : "it cannot be written";
    if (n < 0) return std::string("it is damaged (") + archive_error_string(a) + ")";
    total += n;
    // The size in the header may be absent or wrong, so the bytes are counted as well. The test
    // stands before the write: output never grows past kMaxMemberSize.
    if (total > kMaxMemberSize) return std::string(kTooLarge);
    if (output.Write(block.data(), static_cast<size_t>(n)) != n) return "it cannot be written";
  }
}

// The first regular entry's data into output; its size, where the archive tells it,
// is checked before anything is written.
UnpackResult FirstEntry(archive* a, archive_entry* entry, std::string_view output) {
  UnpackResult result;
  const char* name = archive_entry_pathname(entry);
  result.member = name != nullptr ? name : "";
  if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > kMaxMemberSize) {
    result.problem = kTooLarge;
    return result;
  }
  DosFile out = DosFile::Create(output, Share::kExclusive);
  result.problem = out.is_open() ? CopyEntry(a, out) : "it cannot be written";
  // Closed before the removal below, which takes away a partly written output, so a failure leaves
  // no half list behind.
  out.Close();
  result.ok = result.problem.empty();
  if (!result.ok) RemoveFile(HostPath(output));
  return result;
}

UnpackResult WithLibarchive(DosFile& file, std::string_view output) {
  std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
  archive_read_support_format_all(a.get());
  archive_read_support_filter_all(a.get());
  if (archive_read_open_fd(a.get(), file.fd(), 1 << 16) != ARCHIVE_OK) {
    return Refused(std::string("it cannot be opened (") + archive_error_string(a.get()) + ")");
  }
  archive_entry* entry = nullptr;
  while (archive_read_next_header(a.get(), &entry) == ARCHIVE_OK) {
    // Directories, links and other special entries are passed over; the first regular file decides
    // the result, even when it is refused.
    if (archive_entry_filetype(entry) == AE_IFREG) return FirstEntry(a.get(), entry, output);
  }
  return Refused("it holds no file");
}

// The first unpacking program that PATH has: 7z reads ARJ archives as well, takes
// member names literally and lists them in a form meant for programs.
std::optional<UnpackProgram> FindHelper() {
  for (const char* name : {"7z", "7za", "arj"}) {
    std::string found = name;
    // FindProgram gets found to change, and HostPath(found) below relies on it holding the place
    // of the program afterwards.
    if (FindProgram(found, GetEnv("PATH"), false) == program_kind::kProgram) {
      return UnpackProgram{HostPath(found), std::string_view(name) == "arj"
                                                ? UnpackProgram::kArj
                                                : UnpackProgram::kSevenZip};
    }
  }
  return std::nullopt;
}

// Runs the program with its output into output (a file of ours, or /dev/null); no
// file it writes may grow past max_file_size.
bool RunHelper(const UnpackProgram& program, std::vector<std::string> arguments,
               std::string_view output, int64_t max_file_size) {
  // Both files must stay open until RunChild returns, because the request holds only their
  // descriptors.
  DosFile out = output.empty() ? DosFile::OpenStream("/dev/null", DosFile::Stream::kReadWrite)
                               : DosFile::Create(output, Share::kExclusive);
  DosFile quiet = DosFile::OpenStream("/dev/null", DosFile::Stream::kReadWrite);
  ChildRequest request;
  request.program = program.path;
  request.argv = std::move(arguments);
  request.argv.insert(request.argv.begin(), program.path);
  // Input from /dev/null gives a program that asks a question end of file at once, instead of
  // leaving the run waiting for an answer.
  request.input = request.error = quiet.fd();
  request.output = out.fd();
  request.max_file_size = max_file_size;
  ChildExit exit = RunChild(request);
  // Any exit code but 0 is a failure, so 7z's code 1 for mere warnings refuses the archive too.
  return exit.start_error == 0 && exit.exit_code == 0;
}

// The one file the program unpacked into directory (a regular file, not a link),
// synced like every file of ours; empty when there is not exactly one.
std::string UnpackedFile(const std::string& directory) {
  // Directories and hidden files are searched for as well, so that anything extra makes the count
  // differ from one. Both programs unpack with "e", which drops stored paths, so the file lies
  // directly in directory.
  std::vector<FoundFile> found =
      FindFiles(AsDirectory(directory) + "*.*",
                attr::kNormal | attr::kHidden | attr::kSystem | attr::kDirectory);
  if (found.size() != 1) return {};
  DeliveryFile file = OpenDeliveryFile(found.front().host_path, kMaxMemberSize);
  bool usable = file.refusal == DeliveryRefusal::kNone && file.file.Sync();
  return usable ? found.front().host_path : std::string();
}

// Lists the copy of the archive, picks its first file and unpacks that one alone.
UnpackResult UnpackCopy(const UnpackProgram& program, const std::string& work,
                        std::string_view output) {
  // work must end in a slash, which WithProgram sees to; the names are simply appended.
  std::string archive = work + "ARCHIVE.ARJ";
  std::string listing = work + "LISTING.TXT";
  std::string into = work + "MEMBER";
  std::string shown = SplitPath(program.path).name;
  if (!RunHelper(program, ListingArguments(program, archive), listing, kMaxListingSize)) {
    return Refused("'" + shown + "' could not list it");
  }
  std::optional<std::vector<uint8_t>> text = ReadFileBytes(listing, kMaxListingSize);
  std::optional<ArchiveMember> member =
      text ? FirstFileOf(program, std::string(text->begin(), text->end())) : std::nullopt;
  if (!member) return Refused("it holds no file");
  UnpackResult result;
  result.member = member->name;
  // The order of the tests matters: size and name are settled from the listing alone, and the
  // program unpacks only when both pass. A size of exactly kMaxMemberSize is still accepted.
  if (member->size < 0) {
    result.problem = "its listing gives no size for its file";
  } else if (member->size > kMaxMemberSize) {
    result.problem = kTooLarge;
  } else if (!NameFitsProgram(program, member->name)) {
    result.problem = "the name of its file cannot be given to '" + shown + "'";
  } else if (!MakeDirectory(into) ||
             !RunHelper(program, ExtractArguments(program, archive, into, member->name), "",
                        kMaxMemberSize)) {
    result.problem = "'" + shown + "' could not unpack it";
  } else if (std::string file = UnpackedFile(into);
             file.empty() || !RenameFile(file, HostPath(output))) {
    result.problem = "'" + shown + "' did not unpack one regular file from it";
  } else {
    result.ok = true;
  }
  return result;
}

UnpackResult WithProgram(DosFile& file, std::string_view output, std::string_view work_directory) {
  std::optional<UnpackProgram> program = FindHelper();
  if (!program) {
    UnpackResult result =
        Refused("ARJ archives need the program 7z or arj, and this system has neither");
    // Tells the caller to keep the archive for a later try, unlike the refusals that blame the
    // archive.
    result.host_lacks = true;
    return result;
  }
  std::string work = HostPath(work_directory);
  if (!work.ends_with('/')) work += '/';
  // Files left by a stopped run would spoil this one: an old file in MEMBER would make
  // UnpackedFile count two.
  RemoveDirectoryTree(work);
  UnpackResult result;
  // Checked before the copy, so that an oversized archive takes no disk space.
  if (file.Size() > kMaxMemberSize) {
    result = Refused("it is larger than any nodelist archive");
  } else if (!MakeDirectory(work) || !CopyIntoNewFile(file, work + "ARCHIVE.ARJ")) {
    result = Refused("it cannot be copied into '" + work + "'");
  } else {
    result = UnpackCopy(*program, work, output);
  }
  // Reached after success and failure alike; by now the result holds only text, and the output has
  // its own name.
  RemoveDirectoryTree(work);
  return result;
}

}  // namespace

// True for ARC as well, though UnpackArchive refuses it: the caller then gets a message that names
// the kind.
bool LooksLikeArchive(DosFile& archive) { return KindOf(archive) != Kind::kUnknown; }

UnpackResult UnpackArchive(DosFile& archive, std::string_view output,
                           std::string_view work_directory) {
  // Only the ARJ branch touches work_directory.
  switch (KindOf(archive)) {
    case Kind::kLibarchive: return WithLibarchive(archive, output);
    case Kind::kArj: return WithProgram(archive, output, work_directory);
    case Kind::kArc: return Refused("ARC archives cannot be unpacked here; unpack it by hand");
    case Kind::kUnknown: break;
  }
  return Refused("it is no archive of a known kind");
}

}  // namespace zpm
