// The mail histories (INBOUND.HIS, OUTBOUND.HIS and a second task's files) and the
// last-call files (LASTCALL.ZP, LASTCALL.002) through their viewers and the recent
// activity count, with a key script that pages through every list.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "manager/history/mail_history.h"
#include "manager/history/recent_activity.h"
#include "tests/fuzz/support/fuzz_manager.h"

namespace {

constexpr const char* kFiles[] = {"INBOUND.HIS", "OUTBOUND.HIS", "LASTCALL.ZP", "INBOUND.002",
                                  "LASTCALL.002"};
constexpr const char* kBrowse = "{Down}{PgDn}{End}{Up}{PgUp}{Home}{Enter}{Esc}";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zpm;
  fuzz::FuzzManager m;
  m.Load(fuzz::FuzzTree::Configuration());
  m.ConnectAll();
  std::vector<std::string> parts =
      fuzz::SplitParts(std::string_view(reinterpret_cast<const char*>(data), size), 5);
  for (size_t i = 0; i < parts.size(); ++i) m.tree.Write(std::string("zp/") + kFiles[i], parts[i]);
  const std::string& mailer = m.state.dirs.mailer;
  fuzz::RunGuarded(
      [&] {
        m.Keys(kBrowse);
        ShowMailHistory(m.context, HistoryKind::kInbound, mailer);
        m.Keys(kBrowse);
        ShowMailHistory(m.context, HistoryKind::kOutbound, mailer);
        m.Keys(kBrowse);
        ShowLastCalls(m.context, mailer);
        m.Keys(kBrowse);
        ShowRecentActivity(m.context, mailer);
        FindLastCalls(mailer);
        CountRecentActivity(mailer, m.clock);
      },
      &m.screen);
  return 0;
}
