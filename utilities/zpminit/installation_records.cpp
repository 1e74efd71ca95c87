#include "utilities/zpminit/installation_records.h"

#include "foundation/config/new_configuration.h"

namespace zpm::init {
namespace {

// A semaphore name is joined to its directory in a field of 50; the longest
// default name (BLFROZEN.$NODE$ and the like) takes 14 of them.
constexpr size_t kSemaphoreDirectoryMax = 50 - 14;
constexpr size_t kPathMax = 60;
constexpr uint8_t kNoBbs = 255;

// What a field of kFileNameFieldMax leaves for the directory of name.
size_t RoomFor(std::string_view name) {
  return name.size() < kFileNameFieldMax ? kFileNameFieldMax - name.size() : 0;
}

std::string Dir(const InstallationPlan& plan, std::string_view sub) {
  return WithSlash(plan.root) + std::string(sub) + "/";
}

// A file in directory, in a field of kFileNameFieldMax characters; the plan holds no
// name longer than kLongestStoredName.
std::string StoredFile(PathStore& store, const std::string& directory, std::string_view name) {
  return store.Stored(directory, RoomFor(name)) + std::string(name);
}

void SetPaths(ConfigRecord& r, const InstallationPlan& plan, PathStore& store) {
  r.Set(cfg::kSystem, store.Stored(plan.root, kPathMax));
  r.Set(cfg::kTemporary, store.Stored(Dir(plan, "tmp"), kPathMax));
  r.Set(cfg::kSwapping, store.Stored(Dir(plan, "tmp"), kPathMax));
  r.Set(cfg::kSemaphore1, store.Stored(SemaphoreDirectory(plan), kSemaphoreDirectoryMax));
  r.Set(cfg::kNetmail, store.Stored(plan.netmail, kPathMax));
  r.Set(cfg::kNodelist, store.Stored(plan.nodelist, kPathMax));
  r.Set(cfg::kInbound, store.Stored(plan.inbound, kPathMax));
  r.Set(cfg::kSecInbound, plan.sec_inbound.empty() ? "" : store.Stored(plan.sec_inbound, kPathMax));
  r.Set(cfg::kLogFile, StoredFile(store, plan.root, "zpmgr.log"));
  r.Set(cfg::kReplyMsg, StoredFile(store, plan.root, "msgreply.mgr"));
}

// The flag file binkd makes: a name in Semaphore 1, or in Semaphore 2 when
// binkd's flag lies elsewhere.
void SetReceived(ConfigRecord& r, const InstallationPlan& plan, PathStore& store) {
  if (WithSlash(plan.received_directory) != SemaphoreDirectory(plan)) {
    r.Set(cfg::kSemaphore2, store.Stored(plan.received_directory, RoomFor(plan.received_name)));
  }
  r.Set(cfg::kReceived, plan.received_name);
}

ExternalProgram Batch(std::string_view title, const InstallationPlan& plan, PathStore& store,
                      std::string_view name) {
  ExternalProgram program;
  program.Set(program_field::kProgramTitle, title);
  // The runner then asks for a rescan afterwards, and zpmgr reads the netmail folder
  // that the tosser has just filled.
  program.Set(program_field::kDisableRescan, true);
  program.Set(program_field::kProgramFile, StoredFile(store, Dir(plan, "batch"), name));
  return program;
}

void SetPrograms(ConfigRecord& r, const InstallationPlan& plan, PathStore& store) {
  // The DOS mailer's own programs are not there; without crashmail nothing
  // tosses.
  for (ProgramSlot slot : {cfg::kMailReader, cfg::kNodeManager, cfg::kTossMailProgram,
                           cfg::kScanMail, cfg::kTossFiles}) {
    r.Set(slot, ExternalProgram());
  }
  if (!plan.crashmail_config.empty()) {
    r.Set(cfg::kTossMailProgram, Batch("Toss mail", plan, store, kTossMailBatch));
    r.Set(cfg::kScanMail, Batch("Scan mail", plan, store, kScanMailBatch));
  }
  r.Set(cfg::kUpdNodelist, Batch("Upd nodelist", plan, store, kNodelistBatch));
}

void SetSystem(ConfigRecord& r, const InstallationPlan& plan) {
  r.Set(cfg::kName, plan.name);
  r.Set(cfg::kSysOp, plan.sysop);
  r.Set(cfg::kLocation, plan.location);
  r.Set(cfg::kFlags, plan.flags);
  r.Set(cfg::kMaxBps, plan.max_bps);
}

std::string AkaText(const InstallationPlan& plan) { return AddressText(plan.akas.front()); }

}  // namespace

ConfigRecord PlannedConfiguration(const InstallationPlan& plan, PathStore& store) {
  ConfigRecord r = DefaultConfiguration();
  SetPaths(r, plan, store);
  SetReceived(r, plan, store);
  SetPrograms(r, plan, store);
  SetSystem(r, plan);
  r.Set(cfg::kBbsSoftware, kNoBbs);
  r.Set(cfg::kInstlToTheBbs, 0);
  r.Set(cfg::kActiveNodes, 1);
  r.Set(cfg::kVisibleNodes, 1);
  r.Set(cfg::kOutputVisible, 0);  // the batch files write to DIRECTORY/batch.log
  r.Set(cfg::kTimeFormat24Hrs, true);
  return r;
}

BlSys PlannedBlSys(const InstallationPlan& plan, PathStore& store) {
  BlSys bl_sys;
  ConfigRecord defaults = DefaultConfiguration();
  for (size_t i = 0; i < kBlSysColourCount; ++i) {
    bl_sys.colours[i] = defaults.Get(cfg::Colour(BlSysColourSlots()[i]));
  }
  bl_sys.system_directory = store.Stored(plan.root, kBlSysDirectoryLength);
  for (size_t i = 0; i < plan.akas.size() && i < kAkaCount; ++i) bl_sys.akas[i] = plan.akas[i];
  return bl_sys;
}

std::vector<EventRecord> PlannedEvents() {
  EventRecord event;
  event.Set(event_field::kTag, static_cast<uint8_t>('@'));
  event.Set(event_field::kDays, 0x80);  // every day
  event.Set(event_field::kLengthHours, 24);
  return {event};
}

std::vector<TaskStatusRecord> PlannedTaskStatus(const InstallationPlan& plan, PathStore& store) {
  std::string semaphores = store.Stored(SemaphoreDirectory(plan), kSemaphoreDirectoryMax);
  std::vector<TaskStatusRecord> records = {DefaultTaskStatusRecord(semaphores)};
  // binkd runs while its pid file exists: that is node 1's Mailer alive
  // semaphore.
  if (!plan.binkd || plan.binkd_pid_file.empty()) return records;
  TaskStatusRecord binkd = NewTaskStatusRecord(1);
  binkd.Set(task_status_field::kMailerAlive,
            StoredFile(store, DirectoryOf(plan.binkd_pid_file), NameOf(plan.binkd_pid_file)));
  binkd.Set(task_status_field::kWaitingCall, "binkd for " + AkaText(plan) + " waiting for a call");
  binkd.Set(task_status_field::kTaskInactive, "binkd for " + AkaText(plan) + " is not running");
  records.push_back(binkd);
  return records;
}

std::vector<NodelistListEntry> PlannedNodelists() { return {DefaultNodelistListEntry()}; }

}  // namespace zpm::init
