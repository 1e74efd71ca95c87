#include "setup/screens/config_screen.h"

#include <algorithm>

#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/ui_strings.h"
#include "foundation/ui/windows.h"
#include "setup/screens/item_editing.h"
#include "setup/screens/item_values.h"
#include "setup/session/entry_points.h"
#include "setup/session/go_back_timer.h"

namespace zpm {
namespace {

constexpr uint8_t kLabelAttribute = 0x07;
constexpr uint8_t kValueAttribute = 0x03;
constexpr uint8_t kSelectedAttribute = 0x71;

// The longest label sets the width for all, so the selection bar has the same length on every row.
int LabelWidth(const ScreenDef& def) {
  int width = 0;
  for (const ScreenItem& item : def.items) width = std::max(width, int(item.label.size()));
  return width;
}

void DrawLabel(ScreenRun& run, int index, bool selected) {
  const ScreenItem& item = run.def.items[static_cast<size_t>(index)];
  const int row = run.def.first_row + item.row;
  const std::string label = PadRight(item.label, LabelWidth(run.def));
  WriteAt(run.screen(), run.def.label_column - 1, row,
          selected ? kSelectedAttribute : kLabelAttribute, " " + label + " ");
}

// An item without an available function can always be selected; otherwise the record decides, so
// the answer may change after an edit.
bool Available(const ScreenRun& run, int index) {
  const ScreenItem& item = run.def.items[static_cast<size_t>(index)];
  return !item.available || item.available(run.record);
}

// The next item in the direction of step (wrapping) that is available.
int Next(const ScreenRun& run, int from, int step) {
  const int count = static_cast<int>(run.def.items.size());
  int index = from;
  for (int tried = 0; tried < count; ++tried) {
    // Adding count keeps the value from going negative: with 9 items, going up from 0 gives (0 + 9
    // - 1) % 9 = 8.
    index = (index + count + step) % count;
    if (Available(run, index)) return index;
  }
  // With nothing available the selection stays where it was, and the loop has ended after one full
  // round.
  return from;
}

void ShowFrame(ScreenRun& run) {
  if (run.def.on_frame) run.def.on_frame(run);
}

void Select(ScreenRun& run, int index) {
  // The old label must be drawn before selected changes, as the old index is lost after that. Help
  // and on_select come later because they read the new one.
  DrawLabel(run, run.selected, false);
  run.selected = index;
  DrawLabel(run, index, true);
  run.ShowHelp();
  if (run.def.on_select) run.def.on_select(run);
}

void Open(ScreenRun& run, const std::optional<WindowFrame>& parent) {
  Screen& screen = run.screen();
  if (parent) ShowFrameInactive(screen, *parent);
  // Runs before anything is drawn, so what it changes in the record is already visible in the
  // first DrawValues.
  if (run.def.on_open) run.def.on_open(run.record);
  OpenSetupWindow(screen, run.def.frame);
  ShowFrame(run);
  const int count = static_cast<int>(run.def.items.size());
  for (int i = 0; i < count; ++i) DrawLabel(run, i, false);
  DrawValues(run);
  run.selected = 0;
  // Starting from the last item and stepping forward tries item 0 first and skips it when it is
  // not available.
  Select(run, Next(run, count - 1, 1));
  // Drops keys typed before the screen was ready, so they do not act on it.
  screen.keyboard().Flush();
}

// Values of other items may have changed through normalise, and an editor may have overwritten the
// help line, so all of it is drawn again.
void AfterEdit(ScreenRun& run) {
  DrawValues(run);
  run.ShowHelp();
  if (run.def.on_select) run.def.on_select(run);
}

// True when the key leaves the screen.
bool HandleKey(ScreenRun& run, UiKey key) {
  Screen& screen = run.screen();
  switch (key) {
    case ui_key::kUp: Select(run, Next(run, run.selected, -1)); break;
    case ui_key::kDown: Select(run, Next(run, run.selected, 1)); break;
    case ui_key::kEnter:
      EditSelectedItem(run);
      AfterEdit(run);
      break;
    // Esc leaves unless may_leave refuses. The false argument marks a key; RunConfigScreen passes
    // true for a timeout.
    case ui_key::kEsc: return !run.def.may_leave || run.def.may_leave(run, false);
    case ui_key::kF1:
      ShowDocumentation(run.session, run.def.section, run.item().help);
      AfterEdit(run);
      break;
    case ui_key::kF3:
      // The frame is shown inactive while the file editor is in front, then active again;
      // ShowFrame repeats the screen's own additions to it.
      ShowFrameInactive(screen, run.def.frame);
      EditFile(run.session);
      ShowFrameActive(screen, run.def.frame);
      ShowFrame(run);
      AfterEdit(run);
      break;
    default:
      if (run.def.extra_key && run.def.extra_key(run, key)) AfterEdit(run);
      break;
  }
  return false;
}

std::optional<UiKey> ReadKey(ScreenRun& run, GoBackTimer& timer) {
  if (run.def.timer) return ReadSetupKey(timer, run.screen());
  return ReadUiKey(run.screen());
}

}  // namespace

void ScreenRun::ShowHelp() {
  switch (def.help) {
    case HelpMode::kPerItem: HelpLine(screen(), item().help); break;
    case HelpMode::kFixed: HelpLine(screen(), def.fixed_help); break;
    case HelpMode::kKeep: break;
  }
}

void DrawValues(ScreenRun& run) {
  // Runs first, so the values shown are the ones the record now holds and not what was typed.
  if (run.def.normalise) run.def.normalise(run.record);
  // Without a width of its own a screen uses the space up to the frame: right edge 63 and value
  // column 42 give 21.
  const int width = run.def.value_width > 0 ? run.def.value_width
                                            : run.def.frame.rect.right - run.def.value_column;
  for (const ScreenItem& item : run.def.items) {
    // An action item has no field to print, so without a shown function its row is left alone.
    if (item.kind == ItemKind::kAction && !item.shown) continue;
    // Cutting keeps a long value inside the frame, and the padding below erases the tail of a
    // longer old one.
    std::string value = ShownValue(item, run.record).substr(0, static_cast<size_t>(width));
    WriteAt(run.screen(), run.def.value_column, run.def.first_row + item.row, kValueAttribute,
            PadRight(value, width));
  }
}

void RunConfigScreen(SetupSession& session, const ScreenDef& def, FieldRecord& record,
                     const std::optional<WindowFrame>& parent) {
  ScreenRun run{session, def, record};
  Open(run, parent);
  GoBackTimer timer(session);
  for (;;) {
    std::optional<UiKey> key = ReadKey(run, timer);
    // No key means that the timer ran out. If may_leave refuses then, the loop goes on and the
    // restart below gives a full new period.
    if (key ? HandleKey(run, *key) : (!def.may_leave || def.may_leave(run, true))) break;
    timer.Restart();
  }
  CloseWindow(session.screen);
  if (parent) ShowFrameActive(session.screen, *parent);
}

}  // namespace zpm
