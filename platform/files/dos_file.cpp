/*
 * Opens, reads, writes and replaces host files under DOS names, turning errno values into DOS
 * error codes. The opens of DosFile all end in OpenHost, which opens the descriptor, checks its
 * kind, takes the lock and only then stores it, so a DosFile that is open has passed all three
 * steps. The whole-file replacements go another way: WriteUnsynced fills a temporary file beside
 * the target, SyncAndClose puts it on disk where that is wanted, and a rename gives it its name.
 * StagedReplacement splits that path in two, with its descriptor marking whether a temporary file
 * is still its own to remove.
 */
#include "platform/files/dos_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/files/directory_cache.h"
#include "platform/files/dos_path.h"

namespace zpm {

std::string DosErrorText(int dos_error) {
  switch (dos_error) {
    case dos_error::kFileNotFound: return "File not found";
    case dos_error::kPathNotFound: return "Path not found";
    case dos_error::kTooManyOpenFiles: return "Too many open files";
    case dos_error::kSharingViolation: return "Sharing violation";
    case dos_error::kDiskFull: return "Insufficient diskspace";
    default: return "Access denied";
  }
}

int DosErrorOf(int errno_value, bool directory_exists) {
  switch (errno_value) {
    // ENOENT alone does not tell which part of the path is missing, so the caller's look at the
    // parent directory decides: for "a/b" a missing "a" gives 3 and a missing "b" gives 2.
    case ENOENT: return directory_exists ? dos_error::kFileNotFound : dos_error::kPathNotFound;
    case ENOTDIR: return dos_error::kPathNotFound;
    case EMFILE:
    case ENFILE: return dos_error::kTooManyOpenFiles;
    // This is what flock with LOCK_NB reports when another holder is in the way.
    case EWOULDBLOCK: return dos_error::kSharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:  // a file that may grow no further: full, as far as the writer can tell
      return dos_error::kDiskFull;
    case ENOMEM: return dos_error::kInsufficientMemory;
    case EBADF: return dos_error::kInvalidHandle;
    case EEXIST: return dos_error::kFileExists;
    default: return dos_error::kAccessDenied;
  }
}

namespace {

bool ParentExists(const std::string& host_path) {
  size_t slash = host_path.rfind('/');
  // The slash stays in the directory part so that "/name" yields "/" and not an empty string;
  // "a/b" yields "a/", and a bare name means the current directory.
  std::string dir = slash == std::string::npos ? "." : host_path.substr(0, slash + 1);
  struct stat st {};
  return stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void SetError(int* error, int value) {
  if (error) *error = value;
}

// The lock a sharing mode stands for: 0 none, else LOCK_SH or LOCK_EX.
int LockFor(int flags, Share share) {
  if (share == Share::kDenyNone) return 0;
  // The mask is needed because the access mode shares the word with other flags: O_RDWR | O_CREAT
  // must count as writing. So kDenyWrite gives LOCK_SH for O_RDONLY and LOCK_EX for O_RDWR.
  bool writes = (flags & O_ACCMODE) != O_RDONLY;
  return (share == Share::kExclusive || writes) ? LOCK_EX : LOCK_SH;
}

int FlagsFor(Access access) {
  return access == Access::kRead ? O_RDONLY : access == Access::kWrite ? O_WRONLY : O_RDWR;
}

int FlagsFor(DosFile::Stream use) {
  switch (use) {
    case DosFile::Stream::kRead: return O_RDONLY;
    case DosFile::Stream::kReadWrite: return O_RDWR;
    case DosFile::Stream::kCreate: return O_WRONLY | O_CREAT | O_TRUNC;
    case DosFile::Stream::kAppend: return O_WRONLY | O_CREAT | O_APPEND;
  }
  return O_RDONLY;
}

// True when fd is a kind of file the open takes; a stream is made blocking again for
// its reader, the child. A regular file keeps O_NONBLOCK, which changes nothing there.
bool TakesKind(int fd, bool stream, int* error) {
  struct stat st {};
  // The kind is asked of the open descriptor and not of the name, so the answer holds for the very
  // file that will be used.
  if (fstat(fd, &st) != 0) {
    SetError(error, DosErrorOf(errno));
    return false;
  }
  if (S_ISREG(st.st_mode)) return true;
  // A directory opens without complaint for reading, so it has to be turned away here, for streams
  // as well.
  if (!stream || S_ISDIR(st.st_mode)) {
    SetError(error, dos_error::kAccessDenied);
    return false;
  }
  // F_SETFL replaces all the status flags it can change, so the present ones are read first;
  // otherwise a kAppend stream would lose its O_APPEND.
  int flags = fcntl(fd, F_GETFL);
  if (flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return true;
  SetError(error, DosErrorOf(errno));
  return false;
}

}  // namespace

DosFile::~DosFile() { Close(); }

DosFile::DosFile(DosFile&& other) noexcept
    : fd_(other.fd_), host_path_(std::move(other.host_path_)) {
  // The source must give up the descriptor, or its destructor would close the file under the new
  // owner.
  other.fd_ = -1;
}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
  // Without this test a self-assignment would close the file and then keep nothing of it.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    host_path_ = std::move(other.host_path_);
    other.fd_ = -1;
  }
  return *this;
}

DosFile DosFile::OpenWith(std::string_view dos_name, int flags, Share share, int* error,
                          Takes takes) {
  // An empty name fails here and never reaches openat; the result still carries a host path.
  if (dos_name.empty()) {
    DosFile file;
    file.host_path_ = HostPath(dos_name);
    SetError(error, dos_error::kFileNotFound);
    return file;
  }
  return OpenHost(AT_FDCWD, HostPath(dos_name), {}, flags, share, error, takes);
}

DosFile DosFile::OpenHost(int directory_fd, std::string host_path, const std::string& relative,
                          int flags, Share share, int* error, Takes takes) {
  DosFile file;
  file.host_path_ = std::move(host_path);
  // With a relative name openat starts from directory_fd, and host_path_ serves the parent check
  // and host_path() alone. The pointer is taken from the member, after the move, and stays good
  // because the string is not changed again before the open.
  const char* name = relative.empty() ? file.host_path_.c_str() : relative.c_str();
  // O_NONBLOCK: a FIFO's open must not wait for its other end; O_NOCTTY: a terminal
  // device never becomes the controlling terminal.
  int fd = ::openat(directory_fd, name, flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
  // The pass's listings must show a file this process may just have created.
  if (flags & O_CREAT) DistrustDirectoryListings();
  if (fd < 0) {
    SetError(error, DosErrorOf(errno, ParentExists(file.host_path_)));
    return file;
  }
  if (!TakesKind(fd, takes == Takes::kStream, error)) {
    ::close(fd);
    return file;
  }
  int lock = LockFor(flags, share);
  // The lock belongs to this one open of the file, so a second open in the same process competes
  // for it too, and closing the descriptor gives it up.
  if (lock != 0 && flock(fd, lock | LOCK_NB) != 0) {
    // The close below may change errno, so the cause of the failed lock is kept first.
    int saved = errno;
    ::close(fd);
    SetError(error, DosErrorOf(saved));
    return file;
  }
  file.fd_ = fd;
  SetError(error, 0);
  return file;
}

DosFile DosFile::OpenIn(int directory_fd, const std::string& directory_host,
                        const std::string& name, Access access, Share share, int* error) {
  // directory_host must already end in "/", since the two parts are joined as they are.
  return OpenHost(directory_fd, directory_host + name, name, FlagsFor(access), share, error,
                  Takes::kRegularFile);
}

DosFile DosFile::Open(std::string_view dos_name, Access access, Share share, int* error) {
  return OpenWith(dos_name, FlagsFor(access), share, error);
}

DosFile DosFile::Create(std::string_view dos_name, Share share, int* error) {
  // Truncate only once the lock is ours, never a file that somebody else holds.
  DosFile file = OpenWith(dos_name, O_RDWR | O_CREAT, share, error);
  if (file.is_open() && !file.Truncate(0)) {
    // The code is worked out before Close, which could overwrite errno. The caller gets a closed
    // file, so is_open() is the one test it needs.
    SetError(error, DosErrorOf(errno));
    file.Close();
  }
  return file;
}

DosFile DosFile::OpenOrCreate(std::string_view dos_name, Share share, int* error) {
  return OpenWith(dos_name, O_RDWR | O_CREAT, share, error);
}

DosFile DosFile::CreateNew(std::string_view dos_name, Share share, int* error) {
  // O_EXCL never follows a symbolic link, dangling or not.
  return OpenWith(dos_name, O_RDWR | O_CREAT | O_EXCL, share, error);
}

DosFile DosFile::OpenStream(std::string_view dos_name, Stream use, int* error) {
  return OpenWith(dos_name, FlagsFor(use), Share::kDenyNone, error, Takes::kStream);
}

// Keeps reading until count bytes are in or the end is reached, so a short result means the end of
// the file: of 512 bytes asked for, a first read of 200 is followed by one for 312. An error gives
// -1 even when some bytes have arrived, and the position has then moved by those bytes.
int64_t DosFile::Read(void* buffer, size_t count) {
  if (fd_ < 0) return -1;
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::read(fd_, static_cast<char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

// Moves the file's one position, so a plain Read or Write afterwards goes on behind these bytes.
int64_t DosFile::ReadAt(int64_t offset, void* buffer, size_t count) {
  return Seek(offset) ? Read(buffer, count) : -1;
}

int64_t DosFile::Write(const void* buffer, size_t count) {
  if (fd_ < 0) return -1;
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd_, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      // Unlike Read, a failure after some progress returns what was written: 4096 of 8192 bytes
      // when the disk fills up halfway. A caller must therefore compare the result with count and
      // not just test for -1.
      return done > 0 ? static_cast<int64_t>(done) : -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t DosFile::WriteAt(int64_t offset, const void* buffer, size_t count) {
  return Seek(offset) ? Write(buffer, count) : -1;
}

// An offset beyond the end is accepted and does not grow the file until something is written
// there.
bool DosFile::Seek(int64_t offset) {
  return fd_ >= 0 && offset >= 0 && lseek(fd_, offset, SEEK_SET) == offset;
}

bool DosFile::SeekToEnd() { return fd_ >= 0 && lseek(fd_, 0, SEEK_END) >= 0; }

int64_t DosFile::Position() const { return fd_ >= 0 ? lseek(fd_, 0, SEEK_CUR) : -1; }

int64_t DosFile::Size() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::time_t DosFile::ModifiedTime() const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return st.st_mtime;
}

// Leaves the position where it was; a size above the present one extends the file with zero bytes.
bool DosFile::Truncate(int64_t size) { return fd_ >= 0 && ftruncate(fd_, size) == 0; }

bool DosFile::Sync() { return fd_ >= 0 && ::fsync(fd_) == 0; }

bool DosFile::Close() {
  if (fd_ < 0) return true;
  int result = ::close(fd_);
  // Given up even when close failed, because Linux has released the number by then and a second
  // close could hit a file opened since. Closing again is harmless and returns true.
  fd_ = -1;
  return result == 0;
}

bool DosFile::IsNamedBy(std::string_view dos_name) const {
  struct stat opened {};
  struct stat named {};
  if (fd_ < 0 || fstat(fd_, &opened) != 0) return false;
  if (stat(HostPath(dos_name).c_str(), &named) != 0) return false;
  // Both numbers are compared because an inode number is unique only within its device. Since stat
  // follows symbolic links, a link to the open file counts as naming it.
  return opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

DosFile OpenWithRetries(std::string_view dos_name, Access access, Share share,
                        WhenNotFound not_found, int* error, int attempts) {
  // This is also the error reported when attempts is zero or less and the loop never runs.
  int last = dos_error::kFileNotFound;
  // The tries follow each other without a pause, and every kind of failure is tried again, not
  // just a sharing violation; the one early end is a missing name under kStop.
  for (int attempt = 0; attempt < attempts; ++attempt) {
    DosFile file = not_found == WhenNotFound::kCreate
                       ? DosFile::OpenOrCreate(dos_name, share, &last)
                       : DosFile::Open(dos_name, access, share, &last);
    if (file.is_open()) {
      SetError(error, 0);
      return file;
    }
    bool missing = last == dos_error::kFileNotFound || last == dos_error::kPathNotFound;
    if (missing && not_found == WhenNotFound::kStop) break;
  }
  SetError(error, last);
  return DosFile();
}

std::optional<std::vector<uint8_t>> ReadFileBytes(std::string_view dos_name, size_t max_bytes,
                                                  Share share, int* error) {
  DosFile file = DosFile::Open(dos_name, Access::kRead, share, error);
  if (!file.is_open()) return std::nullopt;
  // The whole of max_bytes is allocated before reading, however small the file is, so the limit is
  // also the memory cost. A longer file is cut at the limit without an error, and an empty one
  // gives an empty vector, not a missing value.
  std::vector<uint8_t> data(max_bytes);
  int64_t n = file.Read(data.data(), data.size());
  if (n < 0) {
    SetError(error, dos_error::kAccessDenied);
    return std::nullopt;
  }
  data.resize(static_cast<size_t>(n));
  return data;
}

namespace {

// Creates temp (mode taken from target when it exists; a private file is its owner's
// alone from its first byte) and writes data into it; the open descriptor, or -1 with
// temp removed.
int WriteUnsynced(const std::string& temp, const std::string& target, std::span<const uint8_t> data,
                  int* error, bool private_file = false) {
  // O_TRUNC lets a temporary file left behind under the same name be reused.
  int fd =
      ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, private_file ? 0600 : 0644);
  DistrustDirectoryListings();
  if (fd < 0) {
    // The target's parent can be asked about because the temporary file lies in the same
    // directory.
    SetError(error, DosErrorOf(errno, ParentExists(target)));
    return -1;
  }
  struct stat old {};
  if (private_file) {
    fchmod(fd, 0600);  // also when a left-over temporary file had another mode
  } else if (stat(target.c_str(), &old) == 0) {
    // Unlike the mode given to open, fchmod is not narrowed by the umask, so a target with mode
    // 0640 is replaced by a file with exactly 0640.
    fchmod(fd, old.st_mode & 07777);
  }
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that takes nothing is treated as a full disk, so the loop cannot spin. The code is
      // set before the clean-up calls, which may change errno.
      SetError(error, DosErrorOf(n < 0 ? errno : ENOSPC));
      ::close(fd);
      ::unlink(temp.c_str());
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return fd;
}

// Syncs and closes a file written by WriteUnsynced; on failure temp is removed.
bool SyncAndClose(int fd, const std::string& temp, int* error) {
  bool ok = true;
  if (fsync(fd) != 0) {
    SetError(error, DosErrorOf(errno));
    ok = false;
  }
  // The descriptor is closed even after a failed fsync, but the first error is the one reported.
  if (::close(fd) != 0 && ok) {
    SetError(error, DosErrorOf(errno));
    ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    DistrustDirectoryListings();
  }
  return ok;
}

// Writes data to temp and syncs it; on failure temp is removed.
bool WriteTemporaryFile(const std::string& temp, const std::string& target,
                        std::span<const uint8_t> data, int* error, bool private_file = false) {
  int fd = WriteUnsynced(temp, target, data, error, private_file);
  // A failed write has already removed its temporary file and set the error, so -1 goes no
  // further.
  return fd >= 0 && SyncAndClose(fd, temp, error);
}

std::string TemporaryNameFor(const std::string& target) {
  // Staying beside the target keeps both names on one file system, which rename requires; the
  // process id keeps two processes writing the same target apart.
  return target + ".tmp-" + std::to_string(getpid());
}

// Renames temp to target unless target exists; file systems without the atomic
// no-replace rename get a hard link instead, which is just as exclusive.
int RenameWithoutReplacing(const std::string& temp, const std::string& target) {
  // Returns 0 or the errno value itself, and leaves the temporary file to the caller on failure.
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  // Only the answers that mean "not supported here" lead to the link; others, EEXIST among them,
  // are final. After the link both names stand for one file, so removing temp leaves the target
  // whole.
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  if (::link(temp.c_str(), target.c_str()) != 0) return errno;
  ::unlink(temp.c_str());
  return 0;
}

}  // namespace

namespace {

// Renames a written temporary file over its target; on failure temp is removed.
bool RenameIntoPlace(const std::string& temp, const std::string& target, int* error) {
  DistrustDirectoryListings();
  // The name passes from the old file to the new in one step, and a reader that has the old one
  // open keeps it.
  if (std::rename(temp.c_str(), target.c_str()) != 0) {
    SetError(error, DosErrorOf(errno));
    ::unlink(temp.c_str());
    return false;
  }
  SetError(error, 0);
  return true;
}

}  // namespace

bool ReplaceFileAtomically(std::string_view dos_name, std::span<const uint8_t> data, int* error) {
  std::string target = HostPath(dos_name);
  std::string temp = TemporaryNameFor(target);
  // The order matters: the data is synced before the rename, so that after a crash the name cannot
  // stand for contents that never reached the disk.
  return WriteTemporaryFile(temp, target, data, error) && RenameIntoPlace(temp, target, error);
}

bool ReplaceFileUnsynced(std::string_view dos_name, std::span<const uint8_t> data, int* error) {
  std::string target = HostPath(dos_name);
  std::string temp = TemporaryNameFor(target);
  int fd = WriteUnsynced(temp, target, data, error);
  if (fd < 0) return false;
  // Some file systems report a failed write only at close, so the old file is not replaced until
  // this has succeeded.
  if (::close(fd) != 0) {
    SetError(error, DosErrorOf(errno));
    ::unlink(temp.c_str());
    return false;
  }
  return RenameIntoPlace(temp, target, error);
}

bool ReplacePrivateFileAtomically(std::string_view dos_name, std::span<const uint8_t> data,
                                  int* error) {
  std::string target = HostPath(dos_name);
  std::string temp = TemporaryNameFor(target);
  return WriteTemporaryFile(temp, target, data, error, true) &&
         RenameIntoPlace(temp, target, error);
}

bool CreateFileAtomically(std::string_view dos_name, std::span<const uint8_t> data, int* error) {
  std::string target = HostPath(dos_name);
  std::string temp = TemporaryNameFor(target);
  if (!WriteTemporaryFile(temp, target, data, error)) return false;
  int failure = RenameWithoutReplacing(temp, target);
  DistrustDirectoryListings();
  if (failure != 0) {
    SetError(error, failure == EEXIST ? dos_error::kFileExists : DosErrorOf(failure));
    ::unlink(temp.c_str());
    return false;
  }
  SetError(error, 0);
  return true;
}

StagedReplacement::~StagedReplacement() { Discard(); }

// The source is left with -1, which makes its Discard do nothing; otherwise it would remove the
// temporary file now owned here.
StagedReplacement::StagedReplacement(StagedReplacement&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temp_(std::move(other.temp_)),
      target_(std::move(other.target_)) {}

bool StagedReplacement::Stage(std::string_view dos_name, std::span<const uint8_t> data,
                              int* error) {
  // Staging again drops an earlier file that was not yet committed, before its name is
  // overwritten.
  Discard();
  target_ = HostPath(dos_name);
  temp_ = TemporaryNameFor(target_);
  fd_ = WriteUnsynced(temp_, target_, data, error);
  // Start the write-back now; Commit only waits for what is left of it.
  if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  return fd_ >= 0;
}

bool StagedReplacement::Commit(int* error) {
  if (fd_ < 0) {
    SetError(error, dos_error::kInvalidHandle);
    return false;
  }
  // SyncAndClose closes the descriptor whatever the outcome, so the object lets go of it first. A
  // second Commit then fails with kInvalidHandle.
  int fd = std::exchange(fd_, -1);
  return SyncAndClose(fd, temp_, error) && RenameIntoPlace(temp_, target_, error);
}

bool StagedReplacement::Sync(int* error) {
  if (fd_ < 0) {
    SetError(error, dos_error::kInvalidHandle);
    return false;
  }
  // With fd_ at -1 the destructor no longer removes the temporary file, and a later Commit is
  // refused, so the rename falls to the caller.
  return SyncAndClose(std::exchange(fd_, -1), temp_, error);
}

void StagedReplacement::Discard() {
  // The descriptor alone tells whether a temporary file is owned; temp_ keeps its old name after
  // Commit or Sync and proves nothing.
  if (fd_ < 0) return;
  ::close(std::exchange(fd_, -1));
  ::unlink(temp_.c_str());
  DistrustDirectoryListings();
}

}  // namespace zpm
