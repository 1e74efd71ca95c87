// Writing an installation's files: each one is created when missing, kept when
// it is there (replaced only with --force), and reported on a line of its own.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zpm::init {

struct WriteReport {
  bool complete = true;  // false when a file could not be written or a kept one is damaged
  std::vector<std::string> lines;
};

struct InstallationFile {
  std::string relative;                            // below the installation directory
  std::function<bool(const std::string&)> usable;  // a kept file reads as valid
  std::function<bool(const std::string&)> write;   // writes the file; false on failure
};

class InstallationWriter {
 public:
  InstallationWriter(std::string root, bool force) : root_(std::move(root)), force_(force) {}

  // Creates the directory (and its parents) when missing.
  bool Directory(const std::string& host_dir);
  // Provides one file (its name is passed to usable and write as a host path).
  void File(const InstallationFile& file);

  WriteReport& report() { return report_; }

 private:
  void Line(const std::string& what, const std::string& name, const std::string& detail = "");

  std::string root_;
  bool force_;
  WriteReport report_;
};

}  // namespace zpm::init
