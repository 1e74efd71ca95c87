// SEMAFORE.MGR: a plain sequence of 1242-byte TaskStatusRecords, one per node (node 0
// is the default record), each naming the semaphores the task status monitor looks
// for and the seven status-line templates.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/records/field_record.h"
#include "platform/files/dos_file.h"

namespace zpm {

constexpr size_t kTaskStatusRecordSize = 1242;
inline constexpr std::string_view kTaskStatusFileName = "SEMAFORE.MGR";

namespace task_status_field {
inline constexpr ByteField kNode{0};  // 0 = the default record
// Semaphore names.
inline constexpr StringField kUserOnlineSemaphore{1, 50};
inline constexpr StringField kMailerAlive{52, 50};
inline constexpr StringField kMailerAsleep{103, 50};
inline constexpr StringField kMailSession{154, 50};
// Status-line templates.
inline constexpr StringField kLoggingIn{205, 60};
inline constexpr StringField kTaskInactive{266, 60};
inline constexpr StringField kUserOnline{327, 60};
inline constexpr StringField kWaitingCall{388, 60};
inline constexpr StringField kTaskAsleep{449, 60};
inline constexpr StringField kSession{510, 60};
inline constexpr StringField kZpTerminal{571, 60};
inline constexpr uint16_t kReservedOffset = 632;  // 610 bytes, zero in new records
}  // namespace task_status_field

class TaskStatusRecord : public FieldRecord {
 public:
  TaskStatusRecord() : FieldRecord(kTaskStatusRecordSize) {}
  explicit TaskStatusRecord(ByteRecord bytes) : FieldRecord(std::move(bytes)) {}
};

// The record the setup program starts from for a node it has no record of: empty
// semaphore names (the default record's are used) and its own template texts.
TaskStatusRecord NewTaskStatusRecord(uint8_t node);

// The node-0 record of a new SEMAFORE.MGR; semaphore_directory is the Semaphore 1
// path of the new configuration, written in front of each semaphore name.
TaskStatusRecord DefaultTaskStatusRecord(std::string_view semaphore_directory);

// Every whole record of the file, in file order; a trailing part of a record is
// ignored. No value when the file cannot be opened after `attempts` tries (*error
// then holds the DOS error of the last one). A read error throws RunTimeError.
std::optional<std::vector<TaskStatusRecord>> ReadTaskStatusFile(std::string_view file_name,
                                                                int attempts = 1,
                                                                int* error = nullptr);

// The first record for node, if any.
std::optional<TaskStatusRecord> FindTaskStatus(const std::vector<TaskStatusRecord>& records,
                                               uint8_t node);

// Replaces the whole file atomically with records.
bool WriteTaskStatusFile(std::string_view file_name, const std::vector<TaskStatusRecord>& records,
                         int* error = nullptr);

// Overwrites the first record with the same node number, or appends the record;
// creates the file when it does not exist. The file is replaced atomically.
bool SaveTaskStatusRecord(std::string_view file_name, const TaskStatusRecord& record,
                          int* error = nullptr);

// Creates file_name with the single DefaultTaskStatusRecord when no such file exists.
// An existing (even locked) file is left alone. True when the file was created.
bool CreateDefaultTaskStatusFile(std::string_view file_name, std::string_view semaphore_directory);

}  // namespace zpm
