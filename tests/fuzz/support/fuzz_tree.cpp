/*
 * Builds and removes the directory tree in which one fuzz input runs. The constructor empties the
 * root, makes the directories, points the process environment at them and enters c/work; the
 * destructor goes back and deletes the tree. Environment, working directory and root belong to the
 * whole process, so only one FuzzTree may live at a time: a second one would erase the files of
 * the first. The file helpers work on drive C:, and SplitParts and JoinParts turn one input into
 * several byte strings and back.
 */
#include "tests/fuzz/support/fuzz_tree.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/config/config_writer.h"
#include "foundation/config/new_configuration.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "platform/base/bytes.h"

namespace zpm::fuzz {
namespace {

// The C: directories that Configuration and the environment name in DOS form have their lower-case
// counterparts here, so a new name there belongs in this list too.
constexpr const char* kDirectories[] = {"c/zp",      "c/mgr",      "c/sem", "c/sem2", "c/in",
                                        "c/netmail", "c/nodelist", "c/tmp", "c/bbs",  "c/work",
                                        "c/bin",     "d",          "root"};

namespace fs = std::filesystem;

// The process id keeps fuzz processes that run side by side out of each other's trees. An empty
// TMPDIR counts as unset.
std::string TreeRoot() {
  const char* tmp = getenv("TMPDIR");
  std::string base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
  return base + "/zpmfuzz-tree-" + std::to_string(getpid());
}

std::string CurrentDirectoryOrRoot() {
  char buffer[4096];
  return getcwd(buffer, sizeof buffer) ? buffer : "/";
}

}  // namespace

void SetEnvironment(const std::string& name, const std::string& value) {
  const char* old = getenv(name.c_str());
  if (old == nullptr || value != old) setenv(name.c_str(), value.c_str(), 1);
}

void Trap(std::string_view what) {
  // A string_view need not end in NUL, so the length is passed along with the pointer.
  std::fprintf(stderr, "fuzz trap: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

FuzzTree::FuzzTree() : root_(TreeRoot()), saved_cwd_(CurrentDirectoryOrRoot()) {
  std::error_code error;
  // Clears what an earlier process with the same id may have left after an abort, when no
  // destructor ran. The error code keeps a missing root from throwing.
  fs::remove_all(root_, error);
  for (const char* sub : kDirectories) fs::create_directories(Path(sub));
  // Every drive letter maps into the tree; C: and D: exist, the others do not.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // The letter becomes a lower-case directory: ZPM_DRIVE_C points to c below the root,
    // ZPM_DRIVE_Q to q, which is not created.
    SetEnvironment(std::string("ZPM_DRIVE_") + letter,
                   Path(std::string(1, static_cast<char>(letter - 'A' + 'a'))));
  }
  SetEnvironment("ZPM_ROOT", Path("root"));
  SetEnvironment("ZP", "C:\\ZP\\");
  SetEnvironment("ZPMGR", "C:\\MGR\\");
  SetEnvironment("ZPMGROPT", "");
  for (const char* bbs : {"RA", "CONCORD", "PCB"}) SetEnvironment(bbs, "C:\\BBS\\");
  SetEnvironment("PATH", "C:\\BIN");
  SetEnvironment("COMSPEC", "C:\\BIN\\COMMAND.COM");
  // Relative names resolve from here, so this must succeed before any input runs; otherwise files
  // would land in the directory the fuzzer was started from.
  if (chdir(Path("c/work").c_str()) != 0) Trap("cannot enter the fuzz tree");
}

FuzzTree::~FuzzTree() {
  // Leaves the tree before deleting it, so that the process does not stay in a removed directory.
  if (chdir(saved_cwd_.c_str()) != 0) Trap("cannot leave the fuzz tree");
  std::error_code error;
  fs::remove_all(root_, error);
}

// Joins text only: a leading slash still ends up below the root, but ".." is not resolved, so
// relative must be free of it to stay inside.
std::string FuzzTree::Path(std::string_view relative) const {
  return root_ + "/" + std::string(relative);
}

void FuzzTree::Write(std::string_view relative, std::string_view bytes) const {
  std::string path = Path("c/" + std::string(relative));
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A missing file reads as an empty string, just like an empty one; Exists tells the two apart.
std::string FuzzTree::Read(std::string_view relative) const {
  std::ifstream in(Path("c/" + std::string(relative)), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FuzzTree::Exists(std::string_view relative) const {
  return fs::exists(Path("c/" + std::string(relative)));
}

std::vector<std::string> FuzzTree::List(std::string_view relative) const {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code a directory that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : fs::directory_iterator(Path("c/" + std::string(relative)), error)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator's order is unspecified; sorting makes the result the same on every run.
  std::sort(names.begin(), names.end());
  return names;
}

ConfigRecord FuzzTree::Configuration() {
  ConfigRecord config = NewConfiguration("C:\\MGR\\");
  config.Set(cfg::kSemaphore1, "C:\\SEM\\");
  config.Set(cfg::kSemaphore2, "C:\\SEM2\\");
  config.Set(cfg::kInbound, "C:\\IN\\");
  config.Set(cfg::kNetmail, "C:\\NETMAIL\\");
  config.Set(cfg::kNodelist, "C:\\NODELIST\\");
  config.Set(cfg::kTemporary, "C:\\TMP\\");
  config.Set(cfg::kSwapping, "C:\\TMP\\");
  config.Set(cfg::kUserbase, "C:\\BBS\\");
  config.Set(cfg::kSystem, "C:\\BBS\\");
  config.Set(cfg::kLogFile, "C:\\MGR\\ZPMGR.LOG");
  config.Set(cfg::kLogOptions, 0x07FF);
  config.Set(cfg::kVisibleNodes, 4);
  config.Set(cfg::kActiveNodes, 4);
  config.Set(cfg::kBlackoutTimer, 0);
  config.Set(cfg::kAudioControl, 0);
  return config;
}

void FuzzTree::WriteInstallation(const ConfigRecord& config) const {
  // This path goes through the drive map, so the constructor must have set the environment first;
  // the two Write calls below name their files relative to c/ instead.
  WriteConfiguration("C:\\MGR\\SETUP.MGR", config);
  EventRecord event;
  event.Set(event_field::kTag, static_cast<uint8_t>('@'));
  event.Set(event_field::kDays, 0x80);
  event.Set(event_field::kLengthHours, 23);
  event.Set(event_field::kLengthMinutes, 59);
  Write("mgr/EVENT.MGR", std::string(event.raw().begin(), event.raw().end()));
  ByteRecord bl(kBlSysSize);
  // The explicit length keeps the closing NUL as a fifth character; built from the literal alone,
  // the string would stop after four.
  bl.SetChars(0, 5, std::string("XaLu\0", 5));
  bl.SetU16(5, 0x0100);
  bl.SetChars(0x24BE, 71, "C:\\ZP\\");
  bl.SetU16(0x26F8, 2);
  bl.SetU16(0x26FA, 280);
  bl.SetU16(0x26FC, 4711);
  Write("zp/BL.SYS", std::string(bl.raw().begin(), bl.raw().end()));
}

// Stops at max_parts or when fewer than four bytes are left, and drops the rest. The bytes 02 00
// 00 00 'a' 'b' 'c' give the single part "ab"; the lone 'c' cannot hold a length. A length of 0
// gives an empty part.
std::vector<std::string> SplitParts(std::string_view input, size_t max_parts) {
  std::vector<std::string> parts;
  while (parts.size() < max_parts && input.size() >= 4) {
    // Each char goes through uint8_t because a signed char of 0x80 or more would spread its sign
    // over the higher bits. The top byte is widened to uint32_t before the shift, since it could
    // overflow an int.
    uint32_t length = static_cast<uint8_t>(input[0]) | static_cast<uint8_t>(input[1]) << 8 |
                      static_cast<uint8_t>(input[2]) << 16 |
                      static_cast<uint32_t>(static_cast<uint8_t>(input[3])) << 24;
    input.remove_prefix(4);
    size_t take = std::min<size_t>(length, input.size());
    parts.emplace_back(input.substr(0, take));
    input.remove_prefix(take);
  }
  return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
  std::string out;
  for (const std::string& part : parts) {
    uint32_t n = static_cast<uint32_t>(part.size());
    // Lowest byte first, as SplitParts reads it: a part of 258 bytes starts with 02 01 00 00.
    for (int i = 0; i < 4; ++i) out += static_cast<char>((n >> (8 * i)) & 0xFF);
    out += part;
  }
  return out;
}

}  // namespace zpm::fuzz
