// Files opened the DOS way: with a sharing mode, and DOS error codes on failure.
//
// Sharing modes become advisory flock locks, always taken without waiting:
// deny-none takes no lock, deny-write a shared lock for readers, and exclusive
// access or any writer with a sharing mode an exclusive lock. A lock that cannot be
// had is a failed open, so the callers' retry loops keep their meaning. Peers that
// lock nothing are never held up. Handles are never inherited by child programs.
//
// The programs' files are regular files (symbolic links followed): a FIFO, a device,
// a socket or a directory under such a name fails to open with access denied, and
// no open ever waits for the other end of a FIFO. Only the streams of child
// programs (OpenStream) take any kind of file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zpm {

namespace dos_error {
constexpr int kInvalidFunction = 1;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kInsufficientMemory = 8;
constexpr int kSharingViolation = 32;
constexpr int kDiskFull = 39;
constexpr int kFileExists = 80;
}  // namespace dos_error

// The DOS error code for an errno value (path_known_missing: ENOENT where the
// directory itself exists gives 2, otherwise 3).
int DosErrorOf(int errno_value, bool directory_exists = true);

// The text DOS showed for an error code in "Unable to open '<NAME>': <text>".
std::string DosErrorText(int dos_error);

// The cause shown on a line of its own below a "File not found" message when the
// file is there but another program held it at every attempt (a sharing violation).
inline constexpr std::string_view kHeldFileCause = "held by another program";

enum class Access { kRead, kWrite, kReadWrite };
struct DeliveryFile;
enum class Share { kDenyNone, kDenyWrite, kExclusive };

class DosFile {
 public:
  DosFile() = default;
  ~DosFile();
  DosFile(DosFile&& other) noexcept;
  DosFile& operator=(DosFile&& other) noexcept;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  // Opens an existing file; on failure the result is closed and *error holds the
  // DOS error code.
  static DosFile Open(std::string_view dos_name, Access access, Share share, int* error = nullptr);
  // Creates a file, or truncates an existing one, for reading and writing.
  static DosFile Create(std::string_view dos_name, Share share, int* error = nullptr);
  // Opens for reading and writing, creating the file when it does not exist.
  static DosFile OpenOrCreate(std::string_view dos_name, Share share, int* error = nullptr);
  // Creates a file that does not exist yet, for reading and writing. Whatever holds the
  // name already, a dangling symbolic link included, is left alone: kFileExists.
  static DosFile CreateNew(std::string_view dos_name, Share share, int* error = nullptr);
  // A stream for a child program: a redirection's file or the null device, of any kind
  // (a device or a FIFO too; not a directory), taken without a lock. The open never
  // waits: a FIFO without a reader fails for writing. kCreate empties a regular file
  // or creates it; kAppend creates it when missing and writes at its end.
  enum class Stream { kRead, kReadWrite, kCreate, kAppend };
  static DosFile OpenStream(std::string_view dos_name, Stream use, int* error = nullptr);
  // Opens an existing file of a directory that is open already (directory_fd, with
  // directory_host its host path ending in "/"), without resolving the path again.
  static DosFile OpenIn(int directory_fd, const std::string& directory_host,
                        const std::string& name, Access access, Share share, int* error = nullptr);

  bool is_open() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  const std::string& host_path() const { return host_path_; }

  // Bytes read (fewer at the end of the file), or -1 on an I/O error.
  int64_t Read(void* buffer, size_t count);
  int64_t ReadAt(int64_t offset, void* buffer, size_t count);
  // Bytes written, or -1 on an I/O error.
  int64_t Write(const void* buffer, size_t count);
  int64_t WriteAt(int64_t offset, const void* buffer, size_t count);
  bool Seek(int64_t offset);
  bool SeekToEnd();
  int64_t Position() const;
  int64_t Size() const;
  // The file's modification time in seconds since the epoch, or -1 when it cannot be read.
  std::time_t ModifiedTime() const;
  bool Truncate(int64_t size);
  // Forces the written data to the disk; false on an I/O error.
  bool Sync();
  // Closes the file; false when the close reported an error.
  bool Close();
  // True when dos_name names this open file now: false when the name was removed or
  // another file put in its place since it was opened.
  bool IsNamedBy(std::string_view dos_name) const;

 private:
  friend DeliveryFile OpenDeliveryFile(std::string_view dos_name, int64_t max_size);
  // What an open takes: the programs' files, or a child's stream.
  enum class Takes { kRegularFile, kStream };
  static DosFile OpenWith(std::string_view dos_name, int flags, Share share, int* error,
                          Takes takes = Takes::kRegularFile);
  // relative empty: host_path is opened as it is.
  static DosFile OpenHost(int directory_fd, std::string host_path, const std::string& relative,
                          int flags, Share share, int* error, Takes takes);
  int fd_ = -1;
  std::string host_path_;
};

// How often a file that another program holds is tried in a row before the open
// counts as failed: a moment's hold by a peer or the setup program passes unnoticed.
inline constexpr int kFileOpenAttempts = 20;

// What a retried open does when the file or its directory does not exist.
enum class WhenNotFound {
  kStop,        // gives up at once: no retry makes a missing file appear
  kKeepTrying,  // counts it as one more failed attempt
  kCreate,      // creates the file (opened for reading and writing; access is ignored)
};

// Opens dos_name, trying up to attempts times in a row while the open fails; *error
// holds the DOS error of the last try (0 on success).
DosFile OpenWithRetries(std::string_view dos_name, Access access, Share share,
                        WhenNotFound not_found, int* error = nullptr,
                        int attempts = kFileOpenAttempts);

// Reads up to max_bytes of a file; no value when it cannot be opened.
std::optional<std::vector<uint8_t>> ReadFileBytes(std::string_view dos_name, size_t max_bytes,
                                                  Share share = Share::kDenyNone,
                                                  int* error = nullptr);

// Replaces a file with data through a temporary file in the same directory and a
// rename, so that a full disk or a crash leaves either the old or the new file whole.
bool ReplaceFileAtomically(std::string_view dos_name, std::span<const uint8_t> data,
                           int* error = nullptr);
// The same without waiting for the disk: for a file rewritten every few seconds that
// nothing is lost with (a status report). Readers still see the old or the new file
// whole; after a crash of the machine it may be the old one.
bool ReplaceFileUnsynced(std::string_view dos_name, std::span<const uint8_t> data,
                         int* error = nullptr);
// The same as ReplaceFileAtomically for a secret: the file (and its temporary file) may be read and
// written by its owner alone (mode 0600), whatever the file it replaces allowed.
bool ReplacePrivateFileAtomically(std::string_view dos_name, std::span<const uint8_t> data,
                                  int* error = nullptr);
// Writes data to a temporary file in the same directory and gives it the name only
// when no file holds that name yet, so that a reader never sees a half-written file
// and nobody else's file is replaced. A name that is taken gives kFileExists.
bool CreateFileAtomically(std::string_view dos_name, std::span<const uint8_t> data,
                          int* error = nullptr);

// A replacement written now and put in place later, for a set of files that must
// appear together: Stage writes the data to a temporary file in the target's
// directory and starts its write-back, so the caller can go on while the disk
// catches up; Commit syncs it and renames it over the target. An object destroyed
// without Commit removes its temporary file.
class StagedReplacement {
 public:
  StagedReplacement() = default;
  ~StagedReplacement();
  StagedReplacement(StagedReplacement&& other) noexcept;
  StagedReplacement& operator=(StagedReplacement&&) = delete;
  StagedReplacement(const StagedReplacement&) = delete;
  StagedReplacement& operator=(const StagedReplacement&) = delete;

  bool Stage(std::string_view dos_name, std::span<const uint8_t> data, int* error = nullptr);
  bool Commit(int* error = nullptr);
  // Syncs the staged file and closes it without renaming it: the temporary file is
  // then the caller's (ReplacementSet renames it). On failure it is removed.
  bool Sync(int* error = nullptr);
  const std::string& temporary() const { return temp_; }
  const std::string& target() const { return target_; }

 private:
  void Discard();
  int fd_ = -1;
  std::string temp_;
  std::string target_;
};

}  // namespace zpm
