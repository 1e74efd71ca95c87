/*
 * Sets up the demo's directories and files and reports on each step. InstallDemo makes the
 * directories first, since the later steps write into them, then goes through the files of the
 * manager, the mailer and the BBS and the batch scripts. Each file passes through Provide with two
 * callbacks, one that judges an existing file and one that makes a new one; SetAside moves a
 * rejected file away in between. The outcome goes into one shared InstallReport, whose ok flag is
 * only ever cleared, so a single failed file marks the whole run while the remaining files are
 * still tried.
 */
#include "tools/zpmdemo/demo_install.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <system_error>

#include "foundation/config/config_loader.h"
#include "foundation/config/config_writer.h"
#include "foundation/config/new_configuration.h"
#include "foundation/nodelist/nodelist_index.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/records/task_status_record.h"
#include "manager/bbs/bbs_records.h"
#include "manager/history/history_records.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/process/clock.h"
#include "platform/process/own_program.h"
#include "tools/zpmdemo/demo_activity.h"
#include "tools/zpmdemo/demo_batch_files.h"
#include "tools/zpmdemo/demo_layout.h"
#include "tools/zpmdemo/demo_nodelist.h"

namespace zpm::demo {
namespace {

namespace fs = std::filesystem;

// The configuration's default colours in BL.SYS order (Header, Highlight, Clock, Data
// entry, Error, Normal text, Frame, Window text, Window frames, Window select, Window
// highlight).
constexpr std::array<uint8_t, kBlSysColourCount> kBlSysColours = {2, 14,  7,   3,  12, 3,
                                                                  1, 113, 116, 14, 127};

std::string Text(std::string_view view) { return std::string(view); }

// A damaged file moves out of the way under the first free name NAME.bad, NAME.bad2 ...
bool SetAside(std::string_view dos_name, InstallReport& report) {
  std::string host = HostPath(dos_name);
  // The names end at NAME.bad99. When all are taken, or the rename fails, the file stays where it
  // is and the run counts as failed.
  for (int n = 1; n < 100; ++n) {
    std::string target = host + ".bad" + (n > 1 ? std::to_string(n) : "");
    std::error_code error;
    if (fs::exists(target, error)) continue;
    if (std::rename(host.c_str(), target.c_str()) != 0) break;
    report.lines.push_back("set aside  " + std::string(dos_name) + " (unreadable) as " + target);
    return true;
  }
  report.lines.push_back("failed     " + std::string(dos_name) + " is unreadable and in the way");
  report.ok = false;
  return false;
}

// The common shape of every file: keep it when usable, else (set it aside and) make it.
void Provide(std::string_view dos_name, const std::function<bool()>& usable,
             const std::function<bool()>& make, InstallReport& report) {
  bool exists = fs::exists(HostPath(dos_name));
  // The usable callback is asked only about a file that exists, so it need not deal with a missing
  // one. A callback that just returns true makes presence the whole test.
  if (exists && usable()) {
    report.lines.push_back("kept       " + std::string(dos_name));
    return;
  }
  // Without this return, make would write over a damaged file that could not be moved, and its
  // content would be lost.
  if (exists && !SetAside(dos_name, report)) return;
  if (make()) {
    report.lines.push_back("created    " + std::string(dos_name));
  } else {
    report.lines.push_back("failed     " + std::string(dos_name) + " could not be written");
    report.ok = false;
  }
}

bool MakeDirectories(const std::string& root, InstallReport& report) {
  for (std::string_view relative : kHostDirectories) {
    std::error_code error;
    // A directory that is already there is no error for create_directories, so a repeated run
    // passes through here without harm.
    fs::create_directories(fs::path(root) / relative, error);
    if (error) {
      report.lines.push_back("failed     " + root + "/" + Text(relative) + ": " + error.message());
      report.ok = false;
      // The first failure ends the whole installation: InstallDemo returns the report at once and
      // no file is tried.
      return false;
    }
  }
  report.lines.push_back("directories ready under " + root);
  return true;
}

// Everything not set here keeps the value a fresh BlSys starts with. Only the first address slot
// is filled.
BlSys DemoBlSys() {
  BlSys bl_sys;
  bl_sys.colours = kBlSysColours;
  bl_sys.system_directory = path::kMailer;
  bl_sys.akas[0] = ParseAddress(kMainAka);
  return bl_sys;
}

// The file argument is a bare name, since the batch directory is put in front of it here. It has
// to match a name in DemoBatchFiles, or the configuration points to a script that is not
// installed.
ExternalProgram Utility(std::string_view title, std::string_view file,
                        std::string_view switches = "") {
  ExternalProgram program;
  program.Set(program_field::kProgramTitle, title);
  program.Set(program_field::kProgramFile, Text(path::kBatch) + Text(file));
  program.Set(program_field::kSwitches, switches);
  return program;
}

// The programs behind the manager's keys: each a small script that notes its run.
void SetKeyPrograms(ConfigRecord& record) {
  record.Set(cfg::kMailReader, Utility("Mail reader", "MAILREAD.BAT"));
  record.Set(cfg::kNodeManager, Utility("Nodelist manager", "NODEMGR.BAT"));
  record.Set(cfg::kFaxViewer, Utility("Fax viewer", "FAXVIEW.BAT", "%FAXFILE1%"));
  record.Set(cfg::kMsgEditor, Utility("Message editor", "MSGEDIT.BAT", "%FILE%"));
  // Each row holds a title and the switches. All three keys run the same FKEY.BAT and differ only
  // in what they pass to it.
  const char* keys[][2] = {{"Show the node's task", "/N$NODE$ /T$[PADTASK]"},
                           {"Poll the uplink", "POLL 2:280/1"},
                           {"Daily maintenance now", "DAILY"}};
  // The bound has to follow the number of rows in keys; function keys are counted from 0 here.
  for (int k = 0; k < 3; ++k) {
    record.Set(cfg::FunctionKey(k), Utility(keys[k][0], "FKEY.BAT", keys[k][1]));
  }
}

// Some settings share a directory on purpose of the demo's small layout: kInbound and kSecInbound
// are one, and kCommon and kUserbase both lead to the BBS directory that InstallBbsFiles fills.
void SetPaths(ConfigRecord& record) {
  record.Set(cfg::kSystem, path::kManager);
  record.Set(cfg::kTemporary, path::kTemporary);
  record.Set(cfg::kSwapping, path::kSwapping);
  record.Set(cfg::kSemaphore1, path::kSemaphore1);
  record.Set(cfg::kSemaphore2, path::kSemaphore2);
  record.Set(cfg::kCommon, path::kBbs);
  record.Set(cfg::kPackets, path::kPackets);
  record.Set(cfg::kNetmail, path::kNetmail);
  record.Set(cfg::kNodelist, path::kNodelist);
  record.Set(cfg::kInbound, path::kInbound);
  record.Set(cfg::kSecInbound, path::kInbound);
  record.Set(cfg::kUserbase, path::kBbs);
  record.Set(cfg::kLogFile, path::kLogFile);
  record.Set(cfg::kReplyMsg, Text(path::kManager) + "MSGREPLY.MGR");
}

void SetSystem(ConfigRecord& record) {
  record.Set(cfg::kName, "ZPM Demo System");
  record.Set(cfg::kSysOp, "Demo Sysop");
  record.Set(cfg::kLocation, "Cologne");
  record.Set(cfg::kPhone1, "49-221-555-4711");
  record.Set(cfg::kFlags, "CM,XA,V34");
  record.Set(cfg::kMaxBps, 33600);
}

EventRecord Event(char tag, uint8_t hour, uint8_t minute, uint8_t length_hours,
                  uint8_t length_minutes, std::string_view filename) {
  EventRecord event;
  event.Set(event_field::kTag, static_cast<uint8_t>(tag));
  event.Set(event_field::kDays, 0x80);  // every day
  event.Set(event_field::kStartHour, hour);
  event.Set(event_field::kStartMinute, minute);
  event.Set(event_field::kLengthHours, length_hours);
  event.Set(event_field::kLengthMinutes, length_minutes);
  event.Set(event_field::kFilename, filename);
  return event;
}

bool WriteEvents(const std::string& file_name) {
  std::vector<uint8_t> data;
  // The '@' event starts at 00:00 and lasts 24 hours, so it covers the whole day; the 'E' event
  // runs DAILY.BAT in a window from 04:00 to 04:30. The list must contain what FindDefaultEvent
  // looks for, or EventsUsable would reject the file on the next run.
  for (const EventRecord& e :
       {Event('@', 0, 0, 24, 0, ""), Event('E', 4, 0, 0, 30, Text(path::kBatch) + "DAILY.BAT")}) {
    data.insert(data.end(), e.raw().begin(), e.raw().end());
  }
  return ReplaceFileAtomically(file_name, data);
}

// A file that reads well but has no default event counts as damaged too, so Provide sets it aside
// and writes a new one.
bool EventsUsable(const std::string& file_name) {
  auto events = ReadEventFile(file_name);
  return events && FindDefaultEvent(*events);
}

bool NodelistUsable() {
  NodelistIndex index = OpenNodelistIndex(path::kNodelist);
  // The result is taken out before the index is closed, and the index is closed whether it was
  // usable or not.
  bool usable = index.usable;
  CloseNodelistIndex(index);
  return usable;
}

// Writes by host path, while Provide checks the same script by its DOS path. Both must lead to one
// directory, so path::kBatch has to map to bin/ under root.
bool WriteBatchFile(const std::string& root, const BatchFile& batch) {
  std::string host = root + "/bin/" + Text(batch.name);
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(batch.text.data()),
                                 batch.text.size());
  // The mode is set only after the write has succeeded; 0755 lets everyone run the script and only
  // the owner change it.
  return ReplaceFileAtomically(host, bytes) && chmod(host.c_str(), 0755) == 0;
}

// NODELIST.MGR with the one default entry, so that the manager looks for
// NODELIST.* and NODEDIFF.* in the inbound.
bool WriteNodelistNames(const std::string& dos_name) {
  NodelistListEntry entry;
  entry.Set(nodelist_field::kNodelistName, "NODELIST");
  entry.Set(nodelist_field::kNodediffName, "NODEDIFF");
  return ReplaceFileAtomically(dos_name, entry.raw());
}

// The order matters: the task status file must be in place before SETUP.MGR is made, because
// DemoConfiguration relies on it being there.
void InstallManagerFiles(InstallReport& report) {
  std::string manager(path::kManager);
  std::string semaphores = manager + Text(kTaskStatusFileName);
  Provide(
      semaphores,
      [&] {
        auto records = ReadTaskStatusFile(semaphores);
        // A file that can be read but holds no records is treated as damaged, as is an empty
        // nodelist list below.
        return records && !records->empty();
      },
      [&] { return CreateDefaultTaskStatusFile(semaphores, path::kSemaphore1); }, report);
  std::string names = manager + "NODELIST.MGR";
  Provide(
      names, [&] { return !ReadNodelistFile(names).empty(); },
      [&] { return WriteNodelistNames(names); }, report);
  std::string setup = manager + "SETUP.MGR";
  Provide(
      setup,
      [&] {
        // Serves only as the target of a trial read and is then dropped; an existing setup is
        // never changed by the demo's settings.
        ConfigRecord record;
        return ReadConfiguration(setup, LoadForm::kStartup, record).ok;
      },
      [&] { return WriteConfiguration(setup, DemoConfiguration()).ok; }, report);
  std::string events = manager + "EVENT.MGR";
  Provide(
      events, [&] { return EventsUsable(events); }, [&] { return WriteEvents(events); }, report);
}

// The sysop manual from beside this program, so that F1 in the demo's setup program
// finds it in the manager directory. A build without the manual installs none.
void InstallManual(InstallReport& report) {
  // The limit is 1,048,576 bytes and applies both to the manual beside the program and to the
  // installed copy.
  constexpr size_t kLargestManual = 1 << 20;
  std::optional<std::vector<uint8_t>> manual =
      ReadFileBytes(OwnProgramDirectory() + "ZPMGR.DOC", kLargestManual);
  if (!manual) return;
  std::string target = Text(path::kManager) + "ZPMGR.DOC";
  // Stricter than the other checks: the installed copy must equal the program's manual byte for
  // byte. After an update the old copy is therefore set aside and the new one written, and a copy
  // edited by hand is replaced in the same way.
  Provide(
      target, [&] { return ReadFileBytes(target, kLargestManual) == manual; },
      [&] { return ReplaceFileAtomically(target, *manual); }, report);
}

void InstallMailerFiles(InstallReport& report) {
  std::string bl_sys = Text(path::kMailer) + "BL.SYS";
  Provide(
      bl_sys, [&] { return ReadBlSys(Text(path::kMailer)).ok; },
      [&] { return WriteBlSys(bl_sys, DemoBlSys()); }, report);
  // Stays empty when the nodelist is kept. Its text is added after Provide has returned, so that
  // it follows the line about the failed file.
  std::string error;
  Provide(
      Text(path::kNodelist) + "NODELIST.BLX", [] { return NodelistUsable(); },
      [&] { return WriteDemoNodelist(path::kNodelist, &error); }, report);
  if (!error.empty()) report.lines.push_back("           " + error);
  // The week's nodediff, to drop into the inbound: zpmgr finds it after the next mail
  // and runs NODELIST.BAT, which applies it with zpmnlc.
  std::string diff = std::string(path::kSamples) + "NODEDIFF." + std::to_string(kDemoNodediffDay);
  // Kept in a local variable because the callback passes on a view of these bytes, which must stay
  // valid until Provide returns.
  std::string text = DemoNodediffText();
  Provide(
      diff, [] { return true; },
      [&] {
        return ReplaceFileAtomically(diff,
                                     {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
      },
      report);
  // The inbound history of task 1 decides for both directions: once it exists,
  // WriteStartingHistories is not called again and the sample sessions are not added a second
  // time.
  std::string history = Text(path::kMailer) + HistoryFileName(HistoryKind::kInbound, 1);
  Provide(
      history, [] { return true; },
      [] { return WriteStartingHistories(Text(path::kMailer), SystemClock().Now()); }, report);
}

// Presence alone counts for both files, so lists that have since changed are kept. This also lets
// the empty USERON.BBS pass on the next run, where a check for content would reject it.
void InstallBbsFiles(InstallReport& report) {
  // No one on-line yet: the BBS's own list of its lines, empty.
  Provide(
      Text(path::kBbs) + "USERON.BBS", [] { return true; },
      [] { return ReplaceFileAtomically(Text(path::kBbs) + "USERON.BBS", {}); }, report);
  Provide(
      Text(path::kBbs) + Text(kRaLastCallFileName), [] { return true; },
      [] { return WriteCallerLog(Text(path::kBbs)); }, report);
}

}  // namespace

// Starts from the general defaults and overrides only what the demo needs, so a setting not named
// here or in the helpers keeps its value from NewConfiguration.
ConfigRecord DemoConfiguration() {
  // SEMAFORE.MGR exists by now, so NewConfiguration leaves it alone.
  ConfigRecord record = NewConfiguration(path::kManager);
  SetPaths(record);
  SetSystem(record);
  record.Set(cfg::kActiveNodes, kDemoNodes);
  record.Set(cfg::kVisibleNodes, kDemoNodes);
  record.Set(cfg::kDisplayInfo, 1);
  // Derived from kDemoNodes like the two node counts above, so a change of that constant carries
  // through to all three.
  record.Set(cfg::kInstlToTheBbs, kDemoNodes + 1);
  record.Set(cfg::kBbsSoftware, 0);    // RemoteAccess: RABUSY.n and USERON.BBS
  record.Set(cfg::kOutputVisible, 0);  // the batch files write to batch.log
  record.Set(cfg::kTimeFormat24Hrs, true);
  record.Set(cfg::kTossMailProgram, Utility("Toss mail", "TOSSMAIL.BAT"));
  record.Set(cfg::kScanMail, Utility("Scan mail", "SCANMAIL.BAT"));
  record.Set(cfg::kTossFiles, Utility("Toss files", "TOSSFILE.BAT"));
  record.Set(cfg::kImportMail, Utility("Import mail", "IMPORT.BAT"));
  record.Set(cfg::kUpdNodelist, Utility("Upd nodelist", "NODELIST.BAT"));
  SetKeyPrograms(record);
  return record;
}

InstallReport InstallDemo(const std::string& root) {
  InstallReport report;
  if (!MakeDirectories(root, report)) return report;
  InstallManagerFiles(report);
  InstallManual(report);
  InstallMailerFiles(report);
  InstallBbsFiles(report);
  for (const BatchFile& batch : DemoBatchFiles()) {
    std::string dos_name = Text(path::kBatch) + Text(batch.name);
    // An existing script is kept even when DemoBatchFiles holds a different text for it, so
    // changes made by the sysop survive. To get the built-in text again, the script has to be
    // removed first.
    Provide(
        dos_name, [] { return true; }, [&] { return WriteBatchFile(root, batch); }, report);
  }
  return report;
}

}  // namespace zpm::demo
