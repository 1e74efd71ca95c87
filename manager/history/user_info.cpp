/*
 * Looks up one user by name in the BBS user base and shows the record as a full page of text. The
 * configured BBS software selects one of two record layouts; each is converted to the same
 * UserDetails, whose values are ready-made texts, so the drawing code knows nothing of the
 * layouts. Fields found in both layouts go through one shared conversion driven by a table of
 * field positions, and the rest are added per layout. The screen beneath is saved before drawing
 * and put back afterwards.
 */
#include "manager/history/user_info.h"

#include <cstdio>

#include "foundation/text/number_texts.h"
#include "foundation/text/time_texts.h"
#include "foundation/ui/dialog_timeout.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/palette.h"
#include "foundation/ui/ui_keys.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/bbs_files.h"
#include "manager/bbs/bbs_records.h"
#include "manager/bbs/user_base_records.h"
#include "platform/files/dos_path.h"
#include "platform/files/dos_time.h"

namespace zpm {
namespace {

constexpr int kNotFoundMs = 3000;
constexpr int kSavedScreenSlot = 2;
constexpr Rect kClearedArea{2, 3, 79, 23};
constexpr int kLabelColumn = 3;
constexpr int kLeftColumn = 12;
constexpr int kRightColumn = 56;
// Values stop before the right-hand labels at column 45, and before the frame.
constexpr size_t kLeftWidth = 33;
constexpr size_t kRightWidth = 24;
// The comment has no right-hand label in its row, so it may run from column 12 to 79, the last
// cleared column.
constexpr size_t kCommentWidth = 68;

// Each text holds the left and right label of a row; the right one starts 42 characters in, at
// column 3 + 42 = 45. Changing the blanks between them moves the right-hand label.
constexpr std::pair<int, std::string_view> kLabels[] = {
    {4, "Name                                      Location"},
    {5, "Handle                                    Birthdate"},
    {7, "Voice                                     Last "},
    {8, "Data                                      First"},
    {9, "                                          Sub date"},
    {10, "Seclvl"},
    {11, "Flags                                     Uploads"},
    {12, "                                          UploadK"},
    {13, "                                          Downloads"},
    {14, "                                          DownloadK"},
    {15, "                                          TodayK"},
    {16, "Msgs"},
    {18, "Address                                   Calls"},
    {19, "                                          Credits"},
    {20, "                                          Pending"},
    {22, "Comment"},
};

std::string OrNotAvailable(std::string text) { return text.empty() ? "n/a" : text; }

std::string Number(int64_t value) { return Grouped(value, kThousandsSeparator); }

// The lowest bit comes first, so 0x05 gives "X-X-----".
std::string FlagText(uint8_t bits) {
  std::string text;
  for (int bit = 0; bit < 8; ++bit) text += ((bits >> bit) & 1) ? 'X' : '-';
  return text;
}

// Takes four consecutive bytes starting at offset, one set per byte.
std::array<std::string, 4> FlagSets(const FieldRecord& record, uint16_t offset) {
  std::array<std::string, 4> sets;
  for (size_t i = 0; i < sets.size(); ++i) sets[i] = FlagText(record.U8(offset + i));
  return sets;
}

// A stored text whose separators become the country's: "12/25/96" -> "12-25-96".
std::string WithSeparators(std::string text, char separator) {
  // Whatever is not a digit is replaced, whichever separator was stored. An empty text stays
  // empty, which the "n/a" test for the subscription date relies on.
  for (char& c : text) {
    if (c < '0' || c > '9') c = separator;
  }
  return text;
}

// Only the last two digits are kept, so the year 1996 gives "96" and 2003 gives "03".
std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// Day, month, year: 25 December 1996 has the 25 first. Dates stored as text do not pass through
// here and keep their stored order.
std::string ShortDateText(const LocalTime& date) {
  return TwoDigits(date.day) + kDateSeparator + TwoDigits(date.month) + kDateSeparator +
         TwoDigits(date.year);
}

std::string SecondsDate(int32_t seconds) {
  return ShortDateText(SecondsToDate(static_cast<uint32_t>(seconds)));
}

}  // namespace

// The hour is padded with a blank and the minute with a zero, so five past nine takes five
// characters, the same as a two-digit hour, and starts with a blank.
std::string ShortTimeText(uint32_t seconds) {
  LocalTime time = SecondsToDate(seconds);
  char text[16];
  std::snprintf(text, sizeof text, "%2d%c%02d", time.hour, kTimeSeparator, time.minute);
  return text;
}

namespace {

// The fields both user bases keep, in their own places.
struct CommonFields {
  // The two tables below fill these members by position. Neighbours share a type, so swapping two
  // of them in a table still compiles and shows one field's value under another's label.
  StringField name, handle, location, voice_phone, data_phone, comment;
  WordField security, calls;
  uint16_t flags_offset;
  LongField uploads, upload_kb, downloads, download_kb, today_kb;
};

constexpr CommonFields kRaCommon = {
    ra_user_field::kName,       ra_user_field::kHandle,    ra_user_field::kLocation,
    ra_user_field::kVoicePhone, ra_user_field::kDataPhone, ra_user_field::kComment,
    ra_user_field::kSecurity,   ra_user_field::kCalls,     ra_user_field::kFlagsOffset,
    ra_user_field::kUploads,    ra_user_field::kUploadKb,  ra_user_field::kDownloads,
    ra_user_field::kDownloadKb, ra_user_field::kTodayKb};

constexpr CommonFields kConcordCommon = {
    concord_user_field::kName,        concord_user_field::kHandle,
    concord_user_field::kLocation,    concord_user_field::kVoicePhone,
    concord_user_field::kDataPhone,   concord_user_field::kComment,
    concord_user_field::kSecurity,    concord_user_field::kCalls,
    concord_user_field::kFlagsOffset, concord_user_field::kUploads,
    concord_user_field::kUploadKb,    concord_user_field::kDownloads,
    concord_user_field::kDownloadKb,  concord_user_field::kTodayKb};

// Only location, data phone and comment are replaced by "n/a" when empty; name, handle and voice
// phone stay blank. The security level is printed without the thousands separator that the
// counters get.
UserDetails CommonDetails(const FieldRecord& r, const CommonFields& f) {
  UserDetails d;
  d.name = r.Get(f.name);
  d.handle = r.Get(f.handle);
  d.location = OrNotAvailable(r.Get(f.location));
  d.voice_phone = r.Get(f.voice_phone);
  d.data_phone = OrNotAvailable(r.Get(f.data_phone));
  d.comment = OrNotAvailable(r.Get(f.comment));
  d.security = std::to_string(r.Get(f.security));
  d.calls = Number(r.Get(f.calls));
  d.flags = FlagSets(r, f.flags_offset);
  d.uploads = Number(r.Get(f.uploads));
  d.upload_kb = Number(r.Get(f.upload_kb));
  d.downloads = Number(r.Get(f.downloads));
  d.download_kb = Number(r.Get(f.download_kb));
  d.today_kb = Number(r.Get(f.today_kb));
  return d;
}

}  // namespace

UserDetails RemoteAccessUserDetails(const FieldRecord& r) {
  namespace f = ra_user_field;
  UserDetails d = CommonDetails(r, kRaCommon);
  d.messages = Number(r.Get(f::kMessages));
  d.address = {r.Get(f::kAddress1), r.Get(f::kAddress2), r.Get(f::kAddress3)};
  d.birth_date = WithSeparators(r.Get(f::kBirthDate), kDateSeparator);
  d.last_call = WithSeparators(r.Get(f::kLastDate), kDateSeparator) + " (" +
                WithSeparators(r.Get(f::kLastTime), kTimeSeparator) + ")";
  d.first_call = WithSeparators(r.Get(f::kFirstDate), kDateSeparator);
  // The separators are replaced first and the empty test comes last; the other way round, the
  // slash and letters of "n/a" would be turned into separators.
  d.sub_date = OrNotAvailable(WithSeparators(r.Get(f::kSubDate), kDateSeparator));
  d.credits = Number(r.Get(f::kCredits));
  d.pending = Number(r.Get(f::kPending));
  return d;
}

// Fills no address, credits or pending value, so these stay as UserDetails initializes them.
UserDetails ConcordUserDetails(const FieldRecord& r) {
  namespace f = concord_user_field;
  UserDetails d = CommonDetails(r, kConcordCommon);
  // Widened to 64 bits before adding, so the sum of the two counts cannot overflow.
  d.messages = Number(int64_t{r.Get(f::kMessages)} + r.Get(f::kMoreMessages));
  uint16_t birth = r.Get(f::kBirthDate);
  // The field is a 16-bit packed DOS date. The shift puts it in the upper half of a packed DOS
  // date and time, with the time half zero. A stored 0 means no date and leaves birth_date
  // untouched.
  if (birth != 0) d.birth_date = ShortDateText(UnpackDosTime(uint32_t{birth} << 16));
  int32_t last = r.Get(f::kLastCall);
  d.last_call = SecondsDate(last) + " (" + ShortTimeText(static_cast<uint32_t>(last)) + ")";
  d.first_call = SecondsDate(r.Get(f::kFirstCall));
  uint16_t sub = r.Get(f::kSubDate);
  d.sub_date = sub == 0 ? "n/a" : SecondsDate(sub);
  return d;
}

// The BBS directory is returned as it stands when no user base directory is configured.
// FindUserDetails appends the file name directly, so that directory has to end in a separator
// already.
std::string UserBaseDirectory(const ManagerContext& context) {
  std::string directory = context.config().Get(cfg::kUserbase);
  if (directory.empty()) return context.state.dirs.bbs;
  return AsDirectory(directory);
}

std::optional<UserDetails> FindUserDetails(const ManagerContext& context, std::string_view name) {
  // An empty name would otherwise match the first record whose name field is empty.
  if (name.empty()) return std::nullopt;
  // This one choice governs the name field, file name, header size, record size and final
  // conversion, which have to stay in step. Any software other than Concord is read with the
  // RemoteAccess layout.
  bool concord = context.config().Get(cfg::kBbsSoftware) == bbs_software::kConcord;
  std::string wanted = UpperAscii(name);
  StringField name_field = concord ? concord_user_field::kName : ra_user_field::kName;
  std::optional<FieldRecord> record = FindRecord(
      UserBaseDirectory(context) + std::string(concord ? kConcordUsersFileName : kRaUsersFileName),
      concord ? kConcordUsersHeaderSize : 0, concord ? kConcordUserRecordSize : kRaUserRecordSize,
      [&](const FieldRecord& r) { return UpperAscii(r.Get(name_field)) == wanted; });
  if (!record) return std::nullopt;
  return concord ? ConcordUserDetails(*record) : RemoteAccessUserDetails(*record);
}

namespace {

void DrawUserDetails(Screen& screen, const UserDetails& d) {
  const Palette& palette = screen.palette();
  uint8_t text = palette[slot::kWindowText];
  uint8_t value = palette[slot::kWindowHighlight];
  // The order matters: clearing comes first, then the labels, then the values. The label texts
  // contain long runs of blanks that cover the left value column and would erase values written
  // before them.
  FillArea(screen, kClearedArea, text, ' ');
  for (const auto& [row, label] : kLabels) WriteAt(screen, kLabelColumn, row, text, label);
  auto left = [&](int row, std::string_view shown, size_t width = kLeftWidth) {
    WriteAt(screen, kLeftColumn, row, value, shown.substr(0, width));
  };
  auto right = [&](int row, std::string_view shown) {
    WriteAt(screen, kRightColumn, row, value, shown.substr(0, kRightWidth));
  };
  left(4, d.name);
  left(5, d.handle);
  left(7, d.voice_phone);
  left(8, d.data_phone);
  left(10, d.security);
  for (int i = 0; i < 4; ++i) left(11 + i, d.flags[static_cast<size_t>(i)]);
  left(16, d.messages);
  for (int i = 0; i < 3; ++i) left(18 + i, d.address[static_cast<size_t>(i)]);
  left(22, d.comment, kCommentWidth);
  right(4, d.location);
  right(5, d.birth_date);
  right(7, d.last_call);
  right(8, d.first_call);
  right(9, d.sub_date);
  right(11, d.uploads);
  right(12, d.upload_kb);
  right(13, d.downloads);
  right(14, d.download_kb);
  right(15, d.today_kb);
  right(18, d.calls);
  right(19, d.credits);
  right(20, d.pending);
}

}  // namespace

void ShowUserInfo(ManagerContext& context, std::string_view name) {
  Screen& screen = context.screen;
  // The lookup runs before the screen is saved, so the not-found path has no saved screen to
  // restore or free.
  std::optional<UserDetails> details = FindUserDetails(context, name);
  if (!details) {
    ShowMessageBox(screen, Rect{32, 8, 49, 12}, 34, "User not found", "Press any key to continue",
                   kNotFoundMs);
    return;
  }
  SaveScreen(screen, kSavedScreenSlot);
  DrawUserDetails(screen, *details);
  // Drops keys typed ahead, which would otherwise end the display before it could be read.
  screen.keyboard().Flush();
  WaitForKey(screen, ClockMilliseconds(screen.clock()) + kDialogTimeoutMs);
  screen.keyboard().Flush();
  // The slot is freed only after the restore has used its contents; both have to name the slot
  // filled by SaveScreen.
  RestoreScreen(screen, kSavedScreenSlot);
  FreeScreen(screen, kSavedScreenSlot);
}

}  // namespace zpm
