// The framed item windows of the editors: labels with their values, one selected
// item whose help text is on the help line, Up and Down wrapping over the items that
// are available, Enter to edit, F1/Alt-H for the documentation, F3/Alt-E for the file
// editor, and Esc or the GoBackTimer to leave.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "foundation/screen.h"
#include "setup/editors/editor_keys.h"
#include "setup/go_back_timer.h"
#include "setup/setup_session.h"
#include "setup/window_frame.h"

namespace zpm {

struct EditorItem {
  std::string label;
  int row = 0;
  std::string help;
  std::function<std::string()> value;
  std::function<void()> edit;            // Enter; nothing when empty
  std::function<bool()> available = {};  // empty: always
};

struct ItemWindowLayout {
  WindowFrame window;
  int label_column = 0;
  int value_column = 0;
  int value_width = 0;                // values are padded (and cut) to it
  std::string section;                // of the documentation
  std::optional<WindowFrame> parent;  // dimmed while this window is open
};

class ItemWindow {
 public:
  ItemWindow(SetupSession& session, ItemWindowLayout layout, std::vector<EditorItem> items);

  // Asked on Esc and when the GoBackTimer runs out (timed_out set); false keeps the
  // window open. Without it the window always closes.
  std::function<bool(bool timed_out)> may_close;
  // Draws what the frame shows beside the title (for example " Edit 2/3 "), after
  // the window opened and whenever its frame is drawn again.
  std::function<void()> decorate;
  // Extra keys of the list (for example Home or Ins); true when handled.
  std::function<bool(const EditorKey& key)> extra_key;

  // Opens the window, runs it until it is left, and closes it.
  void Run();
  void DrawValues();
  void DrawSelection();
  GoBackTimer& timer() { return timer_; }
  SetupSession& session() { return session_; }
  const ItemWindowLayout& layout() const { return layout_; }

 private:
  bool Available(size_t index) const;
  void Move(int step);
  void EditSelected();
  // false when the window is left.
  bool Handle(const EditorKey& key);
  void DrawLabels();

  SetupSession& session_;
  ItemWindowLayout layout_;
  std::vector<EditorItem> items_;
  GoBackTimer timer_;
  size_t selected_ = 0;
};

}  // namespace zpm
