/*
 * Builds, loads and rewrites the task status file as a whole. The two record makers start from
 * WithDefaultTemplates and then set what differs. Saving loads the records into a vector, changes
 * one there and hands the full list to WriteTaskStatusFile, so no record is patched in place on
 * disk.
 */
#include "foundation/records/task_status_record.h"

#include <string>

#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

namespace f = task_status_field;

constexpr int kInputError = 100;

// The templates, in field order from Logging in to ZPTerminal.
constexpr StringField kTemplates[] = {f::kLoggingIn,   f::kTaskInactive, f::kUserOnline,
                                      f::kWaitingCall, f::kTaskAsleep,   f::kSession,
                                      f::kZpTerminal};

// The template texts of the default record, in the order of kTemplates. The setup
// program's new node records and the monitor's built-in defaults differ from it in
// two texts each, set where they are made.
constexpr std::string_view kDefaultTemplates[7] = {
    "User logging in...",
    "Task is inactive",
    "User: %NAME% from %LOCATION%, %BPS% (%STATUS%)",
    "Waiting for a call or event",
    "Task is frozen",
    "Mail session with %SYSTEM% (%ADDRESS%)",
    "ZenoPost in terminal mode",
};

TaskStatusRecord WithDefaultTemplates(uint8_t node) {
  TaskStatusRecord record;
  record.Set(f::kNode, node);
  // Both arrays are walked by the same index, so a template added to kTemplates needs its text at
  // the same position in kDefaultTemplates.
  for (size_t i = 0; i < std::size(kTemplates); ++i) {
    record.Set(kTemplates[i], kDefaultTemplates[i]);
  }
  return record;
}

std::vector<uint8_t> Concatenate(const std::vector<TaskStatusRecord>& records) {
  std::vector<uint8_t> data;
  data.reserve(records.size() * kTaskStatusRecordSize);
  for (const TaskStatusRecord& r : records) data.insert(data.end(), r.raw().begin(), r.raw().end());
  return data;
}

}  // namespace

TaskStatusRecord NewTaskStatusRecord(uint8_t node) {
  TaskStatusRecord record = WithDefaultTemplates(node);
  // Set after WithDefaultTemplates, which would otherwise overwrite these two texts with its own.
  record.Set(f::kLoggingIn, "User is logging in...");
  record.Set(f::kTaskAsleep, "Task is asleep");
  return record;
}

TaskStatusRecord DefaultTaskStatusRecord(std::string_view semaphore_directory) {
  TaskStatusRecord record = WithDefaultTemplates(0);
  // The directory is joined as given, with no separator added, so it must end with one: "C:\SEM\"
  // gives "C:\SEM\RABUSY.$NODE$". The $NODE$ part is stored literally.
  std::string dir(semaphore_directory);
  record.Set(f::kUserOnlineSemaphore, dir + "RABUSY.$NODE$");
  record.Set(f::kMailerAlive, dir + "BLALIVE.$NODE$");
  record.Set(f::kMailerAsleep, dir + "BLFROZEN.$NODE$");
  record.Set(f::kMailSession, dir + "BLINSESS.$NODE$");
  return record;
}

std::optional<std::vector<TaskStatusRecord>> ReadTaskStatusFile(std::string_view file_name,
                                                                int attempts, int* error) {
  DosFile file = OpenWithRetries(file_name, Access::kRead, Share::kDenyNone,
                                 WhenNotFound::kKeepTrying, error, attempts);
  if (!file.is_open()) return std::nullopt;
  std::vector<TaskStatusRecord> records;
  std::vector<uint8_t> buffer(kTaskStatusRecordSize);
  for (;;) {
    int64_t got = file.Read(buffer.data(), buffer.size());
    // This test must come before the cast below: a negative count turned into size_t would be huge
    // and pass for a full record.
    if (got < 0) throw RunTimeError(kInputError);
    // End of file gives a count of 0 and ends the loop here too. A file of 3000 bytes yields two
    // records, and its last 516 bytes are dropped.
    if (static_cast<size_t>(got) < buffer.size()) break;
    records.emplace_back(ByteRecord(kTaskStatusRecordSize, buffer));
  }
  return records;
}

// Node 0 finds the default record, but an unknown node gives no value; falling back to the default
// is left to the caller.
std::optional<TaskStatusRecord> FindTaskStatus(const std::vector<TaskStatusRecord>& records,
                                               uint8_t node) {
  for (const TaskStatusRecord& r : records) {
    if (r.Get(f::kNode) == node) return r;
  }
  return std::nullopt;
}

bool WriteTaskStatusFile(std::string_view file_name, const std::vector<TaskStatusRecord>& records,
                         int* error) {
  return ReplaceFileAtomically(file_name, Concatenate(records), error);
}

bool SaveTaskStatusRecord(std::string_view file_name, const TaskStatusRecord& record, int* error) {
  int open_error = 0;
  auto records = ReadTaskStatusFile(file_name, 1, &open_error);
  if (!records) {
    // Only a missing file may count as an empty list. After any other failure the write below
    // would replace the file with this one record and lose those of the other nodes.
    if (open_error != dos_error::kFileNotFound) {
      if (error) *error = open_error;
      return false;
    }
    records.emplace();
  }
  uint8_t node = record.Get(f::kNode);
  bool replaced = false;
  for (TaskStatusRecord& r : *records) {
    if (r.Get(f::kNode) == node) {
      r = record;
      replaced = true;
      // Later duplicates of the node stay as they are; FindTaskStatus also takes the first, so it
      // returns the new record.
      break;
    }
  }
  if (!replaced) records->push_back(record);
  return WriteTaskStatusFile(file_name, *records, error);
}

// False stands for an existing file, a failed open and a failed write alike, and no error code is
// passed on.
bool CreateDefaultTaskStatusFile(std::string_view file_name, std::string_view semaphore_directory) {
  int error = 0;
  if (DosFile::Open(file_name, Access::kRead, Share::kDenyNone, &error).is_open()) return false;
  // Only a missing file is created: one we merely failed to open may hold data.
  if (error != dos_error::kFileNotFound) return false;
  return WriteTaskStatusFile(file_name, {DefaultTaskStatusRecord(semaphore_directory)});
}

}  // namespace zpm
