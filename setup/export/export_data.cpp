// Export data: the menu of the three listings, the file name window and the
// progress window around the listing.
#include <array>

#include "foundation/ui/field_editor.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "setup/export/export_listings.h"
#include "setup/export/listing_output.h"
#include "setup/export/message_window.h"
#include "setup/menus/menu.h"
#include "setup/menus/menu_frames.h"
#include "setup/session/entry_points.h"
#include "setup/session/help_sections.h"
#include "setup/session/window_frame.h"

namespace zpm {
namespace {

constexpr Rect kFilenameWindow{10, 10, 70, 14};
constexpr Rect kProgressWindow{26, 10, 52, 14};
// ShowFileMessage can use right - left - 3 columns of a window: 61 - 17 - 3 = 41 here, 44 in the
// nodelist window and 43 in the create window.
constexpr Rect kOpenFailure{17, 8, 61, 12};
constexpr Rect kOpenNodelistFailure{16, 8, 63, 12};
constexpr Rect kCreateFailure{16, 8, 62, 12};
// The message texts that fit those windows unwidened: a name of nine
// characters.
constexpr size_t kOpenMessageFits = 41;
// "Unable to create '" has 18 characters, the name 9 and "': Access denied" 16, together 43. The
// open message is two shorter, hence 41. Changing a message text means changing its number too.
constexpr size_t kCreateMessageFits = 43;
const WindowFrame kMainWindow = MainMenuFrame();
const WindowFrame kMenu{Rect{30, 10, 49, 16}, "Export data"};
constexpr std::string_view kExportHelp = "Export miscellaneous data to text file / printer";

struct ExportItem {
  std::string_view label;
  ExportKind kind;
  std::string_view proposal;
};
// The index in this array is also the value a menu choice gives back, so ChooseExport and
// ExportData must both use this same order.
constexpr std::array<ExportItem, 3> kItems = {{
    {"System data", ExportKind::kSystemData, "SETUP.TXT"},
    {"Event manager", ExportKind::kEventManager, "EVENT.TXT"},
    {"Nodelist manager", ExportKind::kNodelistManager, "NODELIST.TXT"},
}};

// The cells of the Main window, put back when the export returns to it.
class MainWindowCells {
 public:
  // Saves the cells row by row; the destructor counts through them with a single index and so has
  // to walk the window in the same order.
  explicit MainWindowCells(Screen& screen) : screen_(screen) {
    for (int row = kMainWindow.rect.top; row <= kMainWindow.rect.bottom; ++row) {
      for (int column = kMainWindow.rect.left; column <= kMainWindow.rect.right; ++column) {
        cells_.push_back(ReadCell(screen, column, row));
      }
    }
  }
  ~MainWindowCells() {
    size_t i = 0;
    for (int row = kMainWindow.rect.top; row <= kMainWindow.rect.bottom; ++row) {
      for (int column = kMainWindow.rect.left; column <= kMainWindow.rect.right; ++column) {
        screen_.buffer().Set(column, row, cells_[i++]);
      }
    }
  }
  // A copy would put the cells back a second time, possibly over something drawn since.
  MainWindowCells(const MainWindowCells&) = delete;
  MainWindowCells& operator=(const MainWindowCells&) = delete;

 private:
  Screen& screen_;
  std::vector<Cell> cells_;
};

// The body of the listing; no value (after the message) when its file cannot be
// read.
std::optional<ListingLines> ListingBody(SetupSession& session, ExportKind kind) {
  // Leaves early because this body has no failure message. The configuration is handed over as the
  // live record, which SystemDataBody may change.
  if (kind == ExportKind::kSystemData) return SystemDataBody(session.config, session.home);
  bool events = kind == ExportKind::kEventManager;
  std::string file = session.home + (events ? "EVENT.MGR" : "NODELIST.MGR");
  // Built before the read and used for either file; whatever the reason for a failed read, the
  // user sees these same words.
  std::string message = "Unable to open '" + HostPath(file) + "': Access denied";
  if (events) {
    std::optional<std::vector<EventRecord>> records = ReadEventFile(file);
    if (records) return EventManagerBody(*records);
    ShowFileMessage(session.screen, kOpenFailure, kOpenMessageFits, message);
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> bytes = ReadFileBytes(file, kMaxNodelistFileSize);
  if (bytes) return NodelistManagerBody(SplitNodelistListEntries(*bytes));
  ShowFileMessage(session.screen, kOpenNodelistFailure, kOpenMessageFits, message);
  return std::nullopt;
}

// The proposal is a copy that EditLine changes in place, so on Enter it holds the edited name. An
// empty result means that the window was left or the field was cleared, and the caller gives up
// silently in both cases.
std::string AskFileName(Screen& screen, std::string proposal) {
  OpenTitledWindow(screen, kFilenameWindow, 0x0B, "Filename");
  UiKey key = EditLine(screen, 12, 12, 57, FieldType::kText, proposal);
  CloseWindow(screen);
  HideCursor(screen);
  return key == ui_key::kEnter ? proposal : std::string();  // Esc, or the field timed out
}

void WriteExport(SetupSession& session, const ExportItem& item) {
  Screen& screen = session.screen;
  std::string name = AskFileName(screen, session.home + std::string(item.proposal));
  if (name.empty()) return;
  // The body is read before the progress window opens, so that a read failure shows its message
  // without that window on screen.
  std::optional<ListingLines> body = ListingBody(session, item.kind);
  if (!body) return;
  OpenWindow(screen, kProgressWindow, 0x70);
  WriteAt(screen, 28, 12, 0x70, "Exporting configuration");
  // Puts the window on the screen now, before the listing is framed and delivered.
  screen.renderer().Present(screen.buffer());
  std::string text = ListingText(FramedListing(item.kind, *body, screen.clock().Now()));
  std::string failure = DeliverListing(session.launcher, name, text);
  // The progress window is closed first, so that a failure message opens and closes as the top
  // window.
  CloseWindow(screen);
  if (!failure.empty()) ShowFileMessage(screen, kCreateFailure, kCreateMessageFits, failure);
}

// Item indexes start at 0, so -1 cannot be mistaken for a choice.
constexpr int kNoChoice = -1;  // what the menu gives back for Esc and the GoBackTimer

// The menu until a choice or Esc (or the GoBackTimer); the chosen item, if any.
std::optional<size_t> ChooseExport(SetupSession& session) {
  Menu menu{kMenu, 32, 12, {}, [](MenuLeave) { return MenuResult(kNoChoice); }};
  for (size_t i = 0; i < kItems.size(); ++i) {
    // Captured by value below: the action runs later from RunMenu, when the loop variable no
    // longer exists.
    const int choice = static_cast<int>(i);
    menu.items.push_back({kItems[i].label, kExportHelp, help_section::kExportData,
                          [choice] { return MenuResult(choice); }});
  }
  const int choice = RunMenu(session, menu);
  if (choice == kNoChoice) return std::nullopt;
  return static_cast<size_t>(choice);
}

}  // namespace

void ExportData(SetupSession& session) {
  Screen& screen = session.screen;
  // Taken before the frame is redrawn as inactive, so the active look is what gets saved. The
  // destructor puts it back on leaving this function, after WriteExport has closed its windows.
  MainWindowCells main_window(screen);
  ShowFrameInactive(screen, kMainWindow);
  std::optional<size_t> choice = ChooseExport(session);
  // Closes the menu's window whether or not an item was chosen, and before the file name window
  // opens.
  CloseWindow(screen);
  if (choice) WriteExport(session, kItems[*choice]);
}

}  // namespace zpm
