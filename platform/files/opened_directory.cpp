/*
 * Keeps one directory stream open and does all the work of a scan through it. List reads the
 * entries, filters them by mask and attributes and stats them relative to the stream's descriptor;
 * ReadHead opens a listed name relative to the same descriptor. Both are const yet share the
 * stream, and List moves its position, so calls to List on one object must not overlap.
 */
#include "platform/files/opened_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/files/change_stamp.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"

namespace zpm {
namespace {

DIR* Stream(void* dir) { return static_cast<DIR*>(dir); }

bool MatchesOne(const std::vector<std::string>& masks, std::string_view name) {
  return std::any_of(masks.begin(), masks.end(),
                     [&](const std::string& mask) { return MatchesWildcard(mask, name); });
}

ListedFile ListedOf(std::string name, const struct stat& st) {
  ListedFile file;
  file.attributes = AttributesOfMode(st.st_mode, name);
  file.stamp = DosStampOfUnix(st.st_mtim.tv_sec);
  FileVersion& v = file.version;
  v.device = static_cast<uint64_t>(st.st_dev);
  v.inode = static_cast<uint64_t>(st.st_ino);
  v.size = static_cast<int64_t>(st.st_size);
  v.mtime_ns = NanosecondsOf(st.st_mtim);
  v.ctime_ns = NanosecondsOf(st.st_ctim);
  // Moved last, since the attributes are worked out from the name above.
  file.name = std::move(name);
  return file;
}

}  // namespace

OpenedDirectory::OpenedDirectory(std::string_view dos_directory)
    : host_path_(dos_directory.empty() ? std::string() : HostPath(AsDirectory(dos_directory))) {
  // The closing slash lets a file name be appended directly.
  if (!host_path_.empty() && host_path_.back() != '/') host_path_ += '/';
  dir_ = opendir(host_path_.empty() ? "." : host_path_.c_str());
}

OpenedDirectory::~OpenedDirectory() {
  if (dir_) closedir(Stream(dir_));
}

// The source is left with a null stream, so its destructor does not close the one taken over.
OpenedDirectory::OpenedDirectory(OpenedDirectory&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)), host_path_(std::move(other.host_path_)) {}

std::vector<ListedFile> OpenedDirectory::List(const std::vector<std::string>& masks,
                                              uint8_t search_attributes) const {
  std::vector<ListedFile> found;
  if (!dir_) return found;
  DIR* d = Stream(dir_);
  // Starts from the first entry again, so List can be called repeatedly and picks up changes.
  rewinddir(d);
  while (dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    if (name == "." || name == ".." || !MatchesOne(masks, name)) continue;
    struct stat st {};
    // Flags of 0 follow symbolic links, so a link is listed with its target's data. Entries that
    // cannot be examined, such as dangling links or files just deleted, are skipped.
    if (fstatat(dirfd(d), e->d_name, &st, 0) != 0) continue;
    ListedFile file = ListedOf(std::string(name), st);
    if (AdmittedBy(file.attributes, search_attributes)) found.push_back(std::move(file));
  }
  // readdir promises no order; names compare by byte, so upper case sorts before lower case.
  std::sort(found.begin(), found.end(),
            [](const ListedFile& a, const ListedFile& b) { return a.name < b.name; });
  return found;
}

std::optional<FileHead> OpenedDirectory::ReadHead(const std::string& name, size_t max_bytes,
                                                  Share share, int* error) const {
  if (!dir_) {
    if (error) *error = dos_error::kPathNotFound;
    return std::nullopt;
  }
  DosFile file =
      DosFile::OpenIn(dirfd(Stream(dir_)), host_path_, name, Access::kRead, share, error);
  if (!file.is_open()) return std::nullopt;
  FileHead head;
  head.bytes.resize(max_bytes);
  size_t done = 0;
  // One read for a file that fits: a short read of a regular file is its end.
  while (done < max_bytes) {
    ssize_t n = ::read(file.fd(), head.bytes.data() + done, max_bytes - done);
    // A signal cut the read off before any data came, so it is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (error) *error = dos_error::kAccessDenied;
      return std::nullopt;
    }
    done += static_cast<size_t>(n);
    // With max_bytes 4096, a 100-byte file ends here after one read, and a longer file ends the
    // loop once 4096 bytes are in.
    if (n == 0 || done < max_bytes) break;
  }
  head.bytes.resize(done);
  // Closed explicitly so that the result reaches the caller; a failed close still returns the
  // bytes.
  head.closed = file.Close();
  return head;
}

}  // namespace zpm
