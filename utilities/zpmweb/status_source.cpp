/*
 * Keeps one parsed copy of the status file and hands it out as a shared, const snapshot. Current
 * compares change stamps under the mutex and has Read build a new snapshot when they differ; one
 * that a request still holds stays unchanged.
 */
#include "utilities/zpmweb/status_source.h"

#include <utility>
#include <vector>

#include "foundation/records/status_file_names.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"

namespace zpm::web {

StatusSource::StatusSource(std::string directory)
    : directory_(std::move(directory)), snapshot_(std::make_shared<StatusSnapshot>()) {
  if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

std::shared_ptr<const StatusSnapshot> StatusSource::Read(const std::string& host_path) {
  auto snapshot = std::make_shared<StatusSnapshot>();
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(host_path, kMaxStatusBytes);
  // Content that reaches the limit counts as no file, like a failed read.
  if (!bytes || bytes->size() >= kMaxStatusBytes) return snapshot;
  snapshot->present = true;
  snapshot->text.assign(bytes->begin(), bytes->end());
  // The false makes parse return a discarded value instead of throwing; document then stays null
  // while text is kept.
  nlohmann::json document = nlohmann::json::parse(snapshot->text, nullptr, false);
  if (document.is_object()) snapshot->document = std::move(document);
  return snapshot;
}

std::shared_ptr<const StatusSnapshot> StatusSource::Current() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::optional<ChangeStamp> stamp = host_path_.empty() ? std::nullopt : ChangeStampOf(host_path_);
  // Without a stamp the name is looked up afresh, as the file may have appeared since.
  if (!stamp) {
    host_path_ = HostPath(directory_ + std::string(status_file::kFileName));
    stamp = ChangeStampOf(host_path_);
  }
  // The manager replaces the file through a rename: a new file is a new inode.
  if (stamp && stamp_ && stamp->SameAs(*stamp_)) return snapshot_;
  // The stamp is older than the read, so a file replaced in between is noticed at the next call.
  stamp_ = stamp;
  snapshot_ = stamp ? Read(host_path_) : std::make_shared<StatusSnapshot>();
  return snapshot_;
}

}  // namespace zpm::web
