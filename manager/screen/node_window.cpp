#include "manager/screen/node_window.h"

#include <algorithm>

#include "foundation/config/config_loader.h"

namespace zpm {

NodeWindowLayout NodeWindowOf(const ConfigRecord& record) {
  NodeWindowLayout layout;
  layout.lines = NodeLinesShown(record);
  if (layout.lines == 0) return layout;
  layout.separator_row = 16 - layout.lines;
  // With thirteen or more node lines no room is left for log lines.
  layout.log_slots = std::max(0, 13 - layout.lines);
  return layout;
}

}  // namespace zpm
