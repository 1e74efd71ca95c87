/*
 * Creates a uniquely named file, fills it and deletes it with the object, distrusting the cached
 * directory listings after creation and removal.
 */
#include "platform/files/temporary_file.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/files/directory_cache.h"

namespace zpm {
namespace {

bool WriteAll(int fd, std::string_view contents) {
  // write may take fewer bytes than asked: if 4 of 10 are taken, the next round offers the other
  // 6.
  while (!contents.empty()) {
    ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written <= 0) return false;
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

TemporaryFile::TemporaryFile(std::string_view prefix, std::string_view contents) {
  const char* tmpdir = std::getenv("TMPDIR");
  std::string pattern = std::string(tmpdir && *tmpdir ? tmpdir : "/tmp") + "/";
  pattern.append(prefix).append("XXXXXX");
  // mkstemp replaces the six X characters in place, so it needs a writable, NUL-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  DistrustDirectoryListings();
  if (fd < 0) return;
  bool written = WriteAll(fd, contents);
  ::close(fd);
  if (written) {
    path_ = name.data();
  } else {
    std::remove(name.data());
  }
}

TemporaryFile::~TemporaryFile() {
  if (path_.empty()) return;
  std::remove(path_.c_str());
  DistrustDirectoryListings();
}

}  // namespace zpm
