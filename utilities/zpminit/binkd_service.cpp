/*
 * Finds binkd's files below a given root by trying fixed relative paths in order. ReadBinkdService
 * takes the first regular unit file, then lets the drop-ins overwrite its user and group through
 * the same ReadUnitFile. The paths have no leading slash, so the root handed in must end in one,
 * as the result of SystemRoot does.
 */
#include "utilities/zpminit/binkd_service.h"

#include <algorithm>

#include "foundation/peers/config_words.h"
#include "foundation/text/text_trim.h"
#include "platform/base/environment.h"
#include "platform/files/dos_find.h"
#include "platform/files/file_status.h"
#include "utilities/zpminit/path_store.h"

namespace zpm::init {
namespace {

constexpr std::string_view kConfigFiles[] = {"etc/binkd/binkd.cfg", "etc/binkd/binkd.conf",
                                             "etc/binkd.conf", "usr/local/etc/binkd.conf"};
constexpr std::string_view kUnitFiles[] = {"etc/systemd/system/binkd.service",
                                           "lib/systemd/system/binkd.service",
                                           "usr/lib/systemd/system/binkd.service"};
constexpr std::string_view kDropInDirectory = "etc/systemd/system/binkd.service.d/";

// Takes User= and Group= from one unit file; the rest of the unit does not matter here.
void ReadUnitFile(const std::string& host_path, BinkdService& service) {
  std::vector<std::string> lines;
  std::string error;  // a unit that cannot be read names no user
  if (!ReadTextLines(host_path, lines, error)) return;
  for (const std::string& line : lines) {
    // Splits at the first "="; a line without one, such as a section header, is skipped. A later
    // User= or Group= overwrites the earlier one, even with an empty value.
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = Trim(line.substr(0, equals));
    std::string value = Trim(line.substr(equals + 1));
    if (key == "User") service.user = value;
    if (key == "Group") service.group = value;
  }
}

std::vector<std::string> DropIns(const std::string& root) {
  std::vector<std::string> names;
  for (const FoundFile& file :
       FindFiles(root + std::string(kDropInDirectory) + "*.conf", attr::kArchive)) {
    names.push_back(file.host_path);
  }
  // The paths share one directory, so sorting them whole sorts by file name: "10-a.conf" is read
  // before "20-b.conf" and loses to it.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string SystemRoot() {
  std::string root = GetEnv(kRootVariable);
  return root.empty() ? "/" : WithSlash(root);
}

std::vector<std::string> BinkdConfigCandidates(const std::string& root) {
  std::vector<std::string> names;
  for (std::string_view file : kConfigFiles) names.push_back(root + std::string(file));
  return names;
}

std::string FindBinkdConfig(const std::string& root) {
  for (const std::string& name : BinkdConfigCandidates(root)) {
    if (KindOfFile(name) != FileKind::kMissing) return name;
  }
  return {};
}

BinkdService ReadBinkdService(const std::string& root) {
  BinkdService service;
  for (std::string_view unit : kUnitFiles) {
    std::string name = root + std::string(unit);
    if (KindOfFile(name) != FileKind::kRegular) continue;
    service.unit = name;
    ReadUnitFile(name, service);
    // The first unit found ends the search even when it names no user.
    break;
  }
  // This runs without a unit too, so a drop-in alone can name the user while service.unit stays
  // empty.
  for (const std::string& drop_in : DropIns(root)) ReadUnitFile(drop_in, service);
  return service;
}

}  // namespace zpm::init
