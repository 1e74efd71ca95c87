/*
 * Shows the sysop manual in a window where the user can scroll, search and jump to a page, using
 * the index to reach a line without reading the whole document. OpenFiles readies both files and
 * rebuilds a missing, empty or stale index; after that KeyLoop lets each key change top, the first
 * line shown, in the shared Viewer and redraws the view from it. Lines are fetched from disk each
 * time, first the record and then the text it names. A failed read throws RunTimeError, which is
 * not caught here.
 */
#include "setup/docs/doc_viewer.h"

#include <algorithm>
#include <cstdint>

#include "foundation/text/text_trim.h"
#include "foundation/ui/field_editor.h"
#include "foundation/ui/help_line.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "platform/process/run_time_error.h"
#include "platform/terminal/scan_codes.h"
#include "setup/session/entry_points.h"

namespace zpm {
namespace {

constexpr int kReadError = 100;
constexpr int kViewerTimeoutMs = 60'000;
constexpr int kMessageTimeoutMs = 30'000;
constexpr int kTextRows = 22;  // rows 2..23
// One less than the rows shown, so a page move keeps one line in view; lines - 21 is also the top
// that puts the last line on the bottom row.
constexpr int kPageStep = 21;
constexpr uint8_t kWindowAttribute = 0x1B;
constexpr uint8_t kTextAttribute = 0x1F;
constexpr uint8_t kNoteAttribute = 0x87;
constexpr uint8_t kDoubleBar = 0xCD;
constexpr size_t kShownWidth = 78;
// Characters dropped from the left of every text line drawn; searches still see them.
constexpr size_t kMargin = 4;
// The most lines an index may claim: the view's arithmetic (a page on from the last
// line) stays inside int32_t. A negative count counts as none.
constexpr int32_t kMostLines = INT32_MAX - 2 * kTextRows;
constexpr std::string_view kViewerHelp = "~Tab~-Page ~F4~-Find ~F5~-Find next ~Esc~-Exit";

enum class DocError { kNone, kCannotOpen, kIncompatible };

// The two open files and the viewer's state.
struct Viewer {
  explicit Viewer(Screen& on) : screen(on) {}
  Screen& screen;
  DosFile index;
  DosFile document;
  int32_t lines = 0;
  uint16_t pages = 0;
  int32_t top = 1;
  std::string search;
  uint16_t last_page = 1;
  // True makes the next search include the top line. Scrolling sets it and a search clears it, so
  // Find next moves past the line just found.
  bool from_top = true;
};

// The record of line n (from 1); no value past the index's end.
std::optional<ByteRecord> LineRecord(DosFile& index, int32_t n) {
  if (n < 1) return std::nullopt;
  std::vector<uint8_t> bytes(kDocLineRecordSize);
  int64_t got = index.ReadAt(kDocHeaderSize + kDocLineRecordSize * static_cast<int64_t>(n - 1),
                             bytes.data(), bytes.size());
  if (got < 0) throw RunTimeError(kReadError);
  // A short read means the end of the index, which the callers' loops use to stop.
  if (got < static_cast<int64_t>(bytes.size())) return std::nullopt;
  return ByteRecord(kDocLineRecordSize, bytes);
}

// The line a record names, without its CR LF.
std::string LineText(DosFile& document, const ByteRecord& record) {
  std::string text(record.U8(doc_line::kLength), '\0');
  int64_t got = document.ReadAt(record.U32(doc_line::kOffset), text.data(), text.size());
  if (got < 0) throw RunTimeError(kReadError);
  text.resize(static_cast<size_t>(got));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

std::optional<ByteRecord> ReadHeader(DosFile& index) {
  std::vector<uint8_t> bytes(kDocHeaderSize);
  int64_t got = index.ReadAt(0, bytes.data(), bytes.size());
  if (got < 0) throw RunTimeError(kReadError);
  if (got < static_cast<int64_t>(kDocHeaderSize)) return std::nullopt;
  return ByteRecord(kDocHeaderSize, bytes);
}

std::string HeaderDocument(const ByteRecord& header) {
  return TrimRight(header.Chars(doc_header::kDocument, kDocNameSize));
}

DosFile OpenIndex(const std::string& name) {
  return DosFile::Open(name, Access::kRead, Share::kDenyNone);
}

// Steps 1 to 5 of opening: the index (built when missing, empty or stale), its
// header and the document.
DocError OpenFiles(Viewer& viewer, const std::string& home) {
  std::string index_name = home + std::string(kDocIndexName);
  viewer.index = OpenIndex(index_name);
  if (!viewer.index.is_open() || viewer.index.Size() == 0) {
    viewer.index.Close();
    if (!BuildDocIndex(viewer.screen, home)) return DocError::kCannotOpen;
    viewer.index = OpenIndex(index_name);
    if (!viewer.index.is_open()) return DocError::kCannotOpen;
  }
  std::optional<ByteRecord> header = ReadHeader(viewer.index);
  if (!header) return DocError::kIncompatible;
  std::optional<FoundFile> document = FindFirst(HeaderDocument(*header), attr::kNormal);
  // The named document is no longer there. ShowError then deletes the index, so the next call
  // builds one from whatever FindDocument turns up.
  if (!document) return DocError::kIncompatible;
  if (document->stamp != header->U32(doc_header::kStamp) ||
      document->size != header->U32(doc_header::kSize)) {
    // Closed before the rebuild puts a new file in its place. The header is then read again,
    // because the fresh search may have found the document in another directory.
    viewer.index.Close();
    if (!BuildDocIndex(viewer.screen, home)) return DocError::kCannotOpen;
    viewer.index = OpenIndex(index_name);
    header = viewer.index.is_open() ? ReadHeader(viewer.index) : std::nullopt;
    if (!header) return DocError::kCannotOpen;
  }
  viewer.document = DosFile::Open(HeaderDocument(*header), Access::kRead, Share::kDenyNone);
  if (!viewer.document.is_open()) return DocError::kCannotOpen;
  viewer.lines = std::clamp(header->I32(doc_header::kLines), 0, kMostLines);
  viewer.pages = header->U16(doc_header::kPages);
  return DocError::kNone;
}

void ShowError(Screen& screen, DocError error, const std::string& home,
               std::string_view help_text) {
  RemoveFile(HostPath(home + std::string(kDocIndexName)));
  bool cannot_open = error == DocError::kCannotOpen;
  Rect frame = cannot_open ? Rect{16, 8, 61, 12} : Rect{10, 8, 67, 12};
  OpenWindow(screen, frame, 0x70, FrameStyle::kSingle);
  WriteAt(screen, frame.left + 2, 10, 0x70,
          cannot_open ? "Unable to open 'ZPMGR.DOC': File not found"
                      : "Unable to read 'ZPM_DOC.IDX': Incompatible record size");
  HelpLine(screen, "Press any key to continue");
  // Keys typed before the box appeared must not dismiss it.
  screen.keyboard().Flush();
  if (WaitForKey(screen, ClockMilliseconds(screen.clock()) + kMessageTimeoutMs)) {
    screen.keyboard().ReadKey();
  }
  CloseWindow(screen);
  HideCursor(screen);
  HelpLine(screen, help_text);
  screen.keyboard().Flush();
}

void BlankRow(Screen& screen, int row) {
  WriteAt(screen, 2, row, kTextAttribute, std::string(kShownWidth, ' '));
}

// The page the view shows: the first drawn record's page, or the later one when
// at least as many drawn records belong to it.
void DrawPageIndicator(Viewer& viewer, const std::vector<uint16_t>& drawn_pages) {
  Screen& screen = viewer.screen;
  WriteAt(screen, 2, 1, kWindowAttribute, std::string(12, static_cast<char>(kDoubleBar)));
  if (drawn_pages.empty()) return;
  uint16_t first = drawn_pages.front();
  auto later = std::find_if(drawn_pages.begin(), drawn_pages.end(),
                            [&](uint16_t page) { return page > first; });
  // With 9 records on page 3 and 13 after it, starting with page 4, the view counts as page 4; a
  // tie also goes to the later page.
  auto first_count = std::count(drawn_pages.begin(), drawn_pages.end(), first);
  auto later_count = drawn_pages.end() - later;
  uint16_t page = later != drawn_pages.end() && later_count >= first_count ? *later : first;
  // Records after the last counted page carry a higher number: five page breaks reach 4, but the
  // header counts 3 pages.
  page = std::min(page, viewer.pages);
  if (page == 0) return;
  WriteAt(screen, 2, 1, screen.palette()[slot::kTitles],
          " Page " + std::to_string(page) + "/" + std::to_string(viewer.pages) + " ");
}

void Draw(Viewer& viewer) {
  Screen& screen = viewer.screen;
  // End in a document shorter than the view leaves top below 1: 10 lines give 10 - 21 = -11.
  int32_t top = std::max<int32_t>(viewer.top, 1);
  std::vector<uint16_t> drawn_pages;
  for (int k = 0; k < kTextRows; ++k) {
    std::optional<ByteRecord> record = LineRecord(viewer.index, top + k);
    if (!record) {
      for (int row = k + 2; row <= kTextRows + 1; ++row) BlankRow(screen, row);
      break;
    }
    drawn_pages.push_back(record->U16(doc_line::kPage));
    std::string line = LineText(viewer.document, *record);
    // A page break takes two rows, a blank one and a bar. The extra step of k skips the next
    // line's record, which keeps row k + 2 tied to line top + k. On the bottom row there is no
    // space for the bar, so the break is drawn as an empty line.
    if (!line.empty() && line[0] == '\x0C' && k <= kTextRows - 2) {
      BlankRow(screen, k + 2);
      WriteAt(screen, 2, k + 3, kTextAttribute,
              std::string(kShownWidth, static_cast<char>(kDoubleBar)));
      ++k;
      continue;
    }
    // A 90-character line shows characters 5 to 82; one of 4 or fewer is drawn blank.
    std::string shown = line.size() > kMargin ? line.substr(kMargin, kShownWidth) : "";
    shown.resize(kShownWidth, ' ');
    WriteAt(screen, 2, k + 2, kTextAttribute, shown);
  }
  DrawPageIndicator(viewer, drawn_pages);
}

void PositionAtSection(Viewer& viewer, DocSection section) {
  if (section == DocSection{}) return;
  for (int32_t n = 1;; ++n) {
    std::optional<ByteRecord> record = LineRecord(viewer.index, n);
    if (!record) return;
    DocSection found{record->U8(doc_line::kSection), record->U8(doc_line::kSection + 1),
                     record->U8(doc_line::kSection + 2)};
    if (found == section) {
      viewer.top = record->U16(doc_line::kLineNumber) - 1;
      return;
    }
  }
}

void Search(Viewer& viewer) {
  int32_t top = std::max<int32_t>(viewer.top, 1);
  int32_t start = viewer.from_top || top >= viewer.lines ? top : top + 1;
  std::string wanted = UpperAscii(viewer.search);
  bool found = false;
  for (int32_t n = start; n <= viewer.lines && !found; ++n) {
    std::optional<ByteRecord> record = LineRecord(viewer.index, n);
    if (!record) break;
    if (UpperAscii(LineText(viewer.document, *record)).find(wanted) == std::string::npos) continue;
    viewer.top = n;
    found = true;
  }
  if (!found) WriteAt(viewer.screen, 40, 25, kNoteAttribute, "(Text not found)");
  viewer.from_top = false;
}

void Find(Viewer& viewer) {
  Screen& screen = viewer.screen;
  HelpLine(screen, kViewerHelp);
  WriteAt(screen, 1, 25, 0x07, "Search for string: ");
  UiKey key = EditLine(screen, 20, 25, 25, FieldType::kText, viewer.search);
  HideCursor(screen);
  HelpLine(screen, kViewerHelp);
  if (key == ui_key::kEsc || viewer.search.empty()) return;
  Search(viewer);
}

void FindNext(Viewer& viewer) {
  HelpLine(viewer.screen, kViewerHelp);
  if (!viewer.search.empty()) Search(viewer);
}

// Page p begins with a page break line; the view starts two lines below it,
// past the line the separator stands for.
void GoToPage(Viewer& viewer) {
  Screen& screen = viewer.screen;
  HelpLine(screen, "");
  WriteAt(screen, 1, 25, 0x07, "New page: ");
  // The prompt offers the last page asked for, or 1 when that is 0 or beyond the last page.
  uint16_t page = viewer.last_page == 0 || viewer.last_page > viewer.pages ? 1 : viewer.last_page;
  UiKey key = EditWord(screen, 11, 25, 3, page, viewer.pages);
  HideCursor(screen);
  HelpLine(screen, kViewerHelp);
  if (key == ui_key::kEsc) return;
  viewer.last_page = page;
  // Page 0 skips the loop and gets the note; lines before the first page carry 0 too and would
  // otherwise match.
  for (int32_t n = 1; page != 0; ++n) {
    std::optional<ByteRecord> record = LineRecord(viewer.index, n);
    if (!record) break;
    if (record->U16(doc_line::kPage) != page) continue;
    viewer.top = record->U16(doc_line::kLineNumber) + 2;
    return;
  }
  WriteAt(screen, 27, 25, kNoteAttribute, "(Page not found)");
}

enum class ViewerKey {
  kOther,
  kUp,
  kDown,
  kPgUp,
  kPgDn,
  kHome,
  kEnd,
  kFind,
  kFindNext,
  kPage,
  kEsc
};

// A character of 0 or E0 marks a key without text, known by its scan code. Esc and Tab go by their
// character, whatever the scan code, and other characters do nothing here.
ViewerKey ViewerKeyOf(KeyEvent key) {
  if (key.character == 27) return ViewerKey::kEsc;
  if (key.character == '\t') return ViewerKey::kPage;
  if (key.character != 0 && key.character != 0xE0) return ViewerKey::kOther;
  switch (key.scan) {
    case scan::kUp: return ViewerKey::kUp;
    case scan::kDown: return ViewerKey::kDown;
    case scan::kPgUp: return ViewerKey::kPgUp;
    case scan::kPgDn: return ViewerKey::kPgDn;
    case scan::kHome: return ViewerKey::kHome;
    case scan::kEnd: return ViewerKey::kEnd;
    case scan::kF4:
    case scan::kAltF: return ViewerKey::kFind;
    case scan::kF5: return ViewerKey::kFindNext;
    default: return ViewerKey::kOther;
  }
}

// Moves the view for a scrolling key; false for any other key.
bool Scroll(Viewer& viewer, ViewerKey key) {
  int32_t& top = viewer.top;
  switch (key) {
    case ViewerKey::kUp:
      if (top > 1) --top;
      break;
    case ViewerKey::kDown:
      if (top + kPageStep < viewer.lines) ++top;
      break;
    case ViewerKey::kPgUp: top = top - kPageStep >= 1 ? top - kPageStep : 1; break;
    case ViewerKey::kPgDn:
      // The same test as for Down, but the full step may go beyond that point: from 78 to 99, with
      // two lines left to show.
      if (top + kPageStep < viewer.lines) top += kPageStep;
      break;
    case ViewerKey::kHome: top = 1; break;
    case ViewerKey::kEnd: top = viewer.lines - kPageStep; break;
    default: return false;
  }
  viewer.from_top = true;
  return true;
}

void KeyLoop(Viewer& viewer) {
  Screen& screen = viewer.screen;
  for (;;) {
    // The deadline is set anew for each key; a minute without one closes the viewer as Esc does.
    if (!WaitForKey(screen, ClockMilliseconds(screen.clock()) + kViewerTimeoutMs)) return;
    ViewerKey key = ViewerKeyOf(screen.keyboard().ReadKey());
    if (key == ViewerKey::kEsc) return;
    if (!Scroll(viewer, key)) {
      if (key == ViewerKey::kFind) Find(viewer);
      if (key == ViewerKey::kFindNext) FindNext(viewer);
      if (key == ViewerKey::kPage) GoToPage(viewer);
    }
    // Draw leaves row 25 alone, so a note that nothing was found stays readable after it.
    Draw(viewer);
  }
}

}  // namespace

// The files are opened before the window, so an error box appears over the caller's screen. The
// caller's help line comes back at the end, and keys still waiting are dropped so that they do not
// act on what follows.
void ViewDocumentation(Screen& screen, const std::string& home, DocSection section,
                       std::string_view help_text) {
  Viewer viewer(screen);
  DocError error = OpenFiles(viewer, home);
  if (error != DocError::kNone) {
    viewer.index.Close();
    ShowError(screen, error, home, help_text);
    return;
  }
  OpenTitledWindow(screen, Rect{1, 1, 80, 24}, kWindowAttribute, "Help", false);
  HelpLine(screen, kViewerHelp);
  PositionAtSection(viewer, section);
  Draw(viewer);
  KeyLoop(viewer);
  viewer.document.Close();
  viewer.index.Close();
  CloseWindow(screen);
  HideCursor(screen);
  HelpLine(screen, help_text);
  screen.keyboard().Flush();
}

void ShowDocumentation(SetupSession& session, std::string_view section,
                       std::string_view help_text) {
  ViewDocumentation(session.screen, session.home, ParseSection(section), help_text);
}

}  // namespace zpm
