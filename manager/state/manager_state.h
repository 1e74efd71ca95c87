// Everything the task manager knows during a run, as one plain object: what startup
// established, the configuration, and the main loop's flags and timers.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/config/config_record.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/run/timers.h"
#include "foundation/text/fido_address.h"
#include "manager/state/host.h"
#include "manager/state/manager_data_file.h"
#include "manager/state/monitor_state.h"
#include "manager/state/netmail_headers.h"
#include "manager/state/startup_options.h"
#include "platform/files/dos_file.h"

namespace zpm {

inline constexpr int kMaxNodeLines = 15;

struct ManagerDirectories {
  std::string mailer;       // ZP, then BL.SYS's system directory; ends in "\"
  std::string manager;      // ZPMGR; ends in "\"
  std::string bbs;          // the BBS's environment variable, or Semaphore 1; ends in "\"
  std::string config_file;  // manager + "SETUP.MGR", or the -C: switch
};

// The main loop's flags, remembered stamps and timers.
// A poll or file request for the mailer's outbound that waits while the node is busy.
struct OutboundWork {
  FidoAddress address;
  std::string request_lines;  // empty for a plain poll
};

struct LoopState {
  bool mail_waiting = false;
  bool fax_waiting = false;
  bool scan_enabled = true;      // cleared while ZPNOSCAN.MGR exists
  bool toss_enabled = true;      // ZPNOMAIL.MGR
  bool files_enabled = true;     // ZPNOFILE.MGR
  bool nodelist_enabled = true;  // ZPNOLIST.MGR
  int64_t rescan_stamp = 0;      // full mtime last seen on ZPRESCAN.NOW / ZPRESCAN.MGR
  int64_t route_stamp = 0;       // full mtime last seen on ROUTE.ZP
  // Full mtime of ZPRESCAN.NOW at the end of the last netmail scan; none before it.
  std::optional<int64_t> netmail_stamp;
  uint32_t last_msgid_serial = 0;              // of the last message this run wrote
  std::vector<OutboundWork> outbound_waiting;  // in the order they were asked for
  bool blanked = false;
  bool locked = false;
  std::string lock_password;  // while locked
  std::string typed;          // typed so far towards the lock password
  std::array<int, kMaxNodeLines> indicator_phase{};
  int last_minute = -1;
  Timer poll_timer;
  Timer blanking_timer;
  Timer chime_timer;
  Timer event_timer;
  std::array<int, 3> menu_selection{};  // per menu, remembered between openings
  bool running = false;                 // the main loop has started
  bool timed_work_running = false;      // see RunTimedWork
};

// What the run has done since it started, for the status file and its metrics.
struct RunCounts {
  uint64_t tosses = 0;            // runs of the Toss mail program
  uint64_t scans = 0;             // runs of the Scan mail program
  uint64_t sessions_started = 0;  // mail sessions whose start the monitor handled
};

// The event schedule as startup and the minute check see it.
struct EventState {
  EventRecord default_event;
  EventRecord current_event;
  EventRecord announced_event;
};

struct ManagerState {
  StartupSwitches switches;
  ManagerDirectories dirs;
  Configuration config;
  std::array<FidoAddress, kAkaCount> akas{};
  ManagerData data;                          // fax stamp and RecentAddresses, kept in ZPM_DATA.$$$
  std::vector<NodelistListEntry> nodelists;  // NODELIST.MGR as read at startup
  std::string audio_start;                   // working copies of Audio start and end time
  std::string audio_end;
  LoopState loop;
  RunCounts counts;
  EventState events;
  HostInfo host;
  MonitorState monitor;                // what the task status monitor keeps per node
  NetmailHeaderCache netmail_headers;  // what the netmail folder scan read before
  DosFile run_marker;                  // ZPMGR.RUN, held for the whole run
  std::string exit_message;
  std::string exit_hint;  // a line below the exit message: what to do about it
};

}  // namespace zpm
