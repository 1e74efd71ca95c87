// A small file that exists only while the object lives, under $TMPDIR (else /tmp), with
// a name no other process can have taken.
#pragma once

#include <string>
#include <string_view>

namespace zpm {

class TemporaryFile {
 public:
  // Creates the file (mode 0600) with contents; path() is empty when that failed.
  TemporaryFile(std::string_view prefix, std::string_view contents);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zpm
