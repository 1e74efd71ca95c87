/*
 * Provides an installation's directories and files one at a time and keeps a running report of the
 * outcome. Directory is silent about a directory that is already there, while File adds one line
 * in every case. A failure or a damaged kept file clears the report's complete flag, which nothing
 * here sets again, and later calls still go ahead.
 */
#include "utilities/zpminit/installation_writer.h"

#include "platform/files/dos_path.h"
#include "platform/files/file_status.h"
#include "platform/files/make_directories.h"
#include "utilities/zpminit/path_store.h"

namespace zpm::init {

void InstallationWriter::Line(const std::string& what, const std::string& name,
                              const std::string& detail) {
  std::string line = what;
  // Pads the word to 11 characters so the names line up: "created" gets four spaces, and a word of
  // 11 or more still gets one.
  line.resize(std::max<size_t>(line.size() + 1, 11), ' ');
  report_.lines.push_back(line + name + (detail.empty() ? "" : ": " + detail));
}

bool InstallationWriter::Directory(const std::string& host_dir) {
  if (KindOfFile(host_dir) == FileKind::kDirectory) return true;
  std::string error;
  if (MakeDirectories(host_dir, &error)) {
    Line("created", WithoutSlash(host_dir));
    return true;
  }
  Line("failed", host_dir, error);
  report_.complete = false;
  return false;
}

void InstallationWriter::File(const InstallationFile& file) {
  std::string wanted = root_ + "/" + file.relative;
  // An existing file is found whatever the case of its name, as the programs
  // find it.
  std::string found = HostPath(wanted);
  bool exists = KindOfFile(found) != FileKind::kMissing;
  if (exists && !force_) {
    if (file.usable(found)) {
      Line("kept", found);
    } else {
      Line("damaged", found, "kept; run zpminit with --force to replace it");
      report_.complete = false;
    }
    return;
  }
  // Writes over the name that was found, so an existing setup.mgr is not joined by a second
  // SETUP.MGR.
  std::string target = exists ? found : wanted;
  if (file.write(target)) {
    Line(exists ? "replaced" : "created", target);
  } else {
    Line("failed", target, "could not be written");
    report_.complete = false;
  }
}

}  // namespace zpm::init
