/*
 * Draws a node's status text in its row of the node window and ends screen blanking on request.
 * ShowNodeLine draws on each call and leaves it to the caller to compare the returned text with
 * the line shown before.
 */
#include "manager/monitor/node_status_line.h"

#include "foundation/ui/palette.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "manager/screen/node_window.h"
#include "manager/state/monitor_state.h"

namespace zpm {
namespace {

constexpr int kBlankingFrom = 5;  // Blackout timer values below this mean "off"

}  // namespace

std::string ShowNodeLine(ManagerContext& context, int node, std::string_view text) {
  bool indicator = context.state.switches.indicator;
  size_t width = indicator ? kStatusTextLength - 2 : kStatusTextLength;
  int column = indicator ? 13 : 11;
  std::string shown(text.substr(0, width));
  int row = NodeWindowOf(context.config()).NodeRow(node);
  // The padding overwrites what is left of a longer earlier text.
  WriteBeneath(context.screen, column, row, context.screen.palette()[slot::kNormalText],
               PadRight(shown, static_cast<int>(width)));
  return shown;
}

void WakeBlankedScreen(ManagerContext& context) {
  if (context.config().Get(cfg::kBlackoutTimer) < kBlankingFrom) return;
  // The wake hook may be unset, so it is tested first.
  if (context.state.loop.blanked && context.state.monitor.hooks.wake_screen) {
    context.state.monitor.hooks.wake_screen();
  }
}

}  // namespace zpm
