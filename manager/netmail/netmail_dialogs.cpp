/*
 * Runs the dialogs for file requests and forced polls and connects the netmail functions to the
 * program's hooks. Both dialogs begin with AskNodeAddress, which searches the nodelist index by
 * address or sysop name and gives a NodeRecord; the request dialog then asks for file names, and
 * the message writer does the rest. AskNodeAddress leaves its window open when it finds a node and
 * closes it otherwise, so its callers must close the window after success and must not after a
 * cancel.
 */
#include "manager/netmail/netmail_dialogs.h"
#include "manager/screen/protection.h"

#include <array>
#include <cctype>

#include "foundation/config/config_record.h"
#include "foundation/nodelist/nodelist_index.h"
#include "foundation/records/external_program.h"
#include "foundation/run/log.h"
#include "foundation/text/text_trim.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/screen.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "manager/netmail/bso_outbound.h"
#include "manager/netmail/netmail_folder.h"
#include "manager/netmail/nodelist_name_search.h"
#include "manager/screen/list_picker.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr Rect kAddressWindow{5, 10, 75, 17};
// The address window less its frame; a poll clears this area to show the node in the same window.
constexpr Rect kAddressInside{6, 11, 74, 16};
constexpr Rect kRequestWindow{5, 10, 75, 21};
constexpr int kSeparatorRow = 14;

constexpr int kTextColumn = 7;
constexpr int kAddressRow = 13;
constexpr int kAddressFieldColumn = 16;
constexpr int kAddressFieldWidth = 36;
constexpr int kRefusalRow = 12;
constexpr int kRemedyRow = 14;  // what to do about a refusal, when there is something
constexpr size_t kRefusalWidth = 35;
constexpr int kHintRow = 16;

constexpr int kFromRow = 12;
constexpr int kPlaceRow = 13;
constexpr int kPlaceColumn = 13;
// From kPlaceColumn 13 this reaches column 73, the last but one inside the frame at 75; a wider
// value would run towards the border.
constexpr size_t kInfoWidth = 61;

constexpr int kFileRow = 16;
constexpr int kFileFieldColumn = 16;
// As wide as the window leaves room for; a request line is short of the 72
// characters a subject can hold.
constexpr int kFileFieldWidth = 58;
// Rows 16 to 18, which the request window ending at row 21 has room for.
constexpr int kFileLines = 3;

constexpr int kPollPauseMs = 500;

// Bounds the list for a short prefix such as a single letter, which may fit a great part of a
// nodelist.
constexpr size_t kMaxNameMatches = 200;
constexpr ListPickerLayout kNamePickLayout{7, 73, 2, 9, 6};
// The list's columns: sysop, address, system and location, 64 in all.
constexpr size_t kPickSysop = 18;
constexpr size_t kPickAddress = 14;
constexpr size_t kPickSystem = 17;
constexpr size_t kPickLocation = 15;
// The words start at offsets 0, 18, 32 and 49, the running sums of the column widths; a change to
// a width must be made here too.
constexpr const char* kNamePickHeading =
    "Sysop             Address       System           Location";

// These limits match the lengths noted at the fields of NodeRecord, and RecordOf cuts each field
// to them.
constexpr size_t kSystemNameLength = 30;
constexpr size_t kLocationLength = 40;
constexpr size_t kSysopLength = 36;
constexpr size_t kPhoneLength = 40;
constexpr size_t kFlagsLength = 30;
constexpr int kFlagsField = 6;

// Lengthens short text but keeps longer text whole, unlike FitTo, which also cuts: "abcd" at width
// 3 stays "abcd" here and becomes "abc" there.
std::string PadTo(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

std::string FitTo(std::string text, size_t width) {
  text.resize(width, ' ');
  return text;
}

uint8_t WindowColour(const Screen& screen) { return screen.palette()[slot::kWindowFrames]; }

// The entry line's fields from the sixth on: the nodelist flags.
std::string FlagsOf(const NodelistIndex& index) {
  size_t start = 0;
  // Five commas are passed, so "a,b,c,d,e,CM,XA" gives "CM,XA" with its inner comma kept. A line
  // with fewer commas has no flags.
  for (int field = 1; field < kFlagsField; ++field) {
    start = index.line.find(',', start);
    if (start == std::string::npos) return {};
    ++start;
  }
  return index.line.substr(start, kFlagsLength);
}

// Describes the entry the index stands on, so a successful FindAddress must come before it. The
// entry line is read first because the flags are cut from index.line.
NodeRecord RecordOf(NodelistIndex& index) {
  ReadEntryLine(index);
  NodeRecord node;
  node.address = CurrentAddress(index);
  node.system_name = EntryField(index, 1).substr(0, kSystemNameLength);
  node.location = EntryField(index, 2).substr(0, kLocationLength);
  node.sysop = EntryField(index, 3).substr(0, kSysopLength);
  node.phone = EntryField(index, 4).substr(0, kPhoneLength);
  node.flags = FlagsOf(index);
  return node;
}

void OpenDialog(Screen& screen, const Rect& frame, std::string_view title) {
  OpenWindow(screen, frame, WindowColour(screen));
  DrawTitle(screen, frame, title);
  screen.palette().Set(slot::kDataEntry, screen.palette()[slot::kWindowText]);
}

// The two lines that name the node: system and address, location and flags.
void ShowNode(Screen& screen, const NodeRecord& node) {
  uint8_t colour = WindowColour(screen);
  // "From: " takes six columns, which puts the system name at column 13, right above the location.
  std::string from =
      "From: " + PadTo(node.system_name, kSystemNameLength) + " " + AddressText(node.address);
  WriteAt(screen, kTextColumn, kFromRow, colour, FitTo(from, kInfoWidth));
  // The location and a blank fill 41 of the 61 columns, so of the up to 30 characters of flags the
  // first 20 are shown.
  std::string place = PadTo(node.location, kLocationLength) + " " + node.flags;
  WriteAt(screen, kPlaceColumn, kPlaceRow, colour, FitTo(place, kInfoWidth));
}

void DrawSeparator(Screen& screen, const Rect& frame, int row) {
  // Code page 437 line characters: a single line whose two ends join the double line of the
  // window's sides.
  std::string line(static_cast<size_t>(frame.right - frame.left + 1), '\xC4');
  line.front() = '\xC7';
  line.back() = '\xB6';
  WriteAt(screen, frame.left, row, WindowColour(screen), line);
}

// Up to three lines, each offered only after a non-empty one; no value after Esc
// or a time-out, which cancel the whole request.
std::optional<std::vector<std::string>> AskFileSpecs(Screen& screen) {
  WriteAt(screen, kTextColumn, kFileRow, WindowColour(screen), "File(s): ");
  std::vector<std::string> specs;
  for (int line = 0; line < kFileLines; ++line) {
    std::string spec;
    UiKey key = EditText(screen, kFileFieldColumn, kFileRow + line, kFileFieldWidth,
                         FieldType::kText, spec);
    // Leaving the third line with Esc discards the first two as well, so a half-typed request is
    // never sent.
    if (key != ui_key::kEnter) return std::nullopt;
    spec = std::string(TrimBlanks(spec));
    if (spec.empty()) break;
    specs.push_back(spec);
  }
  return specs;
}

// "2:280/30 (Northern Lights)", as the log names a node.
std::string NodeName(const NodeRecord& node) {
  return AddressText(node.address) + " (" + node.system_name + ")";
}

void Refuse(Screen& screen, const std::string& text, const std::string& remedy = "") {
  WriteAt(screen, kTextColumn, kRefusalRow, WindowColour(screen),
          FitTo(PadTo(text, kRefusalWidth), kInfoWidth));
  // Written even when there is no remedy: the blanks wipe the advice that an earlier refusal left
  // on this row.
  WriteAt(screen, kTextColumn, kRemedyRow, WindowColour(screen), FitTo(remedy, kInfoWidth));
}

// How the sysop gets an index: the Upd nodelist utility when one is set up, which
// compiles what lies in the Nodelist directory too, else the compiler itself.
std::string IndexRemedy(const ConfigRecord& config) {
  std::string updater = config.Get(cfg::kUpdNodelist).Get(program_field::kProgramFile);
  if (TrimBlanks(updater).empty()) return "Run zpmnlc to compile the nodelist.";
  return "Run Upd nodelist to compile it: " + HostPath(updater);
}

// Text that starts with a letter is a sysop's name; anything else an address. The
// letters of code page 437 beyond ASCII (an "Ö", say) start names too.
bool LooksLikeName(std::string_view entry) {
  if (entry.empty()) return false;
  // The cast comes first because a plain char may be negative, which std::isalpha does not accept
  // and which would fail the comparison with 0x80.
  auto first = static_cast<unsigned char>(entry[0]);
  return first >= 0x80 || std::isalpha(first);
}

// The node whose sysop's name starts with prefix; a list of every such node (the
// nodes of one sysop as well) to pick from when there are several.
std::optional<NodeRecord> NodeBySysopName(Screen& screen, NodelistIndex& index,
                                          const std::string& prefix) {
  std::vector<NameMatch> matches = FindSysopNodes(index, prefix, kMaxNameMatches);
  if (matches.empty()) {
    Refuse(screen, "No sysop named " + prefix + "... in the nodelist.");
    return std::nullopt;
  }
  size_t pick = 0;
  // A single match is taken without asking. Cancelling the list gives no value and no refusal
  // text, and the address field is offered again.
  if (matches.size() > 1) {
    std::vector<std::string> rows;
    for (const NameMatch& m : matches) {
      rows.push_back(FitTo(m.sysop, kPickSysop) + FitTo(AddressText(m.address), kPickAddress) +
                     FitTo(m.system, kPickSystem) + FitTo(m.location, kPickLocation));
    }
    std::optional<size_t> picked = PickFromList(screen, kNamePickLayout, kNamePickHeading, rows);
    if (!picked) return std::nullopt;
    // The picked row serves as an index into matches, so the rows must keep the order of the
    // matches.
    pick = *picked;
  }
  // The search need not have left the index at the chosen node; this moves it there before
  // RecordOf reads the current entry.
  if (!FindAddress(index, matches[pick].address)) return std::nullopt;
  return RecordOf(index);
}

// Hides the cursor for the life of a dialog and puts back its earlier state on every way out,
// early returns included. The state is saved in the initialiser list, before the constructor hides
// the cursor. Copying is barred because a second object would restore it again.
class CursorKeeper {
 public:
  explicit CursorKeeper(Screen& screen) : screen_(screen), saved_(GetCursor(screen)) {
    HideCursor(screen);
  }
  ~CursorKeeper() { screen_.buffer().SetCursor(saved_); }
  CursorKeeper(const CursorKeeper&) = delete;
  CursorKeeper& operator=(const CursorKeeper&) = delete;

 private:
  Screen& screen_;
  CursorState saved_;
};

}  // namespace

std::optional<NodeRecord> AskNodeAddress(ManagerContext& context, AddressDialogKind kind) {
  Screen& screen = context.screen;
  OpenDialog(screen, kAddressWindow,
             kind == AddressDialogKind::kRequestFiles ? "Request files" : "Forced poll");
  uint8_t colour = WindowColour(screen);
  WriteAt(screen, kTextColumn, kAddressRow, colour, "Address:");
  WriteAt(screen, kTextColumn, kHintRow, colour,
          "Enter net/node address or user name searchstring");
  std::string directory = context.config().Get(cfg::kNodelist);
  NodelistIndex index = OpenNodelistIndex(directory);
  std::optional<NodeRecord> found;
  // Lives outside the loop so that a refused entry is handed back to the editor and can be
  // corrected rather than typed anew.
  std::string typed;
  while (!found) {
    UiKey key = EditText(screen, kAddressFieldColumn, kAddressRow, kAddressFieldWidth,
                         FieldType::kText, typed);
    // Any key but Enter that ends the editing gives up the search.
    if (key != ui_key::kEnter) break;
    std::string entry(TrimBlanks(typed));
    if (entry.empty()) continue;
    // Without an index no entry can succeed, so each one is answered with the remedy until the
    // user leaves the dialog.
    if (!index.usable) {
      Refuse(screen, "Nodelist index not found in " + HostPath(directory),
             IndexRemedy(context.config()));
    } else if (LooksLikeName(entry)) {
      found = NodeBySysopName(screen, index, entry);
    } else {
      // Missing parts come from the main address, so with main address 2:280/1 the entry "30"
      // looks up 2:280/30.
      FidoAddress address = ParseNodeAddress(entry, context.state.akas[0]);
      if (FindAddress(index, address)) {
        found = RecordOf(index);
      } else {
        Refuse(screen, AddressText(address) + " is not a valid address.");
      }
    }
  }
  // The loop has no return inside, so this is reached after both success and cancel and the index
  // is closed once.
  CloseNodelistIndex(index);
  if (!found) CloseWindow(screen);
  return found;
}

void WriteFileRequest(ManagerContext& context) {
  // Asked before anything is drawn, so a refusal leaves no window and no hidden cursor behind.
  if (!ProtectionPassed(context, cfg::kProtectRequestFiles)) return;
  Screen& screen = context.screen;
  CursorKeeper cursor(screen);
  std::optional<NodeRecord> node = AskNodeAddress(context, AddressDialogKind::kRequestFiles);
  if (!node) return;
  // The request window is taller, so the address window is closed and a new one opened in its
  // place.
  CloseWindow(screen);
  OpenDialog(screen, kRequestWindow, "Request files");
  DrawSeparator(screen, kRequestWindow, kSeparatorRow);
  ShowNode(screen, *node);
  if (std::optional<std::vector<std::string>> specs = AskFileSpecs(screen)) {
    size_t written = WriteFileRequestTo(context, *node, *specs);
    // Logged with the number written, which can be lower than the number asked for when a netmail
    // message could not be created.
    if (written > 0) {
      context.log.WriteStatus(log_char::kBrief, "File request to " + NodeName(*node) + ": " +
                                                    std::to_string(written) + " file(s)");
    }
  }
  CloseWindow(screen);
}

void WritePollMessage(ManagerContext& context, std::string_view address) {
  // A given address is polled at once, with neither the protection check nor a dialog; zone 0
  // means that it could not be read, and nothing is written.
  if (!address.empty()) {
    FidoAddress destination = ParseNodeAddress(address, context.state.akas[0]);
    if (destination.zone != 0) WritePollMessageTo(context, destination, kUnknownSysop);
    return;
  }
  if (!ProtectionPassed(context, cfg::kProtectForcedPoll)) return;
  Screen& screen = context.screen;
  CursorKeeper cursor(screen);
  std::optional<NodeRecord> node = AskNodeAddress(context, AddressDialogKind::kForcedPoll);
  if (!node) return;
  // The address window is still open here and is reused: its inside is cleared of the prompt
  // before the node is shown.
  FillArea(screen, kAddressInside, WindowColour(screen), ' ');
  ShowNode(screen, *node);
  // Holds the node's data on the screen for half a second, since the window closes right after the
  // poll is written.
  context.clock.Sleep(kPollPauseMs);
  WritePollMessageTo(context, node->address, node->sysop);
  context.log.WriteStatus(log_char::kBrief, "Forced poll of " + NodeName(*node));
  CloseWindow(screen);
}

// The hooks keep a reference to the context, which must therefore outlive them. There are two
// forced polls: the one without an argument opens the dialog, while the monitor's brings its own
// address and goes straight to the writer, with the same refusal of zone 0.
void ConnectNetmail(ManagerContext& context) {
  context.hooks.process_netmail = [&context] { return ProcessNetmailFolder(context); };
  context.hooks.forced_poll = [&context] { WritePollMessage(context, {}); };
  context.hooks.request_files = [&context] { WriteFileRequest(context); };
  context.hooks.retry_outbound = [&context] { RetryWaitingOutbound(context); };
  context.state.monitor.hooks.forced_poll = [&context](const FidoAddress& address) {
    if (address.zone != 0) WritePollMessageTo(context, address, kUnknownSysop);
  };
}

}  // namespace zpm
