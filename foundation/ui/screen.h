// The screen as every dialog sees it: the cell buffer, its renderer, the keyboard,
// the clock and the speaker, with the palette, the window stack, the two saved
// screens, the switches and the hooks. One object, passed by reference.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "foundation/ui/palette.h"
#include "platform/process/clock.h"
#include "platform/terminal/keyboard.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/speaker.h"
#include "platform/terminal/video_buffer.h"

namespace zpm {

// A key as the dialogs see it: a command code (see ui_keys.h) or a character.
using UiKey = uint8_t;

// Called in every cycle of a key wait.
using IdleHook = std::function<void()>;
// Called with every key before the key reader returns it; may change it.
using KeyHook = std::function<void(UiKey& key)>;
// Alt-Z: runs the DOS shell of the given kind (0 with the program's own prompt,
// 1 the plain shell) and returns when it ends.
using AltZHook = std::function<void(int shell_kind)>;

struct Rect {
  int left = 1;
  int top = 1;
  int right = 1;
  int bottom = 1;
  bool operator==(const Rect&) const = default;
};

// What a window open saved: the covered cells row by row and the cursor.
struct SavedWindow {
  Rect area;  // inclusive, shadow column and row included
  std::vector<Cell> cells;
  CursorState cursor;
  uint64_t order = 0;  // when it was taken, among all windows and screen saves
};

// The stack of open windows. A seventh open is refused; the refusal is counted so
// that the close paired with it leaves the windows below alone.
class WindowStack {
 public:
  static constexpr int kMaxWindows = 6;

  bool Push(SavedWindow window);
  // The top window, or nothing when the stack is empty or the close belongs to a
  // refused open.
  std::optional<SavedWindow> Pop();
  int size() const { return static_cast<int>(windows_.size()); }
  int refused() const { return refused_; }
  void Clear();
  // The open windows, the first opened first.
  std::vector<SavedWindow>& entries() { return windows_; }

 private:
  std::vector<SavedWindow> windows_;
  int refused_ = 0;
};

// A whole-screen copy (slots 1 and 2).
struct SavedScreen {
  int columns = 0;
  int rows = 0;
  std::vector<Cell> cells;
  CursorState cursor;
  uint64_t order = 0;  // as SavedWindow::order
};

// The copies a slot holds, the newest last: a save into a slot that holds one keeps
// both, and each restore puts the newest back and lets it go.
using SavedScreenSlot = std::vector<SavedScreen>;

struct ScreenHooks {
  IdleHook idle;
  KeyHook key;
  AltZHook alt_z;
};

class Screen {
 public:
  static constexpr int kMinColumns = 80;
  static constexpr int kMaxColumns = 200;
  static constexpr int kMinRows = 25;
  static constexpr int kMaxRows = 100;

  Screen(VideoBuffer& buffer, Renderer& renderer, Keyboard& keyboard, Clock& clock,
         Speaker& speaker);

  VideoBuffer& buffer() { return buffer_; }
  const VideoBuffer& buffer() const { return buffer_; }
  Renderer& renderer() { return renderer_; }
  Keyboard& keyboard() { return keyboard_; }
  Clock& clock() { return clock_; }
  Speaker& speaker() { return speaker_; }

  int columns() const { return buffer_.columns(); }
  // The bottom row is the help line.
  int rows() const { return buffer_.rows(); }
  // Sets the geometry: an override when non-zero, else the buffer's size, clamped to
  // 80..200 columns and 25..100 rows. The buffer is resized (and cleared) only when
  // the size changes.
  void SetGeometry(int column_override = 0, int row_override = 0);
  // Empties the window stack and both saved screens and installs hooks that do
  // nothing; the palette and the switches stay.
  void Reset();

  Palette& palette() { return palette_; }
  const Palette& palette() const { return palette_; }
  WindowStack& windows() { return windows_; }
  std::array<SavedScreenSlot, 2>& saved_screens() { return saved_screens_; }
  ScreenHooks& hooks() { return hooks_; }

  // Every window open and screen save takes the next number, so that the oldest of
  // the copies that cover a cell can be told: it holds what the screen shows again
  // once they are all gone.
  uint64_t NextCoverOrder() { return ++cover_order_; }
  // The cell as the oldest copy that covers (column, row) keeps it; null when no
  // window or saved screen covers the cell.
  Cell* CoveredCell(int column, int row);
  // The cursor that the oldest copy puts back; null when there is none.
  CursorState* CoveredCursor();

  // The NOSHADOW switch of either program.
  bool no_shadow() const { return no_shadow_; }
  void set_no_shadow(bool on) { no_shadow_ = on; }
  // What Alt-Z starts (see AltZHook).
  int shell_kind() const { return shell_kind_; }
  void set_shell_kind(int kind) { shell_kind_ = kind; }
  // The key that ended the last field edit: 13 Enter, 27 Esc, 0 time-out.
  UiKey last_field_key() const { return last_field_key_; }
  void set_last_field_key(UiKey key) { last_field_key_ = key; }

 private:
  VideoBuffer& buffer_;
  Renderer& renderer_;
  Keyboard& keyboard_;
  Clock& clock_;
  Speaker& speaker_;
  Palette palette_;
  WindowStack windows_;
  // Calls visit with every open window and every saved screen.
  template <typename Visit>
  void VisitCopies(Visit visit);

  std::array<SavedScreenSlot, 2> saved_screens_;
  uint64_t cover_order_ = 0;
  ScreenHooks hooks_;
  bool no_shadow_ = false;
  int shell_kind_ = 0;
  UiKey last_field_key_ = 0;
};

}  // namespace zpm
