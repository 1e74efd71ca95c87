// Where the node lines of the status screen go, and how many log lines stay above them.
#pragma once

#include "foundation/config/config_record.h"

namespace zpm {

struct NodeWindowLayout {
  int lines = 0;          // node lines shown (0..15)
  int separator_row = 0;  // 0 when no node lines are shown
  int log_slots = 14;     // log-window lines above the separator
  // Row of node line i (1-based).
  int NodeRow(int i) const { return separator_row + i; }
};

NodeWindowLayout NodeWindowOf(const ConfigRecord& record);

}  // namespace zpm
