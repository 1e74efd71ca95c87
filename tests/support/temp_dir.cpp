/*
 * Creates a uniquely named directory, resolves relative names under it for the file helpers and
 * removes the whole tree on destruction. The two scope guards save a piece of process-wide state,
 * an environment variable or the current directory, change it and put it back. Guards on the same
 * state must end in reverse order of creation, as they do in nested scopes.
 */
#include "tests/support/temp_dir.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace zpm::test {

TempDir::TempDir() {
  std::string base = fs::temp_directory_path().string() + "/zpmtest-XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
  std::vector<char> name(base.begin(), base.end());
  name.push_back('\0');
  if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
  path_ = name.data();
}

TempDir::~TempDir() {
  // Errors go into ec because a destructor must not throw; removal is tried even if the walk stops
  // early.
  std::error_code ec;
  // Make read-only entries removable again.
  for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    // A directory gets its permissions before the iterator moves on into it, so its contents can
    // be listed.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  }
  fs::remove_all(path_, ec);
}

std::string TempDir::Path(std::string_view relative) const {
  // An empty name means the directory itself, which is what List uses by default.
  if (relative.empty()) return path_;
  return path_ + "/" + std::string(relative);
}

void TempDir::Write(std::string_view relative, std::string_view content) const {
  std::string p = Path(relative);
  fs::create_directories(fs::path(p).parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

void TempDir::WriteBytes(std::string_view relative, const std::vector<uint8_t>& content) const {
  // The explicit length lets zero bytes through.
  Write(relative, std::string_view(reinterpret_cast<const char*>(content.data()), content.size()));
}

std::string TempDir::Read(std::string_view relative) const {
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  std::ifstream in(Path(relative), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> TempDir::ReadBytes(std::string_view relative) const {
  std::string s = Read(relative);
  return std::vector<uint8_t>(s.begin(), s.end());
}

bool TempDir::Exists(std::string_view relative) const {
  struct stat st {};
  // lstat does not follow links, so a dangling symbolic link still exists here.
  return lstat(Path(relative).c_str(), &st) == 0;
}

void TempDir::MakeDir(std::string_view relative) const { fs::create_directories(Path(relative)); }

void TempDir::SetTime(std::string_view relative, std::time_t seconds) const {
  // The first entry is the access time, the second the modification time; both get the same value.
  timespec times[2] = {{seconds, 0}, {seconds, 0}};
  utimensat(AT_FDCWD, Path(relative).c_str(), times, 0);
}

std::time_t TempDir::Time(std::string_view relative) const {
  struct stat st {};
  // A missing file gives 0.
  if (stat(Path(relative).c_str(), &st) != 0) return 0;
  return st.st_mtim.tv_sec;
}

std::vector<std::string> TempDir::List(std::string_view relative) const {
  std::vector<std::string> names;
  std::error_code ec;
  // With ec given, a missing directory yields an empty list instead of an exception.
  for (auto& e : fs::directory_iterator(Path(relative), ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ScopedEnv::ScopedEnv(std::string name, std::string_view value) : name_(std::move(name)) {
  // had_ tells a variable that was set but empty from one that was not set. The text is copied
  // because changing the environment can invalidate the pointer.
  if (const char* old = std::getenv(name_.c_str())) {
    had_ = true;
    old_ = old;
  }
  // An empty value removes the variable instead of setting it to empty text.
  if (value.empty()) {
    unsetenv(name_.c_str());
  } else {
    setenv(name_.c_str(), std::string(value).c_str(), 1);
  }
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

ScopedCwd::ScopedCwd(const std::string& dir) : old_(fs::current_path().string()) {
  fs::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  fs::current_path(old_, ec);
}

}  // namespace zpm::test
