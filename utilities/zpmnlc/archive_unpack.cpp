#include "utilities/zpmnlc/archive_unpack.h"

#include <archive.h>
#include <archive_entry.h>

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/program_search.h"
#include "platform/child_process.h"
#include "platform/dos_file.h"
#include "platform/dos_find.h"
#include "platform/dos_path.h"
#include "platform/environment.h"
#include "platform/file_operations.h"

namespace zpm {
namespace {

constexpr int64_t kMaxMemberSize = int64_t{64} << 20;

enum class Kind { kUnknown, kLibarchive, kArj, kArc };

Kind KindOf(std::string_view file) {
  std::optional<std::vector<uint8_t>> head = ReadFileBytes(file, 8);
  if (!head || head->size() < 4) return Kind::kUnknown;
  const std::vector<uint8_t>& h = *head;
  auto starts = [&](std::string_view magic) {
    return h.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), h.begin(),
                      [](char a, uint8_t b) { return uint8_t(a) == b; });
  };
  if (starts("PK\x03\x04") || starts("PK\x05\x06") || starts("Rar!") || starts("7z\xBC\xAF")) {
    return Kind::kLibarchive;
  }
  if (h.size() >= 5 && h[2] == '-' && h[3] == 'l' && h[4] == 'h') return Kind::kLibarchive;
  if (h[0] == 0x60 && h[1] == 0xEA) return Kind::kArj;
  if (h[0] == 0x1A && h[1] >= 1 && h[1] <= 11) return Kind::kArc;
  return Kind::kUnknown;
}

struct ArchiveCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};

// Copies the current entry's data to output; a message when it fails.
std::string CopyEntry(archive* a, DosFile& output) {
  std::array<char, 1 << 16> block;
  int64_t total = 0;
  for (;;) {
    la_ssize_t n = archive_read_data(a, block.data(), block.size());
    if (n == 0) return output.Sync() ? "" : "it cannot be written";
    if (n < 0) return std::string("it is damaged (") + archive_error_string(a) + ")";
    total += n;
    if (total > kMaxMemberSize) return "its file is larger than any nodelist";
    if (output.Write(block.data(), static_cast<size_t>(n)) != n) return "it cannot be written";
  }
}

UnpackResult WithLibarchive(std::string_view file, std::string_view output) {
  UnpackResult result;
  std::unique_ptr<archive, ArchiveCloser> a(archive_read_new());
  archive_read_support_format_all(a.get());
  archive_read_support_filter_all(a.get());
  if (archive_read_open_filename(a.get(), HostPath(file).c_str(), 1 << 16) != ARCHIVE_OK) {
    result.problem = std::string("it cannot be opened (") + archive_error_string(a.get()) + ")";
    return result;
  }
  archive_entry* entry = nullptr;
  while (archive_read_next_header(a.get(), &entry) == ARCHIVE_OK) {
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    const char* name = archive_entry_pathname(entry);
    result.member = name != nullptr ? name : "";
    DosFile out = DosFile::Create(output, Share::kExclusive);
    result.problem = out.is_open() ? CopyEntry(a.get(), out) : "it cannot be written";
    out.Close();
    result.ok = result.problem.empty();
    if (!result.ok) RemoveFile(HostPath(output));
    return result;
  }
  result.problem = "it holds no file";
  return result;
}

// The first program of the list that PATH has.
std::optional<std::string> FindHelper(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    std::string found = name;
    if (FindProgram(found, GetEnv("PATH"), false) == program_kind::kProgram) return HostPath(found);
  }
  return std::nullopt;
}

UnpackResult WithProgram(std::string_view file, std::string_view output,
                         std::string_view work_directory) {
  UnpackResult result;
  std::optional<std::string> program = FindHelper({"arj", "7z", "7za"});
  if (!program) {
    result.problem = "ARJ archives need the program arj or 7z, and this system has neither";
    return result;
  }
  std::string archive = HostPath(file);
  std::string into = HostPath(work_directory) + "/";
  ChildRequest request;
  request.program = *program;
  bool is_arj = program->ends_with("/arj");
  request.argv = is_arj ? std::vector<std::string>{*program, "e", "-y", archive, into}
                        : std::vector<std::string>{*program, "e", "-y", "-o" + into, archive};
  DosFile quiet = DosFile::OpenStream("/dev/null", DosFile::Stream::kReadWrite);
  request.input = request.output = request.error = quiet.fd();
  ChildExit exit = RunChild(request);
  std::vector<FoundFile> files = FindFiles(AsDirectory(work_directory) + "*", attr::kNormal);
  if (exit.start_error != 0 || exit.exit_code != 0 || files.empty()) {
    result.problem = "'" + *program + "' could not unpack it";
  } else if (files.front().size > kMaxMemberSize) {
    result.problem = "its file is larger than any nodelist";
  } else if (!RenameFile(files.front().host_path, HostPath(output))) {
    result.problem = "it cannot be written";
  } else {
    result.ok = true;
    result.member = files.front().name;
  }
  for (const FoundFile& left : FindFiles(AsDirectory(work_directory) + "*", attr::kNormal)) {
    RemoveFile(left.host_path);
  }
  return result;
}

}  // namespace

bool LooksLikeArchive(std::string_view file) { return KindOf(file) != Kind::kUnknown; }

UnpackResult UnpackArchive(std::string_view archive, std::string_view output,
                           std::string_view work_directory) {
  switch (KindOf(archive)) {
    case Kind::kLibarchive: return WithLibarchive(archive, output);
    case Kind::kArj: return WithProgram(archive, output, work_directory);
    case Kind::kArc:
      return UnpackResult{false, "", "ARC archives cannot be unpacked here; unpack it by hand"};
    case Kind::kUnknown: break;
  }
  return UnpackResult{false, "", "it is no archive of a known kind"};
}

}  // namespace zpm
