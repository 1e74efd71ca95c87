// Every BBS file the task manager reads, for the BBS the first byte names: USERON.BBS,
// NODES.DAT, PCBoard's USERNET and PCBSTATS, LASTCALL.BBS and LASTCALL.DAT, USERS.BBS
// and USERINFO.DAT; through the monitor's BBS lines, the callers' log (Ctrl-L) with
// its user information, and the line queries of the rules.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manager/bbs/bbs_lines.h"
#include "manager/bbs/bbs_records.h"
#include "manager/history/caller_history.h"
#include "manager/history/user_info.h"
#include "manager/monitor/task_monitor.h"
#include "tests/fuzz/support/fuzz_manager.h"

namespace {

constexpr const char* kFiles[] = {"USERON.BBS",   "NODES.DAT",    "USERNET.DAT", "PCBSTATS.DAT",
                                  "LASTCALL.BBS", "LASTCALL.DAT", "USERS.BBS",   "USERINFO.DAT"};
constexpr uint8_t kSoftware[] = {zpm::bbs_software::kRemoteAccess, zpm::bbs_software::kConcord,
                                 zpm::bbs_software::kPcBoard, zpm::bbs_software::kProBoard};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  if (size == 0) return 0;
  fuzz::FuzzManager m;
  ConfigRecord config = fuzz::FuzzTree::Configuration();
  config.Set(cfg::kBbsSoftware, kSoftware[data[0] % 4]);
  config.Set(cfg::kInstlToTheBbs, 1);
  config.Set(cfg::kUsernet, "C:\\BBS\\USERNET.DAT");
  config.Set(cfg::kPcbstats, "C:\\BBS\\PCBSTATS.DAT");
  m.Load(config);
  m.state.dirs.bbs = "C:\\BBS\\";
  m.ConnectAll();
  std::vector<std::string> parts =
      fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), 8);
  for (size_t i = 0; i < parts.size(); ++i) m.tree.Write(std::string("bbs/") + kFiles[i], parts[i]);
  for (const char* name : {"sem/BLALIVE.1", "sem/BLALIVE.2", "sem/RABUSY.2", "sem/RABUSY.3"}) {
    m.tree.Write(name, "");
  }
  fuzz::RunGuarded(
      [&] {
        MonitorTasks(m.context, true);
        m.clock.Advance(2000);
        MonitorTasks(m.context, false);
        for (int line = 1; line <= 4; ++line) {
          IsBbsNodeBusy(m.context, line);
          IsUserHidden(m.context, line);
          IsDoNotDisturb(m.context, line);
          m.Keys("{Esc}");
          ShowUserInfo(m.context, BbsLineUserName(m.context, line));
        }
        ReadCallerLog(m.context);
        m.Keys("{F2}{Down}{PgDn}{End}{Enter}{Esc}{Up}{Home}{Esc}");
        ShowCallerHistory(m.context);
        FindUserDetails(m.context, "John Doe");
      },
      &m.screen);
  return 0;
}
