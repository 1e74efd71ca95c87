#include "foundation/config/config_loader.h"

#include <algorithm>
#include <vector>

#include "foundation/text/macros.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

constexpr int kInputError = 100;  // the run-time error of a failed read
constexpr int kMaxNodeLines = 15;

// The utilities whose Program file and Switches are expanded at load; the others are
// expanded when they are run.
constexpr ProgramSlot kProgramsExpandedAtLoad[] = {
    cfg::kMsgEditor, cfg::kNodeManager, cfg::kEditor,     cfg::kTossMailProgram,
    cfg::kScanMail,  cfg::kTossFiles,   cfg::kImportMail, cfg::kUpdNodelist,
};

ConfigLoadResult Failure(LoadForm form, std::string text) {
  ConfigLoadResult result;
  bool reload = form == LoadForm::kReload;
  result.message = reload ? "! " + text : std::move(text);
  result.errorlevel = reload ? 0 : 2;
  return result;
}

// The stored version "100SW" as the user reads it: "1.00.SW".
std::string VersionText(const std::vector<uint8_t>& data) {
  auto c = [&](size_t i) { return static_cast<char>(data[kConfigSignature.size() + i]); };
  return std::string{c(0), '.', c(1), c(2), '.', c(3), c(4)};
}

bool StartsWith(const std::vector<uint8_t>& data, size_t offset, std::string_view expected) {
  if (data.size() < offset + expected.size()) return false;
  return std::equal(expected.begin(), expected.end(), data.begin() + static_cast<long>(offset),
                    [](char e, uint8_t b) { return static_cast<uint8_t>(e) == b; });
}

DosFile OpenForLoad(std::string_view file_name, LoadForm form, int* error) {
  // A reload tries again: a writer may hold the file for a moment.
  int attempts = form == LoadForm::kReload ? kFileOpenAttempts : 1;
  return OpenWithRetries(file_name, Access::kRead, Share::kDenyWrite, WhenNotFound::kKeepTrying,
                         error, attempts);
}

// Paths, programs and switches reach programs that open them as written, and a macro
// may make them longer than their field: the case stays and the length is kept.
void ExpandField(FieldRecord& record, StringField field) {
  record.SetFullLength(field, ExpandEnvironment(record.Get(field)));
}

void ExpandFields(ConfigRecord& record) {
  for (int i = 0; i < cfg::kPathCount; ++i) ExpandField(record, cfg::PathField(i));
  for (ProgramSlot slot : kProgramsExpandedAtLoad) {
    ExternalProgram program = record.Get(slot);
    ExpandField(program, program_field::kProgramFile);
    ExpandField(program, program_field::kSwitches);
    record.Set(slot, program);
  }
  for (int i = 0; i < cfg::kSemaphoreNameCount; ++i) ExpandField(record, cfg::SemaphoreName(i));
  for (StringField f : {cfg::kLogFile, cfg::kUsernet, cfg::kPcbstats, cfg::kReplyMsg}) {
    ExpandField(record, f);
  }
}

std::string NodeInfoDirectory(const ConfigRecord& record, std::string_view bbs_directory) {
  std::string dir = record.Get(cfg::kCommon);
  if (dir.empty()) dir = std::string(bbs_directory);
  if (dir.empty() || !IsSeparator(dir.back())) dir += '\\';
  return dir;
}

void FillSemaphoreTables(Configuration& config) {
  config.primary_semaphores.fill({});
  config.secondary_semaphores.fill({});
  std::string first = config.record.Get(cfg::kSemaphore1);
  std::string second = config.record.Get(cfg::kSemaphore2);
  for (int k = 1; k <= cfg::kSemaphoreNameCount; ++k) {
    std::string name = config.record.Get(cfg::SemaphoreName(k - 1));
    if (!SplitPath(name).dir.empty()) {
      config.primary_semaphores[k] = name;
      continue;
    }
    config.primary_semaphores[k] = first + name;
    // Without a secondary directory the name would be looked for (and deleted) in
    // whatever the current directory happens to be.
    if (!second.empty()) config.secondary_semaphores[k] = second + name;
  }
}

}  // namespace

void StampSignature(ConfigRecord& record) {
  record.SetChars(cfg::kSignatureOffset, kConfigSignature.size(), kConfigSignature);
  record.SetChars(cfg::kVersionOffset, kConfigVersion.size(), kConfigVersion);
}

ConfigLoadResult ReadConfiguration(std::string_view file_name, LoadForm form,
                                   ConfigRecord& record) {
  std::string shown_name = HostPath(file_name);
  int error = 0;
  DosFile file = OpenForLoad(file_name, form, &error);
  if (!file.is_open()) {
    ConfigLoadResult failed = Failure(form, "Unable to open '" + shown_name + "': File not found");
    failed.held = error == dos_error::kSharingViolation;
    return failed;
  }

  std::vector<uint8_t> data(kConfigSize);
  int64_t got = file.Read(data.data(), data.size());
  file.Close();
  if (got < 0) throw RunTimeError(kInputError);
  data.resize(static_cast<size_t>(got));

  if (!StartsWith(data, cfg::kSignatureOffset, kConfigSignature)) {
    return Failure(form, form == LoadForm::kReload
                             ? "Invalid file structure"
                             : "Unable to read 'SETUP.MGR': Invalid file structure");
  }
  // A version field cut short says nothing about another version: the size check
  // below reports such a file.
  bool version_present = data.size() >= cfg::kVersionOffset + kConfigVersion.size();
  if (version_present && !StartsWith(data, cfg::kVersionOffset, kConfigVersion)) {
    return Failure(form, "Unable to read 'SETUP.MGR': Version " + VersionText(data) +
                             " is not compatible with this version");
  }
  if (data.size() < kConfigSize) {
    return Failure(form, "Unable to read '" + shown_name + "': Incompatible record size");
  }
  record = ConfigRecord(ByteRecord(kConfigSize, data));
  return ConfigLoadResult{true, {}, 0, false};
}

void DeriveConfiguration(std::string_view bbs_directory, Configuration& config) {
  ExpandFields(config.record);
  // Common is taken after expansion, so that a macro in it names a real directory.
  config.node_info_directory = NodeInfoDirectory(config.record, bbs_directory);
  FillSemaphoreTables(config);
}

ConfigLoadResult LoadConfiguration(std::string_view file_name, LoadForm form,
                                   std::string_view bbs_directory, Configuration& config) {
  config.primary_semaphores.fill({});
  config.secondary_semaphores.fill({});
  ConfigLoadResult result = ReadConfiguration(file_name, form, config.record);
  if (result.ok) DeriveConfiguration(bbs_directory, config);
  return result;
}

ConfigLoadResult LoadManagerSetup(std::string_view directory, Configuration& config) {
  std::string file = AsDirectory(directory) + "SETUP.MGR";
  try {
    return LoadConfiguration(file, LoadForm::kStartup, "", config);
  } catch (const RunTimeError&) {
    ConfigLoadResult failed;
    failed.message = "Unable to read '" + file + "'";
    return failed;
  }
}

int NodeLinesShown(const ConfigRecord& record) {
  if (record.Get(cfg::kDisplayInfo) == 0) return 0;
  return std::min<int>(record.Get(cfg::kVisibleNodes), kMaxNodeLines);
}

}  // namespace zpm
