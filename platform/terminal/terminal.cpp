#include "platform/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string_view>

#include <curses.h>

#include "platform/terminal/console_io.h"
#include "platform/terminal/cp437.h"

namespace zpm {
namespace {

// DOS colour order (blue, green, cyan, red ...) to curses colour numbers.
constexpr std::array<int, 8> kCursesColour = {
    COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE,
};

// A resize arrives as a signal; the handler only notes it and wakes the key reader.
// These are process-wide by nature: there is one terminal and one SIGWINCH.
volatile sig_atomic_t g_resized = 0;
volatile sig_atomic_t g_resize_write_fd = -1;
struct sigaction g_previous_winch;

void OnWindowChange(int) {
  int saved_errno = errno;
  g_resized = 1;
  if (g_resize_write_fd >= 0) {
    char byte = 1;
    ssize_t ignored = write(g_resize_write_fd, &byte, 1);
    (void)ignored;
  }
  errno = saved_errno;
}

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// Glyphs need UTF-8. A session without a UTF-8 locale (LANG unset, as under many
// service managers) still gets it for the character type; messages stay as they were.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  if (LocaleIsUtf8()) return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (std::setlocale(LC_CTYPE, name) && LocaleIsUtf8()) return;
  }
}

bool TerminalHasMouse() {
  const char* kmous = tigetstr(const_cast<char*>("kmous"));
  return kmous != nullptr && kmous != reinterpret_cast<const char*>(-1) && *kmous != '\0';
}

}  // namespace

CellStyle StyleOfAttribute(uint8_t attribute, bool blink, int colours) {
  int foreground = attribute & 0x0F;
  int background = (attribute >> 4) & 0x07;
  CellStyle style;
  if (attribute & 0x80) {
    if (blink) {
      style.blink = true;
    } else {
      background += 8;
    }
  }
  if (colours == 0) {
    style.bold = foreground & 8;
    style.reverse = (background & 7) != 0;
    return style;
  }
  style.foreground = kCursesColour[foreground & 7];
  style.background = kCursesColour[background & 7];
  if (colours >= 16) {
    style.foreground += foreground & 8;
    style.background += background & 8;
  } else {
    style.bold = foreground & 8;
  }
  return style;
}

std::vector<std::string> RenderText(const VideoBuffer& buffer) {
  std::vector<std::string> lines;
  for (int row = 1; row <= buffer.rows(); ++row) {
    std::string line;
    for (int column = 1; column <= buffer.columns(); ++column) {
      AppendUtf8(line, Cp437ToUnicode(buffer.At(column, row).character));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

Terminal::~Terminal() { Stop(); }

bool Terminal::Start() {
  if (screen_) return true;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  ChooseLocale();
  // Our handler goes in first, so curses leaves SIGWINCH to us.
  InstallResizeSignal();
  screen_ = newterm(nullptr, stdout, stdin);
  if (!screen_) {
    RemoveResizeSignal();
    return false;
  }
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);  // keys are decoded by TerminalKeyboard from the raw bytes
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  SetUpColours();
  full_redraw_ = true;
  too_small_shown_ = false;
  cursor_visibility_ = -1;
  refresh();
  SetMouseReports(TerminalHasMouse());
  return true;
}

void Terminal::Stop() {
  if (!screen_) return;
  if (!suspended_) {
    SetMouseReports(false);
    curs_set(1);
    endwin();
  }
  delscreen(screen_);
  screen_ = nullptr;
  suspended_ = false;
  mouse_ = false;
  RemoveResizeSignal();
}

void Terminal::Suspend() {
  if (!screen_ || suspended_) return;
  bool mouse = mouse_;
  SetMouseReports(false);
  mouse_ = mouse;  // to be switched on again by Resume
  curs_set(1);
  endwin();
  suspended_ = true;
}

void Terminal::Resume() {
  if (!screen_ || !suspended_) return;
  suspended_ = false;
  g_resized = 1;  // the size may have changed while the child had the terminal
  full_redraw_ = true;
  cursor_visibility_ = -1;
  refresh();  // back to raw mode and the alternate screen at once
  if (mouse_) {
    mouse_ = false;
    SetMouseReports(true);
  }
}

void Terminal::SetBlink(bool blink) {
  if (blink_ == blink) return;
  blink_ = blink;
  full_redraw_ = true;
}

void Terminal::SetBlanked(bool blanked) {
  if (blanked_ == blanked) return;
  blanked_ = blanked;
  full_redraw_ = true;
}

void Terminal::InstallResizeSignal() {
  int fds[2];
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    resize_read_fd_ = fds[0];
    resize_write_fd_ = fds[1];
    g_resize_write_fd = fds[1];
  }
  struct sigaction action {};
  action.sa_handler = OnWindowChange;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &action, &g_previous_winch);
  g_resized = 0;
}

void Terminal::RemoveResizeSignal() {
  sigaction(SIGWINCH, &g_previous_winch, nullptr);
  g_resize_write_fd = -1;
  if (resize_read_fd_ >= 0) close(resize_read_fd_);
  if (resize_write_fd_ >= 0) close(resize_write_fd_);
  resize_read_fd_ = resize_write_fd_ = -1;
}

void Terminal::TakeResize() {
  if (resize_read_fd_ >= 0) {
    char bytes[64];
    while (read(resize_read_fd_, bytes, sizeof bytes) > 0) {
    }
  }
  if (!g_resized) return;
  g_resized = 0;
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    resize_term(size.ws_row, size.ws_col);
  }
  full_redraw_ = true;
}

void Terminal::SetMouseReports(bool on) {
  if (on == mouse_) return;
  // Button presses and the wheel (1000), reported in the SGR form (1006).
  WriteToStandardOutput(on ? "\x1b[?1000h\x1b[?1006h" : "\x1b[?1006l\x1b[?1000l");
  mouse_ = on;
}

void Terminal::SetUpColours() {
  colours_ = 0;
  if (monochrome_ || !has_colors() || start_color() != OK) return;
  if (COLORS >= 16 && COLOR_PAIRS >= 257) {
    colours_ = 16;
  } else if (COLORS >= 8 && COLOR_PAIRS >= 64) {
    colours_ = 8;
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);  // pair 0 is light grey on black
  }
  pair_ready_.assign(static_cast<size_t>(colours_ * colours_ + 1), false);
}

int Terminal::PairOf(int foreground, int background) {
  if (colours_ == 0) return 0;
  int pair;
  if (colours_ == 16) {
    pair = 1 + background * 16 + foreground;
  } else {
    // 64 pairs: 0..63 with pair 0 fixed to light grey on black, which takes the
    // place of black on black.
    pair = background * 8 + foreground;
    if (pair == COLOR_WHITE) {
      pair = 0;
    } else if (pair == 0) {
      pair = COLOR_WHITE;
    }
  }
  if (pair != 0 && !pair_ready_[static_cast<size_t>(pair)]) {
    init_pair(static_cast<short>(pair), static_cast<short>(foreground),
              static_cast<short>(background));
    pair_ready_[static_cast<size_t>(pair)] = true;
  }
  return pair;
}

// A terminal one row short of the buffer (80 x 24 for the 80 x 25 screen) leaves out
// the buffer's second-to-last row, a frame line in every program, and shows the last
// row (the help line) on its own last row. 0 for a row that is left out.
int Terminal::TerminalRowOf(int row, const VideoBuffer& buffer) const {
  if (!one_row_short_) return row;
  if (row == buffer.rows() - 1) return 0;
  return row == buffer.rows() ? row - 1 : row;
}

void Terminal::DrawCell(int column, int row, const Cell& cell) {
  if (row == 0) return;
  CellStyle style = StyleOfAttribute(cell.attribute, blink_, colours_);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  wchar_t text[2] = {static_cast<wchar_t>(Cp437ToUnicode(cell.character)), L'\0'};
  cchar_t glyph;
  setcchar(&glyph, text, attributes, static_cast<short>(PairOf(style.foreground, style.background)),
           nullptr);
  mvadd_wch(row - 1, column - 1, &glyph);
}

void Terminal::DrawTooSmallNote(const VideoBuffer& buffer) {
  char note[160];
  std::snprintf(note, sizeof note, "Terminal too small: %d x %d (needs %d x %d)", COLS, LINES,
                buffer.columns(), buffer.rows() - 1);
  attrset(A_NORMAL);
  mvaddnstr(0, 0, note, COLS);
}

void Terminal::PlaceCursor(const CursorState& cursor, const VideoBuffer& buffer) {
  int row = TerminalRowOf(cursor.row, buffer);
  bool inside = cursor.column >= 1 && cursor.row >= 1 && cursor.column <= buffer.columns() &&
                cursor.row <= buffer.rows() && row != 0;
  // The insert cursor (a half block from line 4) shows as the very visible cursor.
  int visibility = !inside || !cursor.visible() ? 0 : cursor.start_line <= 4 ? 2 : 1;
  if (visibility != cursor_visibility_) {
    curs_set(visibility);
    cursor_visibility_ = visibility;
  }
  if (inside) move(row - 1, cursor.column - 1);
}

void Terminal::Present(const VideoBuffer& buffer) {
  if (!screen_ || suspended_) return;
  TakeResize();
  bool too_small = LINES < buffer.rows() - 1 || COLS < buffer.columns();
  bool one_row_short = LINES == buffer.rows() - 1;
  bool changed_size = shown_columns_ != buffer.columns() ||
                      shown_.size() != buffer.cells().size() || one_row_short != one_row_short_;
  bool redraw_all = full_redraw_ || too_small != too_small_shown_ || changed_size;
  one_row_short_ = one_row_short;
  if (redraw_all) {
    erase();
    clearok(stdscr, TRUE);
    shown_.assign(buffer.cells().size(), Cell{});
    shown_columns_ = buffer.columns();
    too_small_shown_ = too_small;
    if (blanked_) {
      curs_set(0);
      cursor_visibility_ = 0;
    } else if (too_small) {
      DrawTooSmallNote(buffer);
      curs_set(0);
      cursor_visibility_ = 0;
    }
    full_redraw_ = false;
  }
  if (!blanked_ && !too_small) {
    const std::vector<Cell>& cells = buffer.cells();
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!redraw_all && cells[i] == shown_[i]) continue;
      int row = static_cast<int>(i) / shown_columns_ + 1;
      DrawCell(static_cast<int>(i) % shown_columns_ + 1, TerminalRowOf(row, buffer), cells[i]);
      shown_[i] = cells[i];
    }
    PlaceCursor(buffer.cursor(), buffer);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

}  // namespace zpm
