/*
 * Turns the records of the configured BBS into one common NodeUser and follows a caller's stay on
 * a node from arrival to logout. In a monitor pass ReadNodeUser fills the node's user and status
 * text, FinishCallerData then replaces a missing name with placeholders, and EndCallerStay closes
 * the stay from the user saved earlier. Three pending flags on the NodeMonitor carry the progress
 * between passes, so that log lines, notices and the sound are not repeated on each one. The line
 * queries read through the monitor's file copies, while ClearLineEntry opens the file itself to
 * change it.
 */
#include "manager/bbs/bbs_lines.h"

#include "foundation/run/semaphores.h"
#include "foundation/text/text_trim.h"
#include "manager/bbs/bbs_files.h"
#include "manager/bbs/bbs_records.h"
#include "manager/bbs/macro_text.h"
#include "manager/bbs/online_message_blocks.h"
#include "manager/bbs/online_messages.h"
#include "platform/files/dos_path.h"
#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

constexpr int kMaxBbsLine = 255;
constexpr int kOutputError = 101;
// Also a marker: FinishCallerData stores this as the name and then tests for it, so both must use
// the same text.
constexpr std::string_view kUnknown = "unknown";

uint8_t BbsOf(const ManagerContext& context) { return context.config().Get(cfg::kBbsSoftware); }

const std::string& NodeInfoDirectory(const ManagerContext& context) {
  return context.state.config.node_info_directory;
}

// The copies of the BBS's files that the passes every 2 seconds read again on change only.
FileCopies* Copies(const ManagerContext& context) { return &context.state.monitor.bbs_files; }

// Takes status as stored, because the codes of StatusTextOf are the ones used here; Concord and
// PCBoard values are translated to them first.
NodeUser FromUsersOnline(const UsersOnlineRecord& r) {
  namespace f = useron_field;
  NodeUser user;
  user.user_name = r.Get(f::kUserName);
  user.handle = r.Get(f::kHandle);
  user.line = r.Get(f::kLine);
  user.speed = r.Get(f::kSpeed);
  user.location = r.Get(f::kLocation);
  user.status = r.Get(f::kStatus);
  user.attribute = r.Get(f::kAttribute);
  user.status_text = r.Get(f::kStatusText);
  user.calls = r.Get(f::kCalls);
  return user;
}

NodeUser FromConcord(const FieldRecord& r, int node) {
  namespace f = concord_field;
  NodeUser user = ClearedNodeUser(node);
  // A record without a name counts as no caller, so whatever else it still holds is not shown.
  if (r.Get(f::kUserName).empty()) return user;
  user.user_name = r.Get(f::kUserName);
  user.handle = r.Get(f::kHandle);
  user.location = r.Get(f::kLocation);
  // Concord stores hundreds: 288 becomes 28800. Values up to 655 fit the 16-bit result.
  user.speed = static_cast<uint16_t>(r.Get(f::kSpeed) * 100u);
  // EndCallerStay holds back the logout notice when bit 0 of this is set, so zero leaves the
  // notice allowed.
  user.attribute = 0;
  user.calls = 0;
  user.status = ConcordStatusCode(r.Get(f::kStatus));
  user.status_text = r.Get(f::kStatusText);
  return user;
}

// PCBoard: a caller, or none (a blank status also means the line waits for a call).
NodeUser FromUsernet(const FieldRecord& r, int node, NodePass& pass) {
  // Both empty states return this cleared user; a blank status also changes the pass's text, which
  // is why ReadNodeUser sets its default text before reading the caller.
  NodeUser user = ClearedNodeUser(node);
  char status = static_cast<char>(r.Get(usernet_field::kStatus));
  if (status == '\0' || status == ' ') {
    if (status == ' ') pass.status_text = pass.templates.waiting_call;
    return user;
  }
  user.user_name = TrimRight(r.Chars(usernet_field::kNameOffset, usernet_field::kNameLength));
  // The one name read from the record serves as the handle too.
  user.handle = user.user_name;
  user.location =
      TrimRight(r.Chars(usernet_field::kLocationOffset, usernet_field::kLocationLength));
  // SpeedText shows a speed of 0 as empty text for PCBoard, not as a local login.
  user.speed = 0;
  user.status = PcBoardStatusCode(status);
  return user;
}

// Each failure (no file, no record, no path configured, other software) breaks out to the cleared
// user at the end. A RemoteAccess record is returned even when its name is empty, so callers must
// test the name themselves.
NodeUser ReadCaller(ManagerContext& context, NodePass& pass, uint8_t bbs) {
  int n = pass.node;
  switch (bbs) {
    case bbs_software::kRemoteAccess: {
      auto records = ReadUsersOnline(NodeInfoDirectory(context), Copies(context));
      if (!records) break;
      auto record = FindUsersOnline(*records, n);
      if (record) return FromUsersOnline(*record);
      break;
    }
    case bbs_software::kConcord: {
      auto record = ReadConcordNode(NodeInfoDirectory(context), n, Copies(context));
      if (record) return FromConcord(*record, n);
      break;
    }
    case bbs_software::kPcBoard: {
      std::string usernet = context.config().Get(cfg::kUsernet);
      if (usernet.empty()) break;
      UsernetRead read = ReadUsernetLine(usernet, n, Copies(context));
      if (read.record) return FromUsernet(*read.record, n, pass);
      break;
    }
    default: break;
  }
  return ClearedNodeUser(n);
}

bool AnnouncesUsers(const ManagerContext& context) {
  return context.config().Get(cfg::kAnnounceUsers) != 0;
}

// Sends text to every other line with a caller who accepts messages.
void AnnounceToOtherLines(ManagerContext& context, int node, const std::string& text) {
  int own_line = context.config().Get(cfg::kInstlToTheBbs);
  for (int line = 1; line <= kMaxBbsLine; ++line) {
    if (line == node || line == own_line) continue;
    // The busy test comes first, so the message preference matters only for lines with a named
    // caller. With PCBoard BbsLineUserName finds nobody, so no line receives the text. The
    // repeated queries go through the file copies, which are read again only when they are out of
    // date.
    if (!IsBbsNodeBusy(context, line) || IsDoNotDisturb(context, line)) continue;
    SendOnlineText(context, line, text);
  }
}

// Gives for example "Node 3: Guest from Oslo logged into the BBS". Control characters are stripped
// because name and location come from the caller's record and end up on other callers' screens.
std::string CallerNotice(int node, const NodeUser& user, std::string_view what) {
  return "Node " + std::to_string(node) + ": " + StripControlCharacters(user.user_name) + " from " +
         StripControlCharacters(user.location) + " " + std::string(what);
}

void WriteRecordBack(DosFile& file, int64_t offset, const FieldRecord& record) {
  // A short write counts as a failure too, since it would leave the record half updated.
  if (file.WriteAt(offset, record.raw().data(), record.size()) !=
      static_cast<int64_t>(record.size())) {
    throw RunTimeError(kOutputError);
  }
}

void EmptyNames(FieldRecord& record, StringField name, StringField handle, StringField location) {
  record.Set(name, "");
  record.Set(handle, "");
  record.Set(location, "");
}

}  // namespace

// A set flag means that step has not yet been handled in the current stay. Each is cleared when
// its step is dealt with, even if settings kept it silent.
void ArmCallerFlags(NodeMonitor& node) {
  node.login_log_pending = true;
  node.login_notice_pending = true;
  node.caller_sound_pending = true;
}

void ReadNodeUser(ManagerContext& context, NodePass& pass) {
  MonitorState& monitor = context.state.monitor;
  NodeMonitor& node = monitor.Node(pass.node);
  // Must precede ReadCaller, which may replace it with the waiting text. FinishCallerData later
  // compares against this same template.
  pass.status_text = pass.templates.user_online;
  if (monitor.hooks.update_recent_activity) monitor.hooks.update_recent_activity();
  node.state = NodeState::kBbsCaller;
  node.session_pending = true;

  node.user = ReadCaller(context, pass, BbsOf(context));
  // Saved only when the name is known, so an empty pass at the end of a stay does not wipe the
  // user that the logout notice needs.
  if (!node.user.user_name.empty()) node.previous_user = node.user;

  // Logged on the first pass that finds no name yet. A caller already named on the first pass
  // leaves the flag set, and EndCallerStay then writes no logout line either.
  if (node.login_log_pending && node.user.user_name.empty()) {
    if (pass.announce) {
      context.log.WriteStatus(log_char::kBrief, "Node " + std::to_string(pass.node) +
                                                    ": Human caller logged into the BBS");
    }
    // Cleared even when this pass does not announce, so a later pass will not log the arrival
    // late.
    node.login_log_pending = false;
  }
  // Waits for the name, which the notice quotes. Hidden users and disabled announcements also use
  // up the flag, so the notice is not sent later in the stay.
  if (node.login_notice_pending && !node.user.user_name.empty()) {
    if (pass.announce && AnnouncesUsers(context) && !IsUserHidden(context, pass.node)) {
      AnnounceToOtherLines(context, pass.node,
                           CallerNotice(pass.node, node.user, "logged into the BBS"));
    }
    node.login_notice_pending = false;
  }
}

void FinishCallerData(ManagerContext& context, NodePass& pass) {
  NodeMonitor& node = context.state.monitor.Node(pass.node);
  // The placeholders go into node.user only; previous_user keeps the last real caller. The next
  // ReadNodeUser overwrites them.
  if (node.user.user_name.empty()) {
    node.user = ClearedNodeUser(pass.node);
    node.user.user_name = kUnknown;
    node.user.handle = kUnknown;
    node.user.location = "somewhere";
  }
  // Goes on only for a nameless caller whose text is still the plain on-line template. A PCBoard
  // line waiting for a call has other text by now and keeps it.
  if (node.user.user_name != kUnknown ||
      !EqualsIgnoringCase(pass.status_text, pass.templates.user_online)) {
    return;
  }
  pass.status_text = pass.templates.logging_in;
  if (node.caller_sound_pending && context.config().Get(cfg::kBbsCaller)) {
    context.signals.Play(Signal::kBbsCaller);  // sounds only inside the audio window
  }
  // Cleared whether or not the sound was enabled, so it is considered once per stay.
  node.caller_sound_pending = false;
  // No name is known at this point, so the notice is armed for the pass in which one appears, even
  // if an earlier caller had used it up.
  node.login_notice_pending = true;
}

// A flag still pending means the arrival was never handled, so the matching logout stays silent.
// For a caller seen first without and then with a name, both flags are clear and both logouts can
// go out; a second call right after finds them set again and does nothing.
void EndCallerStay(ManagerContext& context, NodePass& pass) {
  NodeMonitor& node = context.state.monitor.Node(pass.node);
  if (!node.login_log_pending && pass.announce) {
    context.log.WriteStatus(log_char::kBrief, "Node " + std::to_string(pass.node) +
                                                  ": Human caller logged out of the BBS");
  }
  // By now the BBS may have emptied the line's record, so name, location and attribute come from
  // the saved user.
  const NodeUser& previous = node.previous_user;
  if (!node.login_notice_pending && pass.announce && AnnouncesUsers(context) &&
      (previous.attribute & 1) == 0 && !previous.user_name.empty()) {
    AnnounceToOtherLines(context, pass.node,
                         CallerNotice(pass.node, previous, "logged out of the BBS"));
  }
  // Has to come last, because the tests above read the flags it sets.
  ArmCallerFlags(node);
}

// The parameter shares its name with the namespace; C++ skips variables when it looks up a name
// before ::, so both uses work.
std::string SpeedText(uint16_t speed, uint8_t bbs_software) {
  if (speed == 0) return bbs_software == bbs_software::kPcBoard ? "" : "Local";
  if (speed == 64000) return "ISDN 64k";
  return std::to_string(speed) + " BPS";
}

std::string StatusTextOf(uint8_t code, std::string_view own_text) {
  // The position is the code, and ConcordStatusCode and PcBoardStatusCode return these positions.
  // Reordering or inserting a text changes what they show.
  static constexpr const char* kTexts[] = {"Browsing",
                                           "File transfer",
                                           "Messages",
                                           "External utility",
                                           "Chatting with sysop",
                                           "Answering a questionnaire",
                                           "Chatting",
                                           "New user",
                                           "Listing files",
                                           "Logging in"};
  if (code == 255) return std::string(own_text);
  // Codes 0 to 9 have a text; 10 to 254 fall through to "Idle".
  if (code < std::size(kTexts)) return kTexts[code];
  return "Idle";
}

// For example 7 becomes 9, "Logging in", and 9 becomes 8, "Listing files". Values without a case
// count as browsing.
uint8_t ConcordStatusCode(uint8_t concord_status) {
  switch (concord_status) {
    case 1:
    case 2: return 1;
    case 3:
    case 4:
    case 8: return 2;
    case 5: return 6;
    case 6: return 3;
    case 7: return 9;
    case 9: return 8;
    default: return 0;
  }
}

uint8_t PcBoardStatusCode(char status) {
  switch (status) {
    case 'C': return 4;
    case 'D': return 3;
    case 'E':
    case 'H':
    case 'M': return 2;
    case 'F':
    case 'T': return 1;
    case 'G': return 6;
    case 'O': return 9;
    // Lies just past the table in StatusTextOf on purpose of the mapping, so it shows as "Idle".
    case 'P': return 10;
    case 'S': return 5;
    default: return 0;  // 'A' and anything unknown: browsing
  }
}

std::string ApplyCallerMacros(std::string text, const NodeUser& user, uint8_t bbs_software) {
  ReplaceFirstIgnoringCase(text, "%NAME%", user.user_name);
  ReplaceFirstIgnoringCase(text, "%LOCATION%", user.location);
  ReplaceFirstIgnoringCase(text, "%BPS%", SpeedText(user.speed, bbs_software));
  ReplaceFirstIgnoringCase(text, "%STATUS%", StatusTextOf(user.status, user.status_text));
  return text;
}

// RemoteAccess and Concord append callers to a file, so the last record counts; for PCBoard the
// name sits at the start of the statistics file, which is read anew each time. "unknown" stands
// for a file that gave no record; a record with an empty name returns the empty name.
std::string LastCallerName(const ManagerContext& context) {
  const std::string& bbs_dir = context.state.dirs.bbs;
  std::optional<FieldRecord> record;
  switch (BbsOf(context)) {
    case bbs_software::kRemoteAccess:
      record = ReadLastRecord(bbs_dir + "LASTCALL.BBS", kRaLastCallRecordSize, Copies(context));
      if (record) return record->Get(kRaLastCallName);
      break;
    case bbs_software::kConcord:
      record =
          ReadLastRecord(bbs_dir + "LASTCALL.DAT", kConcordLastCallRecordSize, Copies(context));
      if (record) return record->Get(kConcordLastCallName);
      break;
    case bbs_software::kPcBoard: {
      std::string stats = context.config().Get(cfg::kPcbstats);
      if (stats.empty()) break;
      auto bytes = ReadFirstBytes(stats, kPcbStatsSize);
      // A file shorter than the name field is no problem: substr from 0 returns what there is.
      if (bytes) return TrimRight(bytes->substr(0, kPcbStatsNameLength));
      break;
    }
    default: break;
  }
  return std::string(kUnknown);
}

std::string BbsLineUserName(const ManagerContext& context, int line) {
  switch (BbsOf(context)) {
    case bbs_software::kRemoteAccess: {
      // A USERON.BBS entry alone does not count as a login; the line's semaphore must exist as
      // well.
      if (!SemaphoreExists(context.Semaphore1() + "RABUSY." + std::to_string(line))) return {};
      auto records = ReadUsersOnline(NodeInfoDirectory(context), Copies(context));
      if (!records) return {};
      // Asks for a named record, so an empty entry for the same line does not hide a later one
      // with a caller.
      auto record = FindUsersOnline(*records, line, true);
      return record ? record->Get(useron_field::kUserName) : std::string();
    }
    case bbs_software::kConcord: {
      auto record = ReadConcordNode(NodeInfoDirectory(context), line, Copies(context));
      return record ? record->Get(concord_field::kUserName) : std::string();
    }
    default: return {};
  }
}

bool IsBbsNodeBusy(const ManagerContext& context, int line) {
  return !BbsLineUserName(context, line).empty();
}

// Looks at the line's first record, named or not. Without a readable record the caller counts as
// visible.
bool IsUserHidden(const ManagerContext& context, int line) {
  if (BbsOf(context) != bbs_software::kRemoteAccess) return false;
  auto records = ReadUsersOnline(NodeInfoDirectory(context), Copies(context));
  if (!records) return false;
  auto record = FindUsersOnline(*records, line);
  return record && record->Get(useron_field::kHidden);
}

// A file or record that cannot be read gives false, which means messages are allowed; whether
// anyone is there is for IsBbsNodeBusy to tell.
bool IsDoNotDisturb(const ManagerContext& context, int line) {
  switch (BbsOf(context)) {
    case bbs_software::kRemoteAccess: {
      auto records = ReadUsersOnline(NodeInfoDirectory(context), Copies(context));
      if (!records) return false;
      auto record = FindUsersOnline(*records, line);
      return record && record->Get(useron_field::kDoNotDisturb);
    }
    case bbs_software::kConcord: {
      auto record = ReadConcordNode(NodeInfoDirectory(context), line, Copies(context));
      return record && record->Get(concord_field::kDoNotDisturb);
    }
    default: return false;
  }
}

void ClearLineEntry(const ManagerContext& context, int line) {
  const std::string& dir = NodeInfoDirectory(context);
  switch (BbsOf(context)) {
    case bbs_software::kRemoteAccess: {
      // Works on the file rather than the copies, so the record written back starts from what the
      // file holds now. The copies are left alone; their stamp check decides at the next read.
      DosFile file = OpenShared(dir + std::string(kUsersOnlineFileName), Access::kReadWrite);
      if (!file.is_open()) return;
      std::vector<FieldRecord> records = WholeRecords(WholeFile(file), kUsersOnlineRecordSize);
      for (size_t k = 0; k < records.size(); ++k) {
        if (records[k].Get(useron_field::kLine) != line) continue;
        namespace f = useron_field;
        EmptyNames(records[k], f::kUserName, f::kHandle, f::kLocation);
        // Record k starts at k record sizes, so the third record (k = 2) is written at twice the
        // size. Only the first record of the line is cleared.
        WriteRecordBack(file, static_cast<int64_t>(k * kUsersOnlineRecordSize), records[k]);
        return;
      }
      return;
    }
    case bbs_software::kConcord: {
      if (line < 1) return;
      DosFile file = OpenShared(dir + std::string(kConcordNodesFileName), Access::kReadWrite);
      if (!file.is_open()) return;
      int64_t at = static_cast<int64_t>(line - 1) * kConcordNodeRecordSize;
      std::vector<uint8_t> bytes(kConcordNodeRecordSize);
      int64_t got = file.ReadAt(at, bytes.data(), bytes.size());
      if (got < 0) throw RunTimeError(100);
      // The file ends before this line's record. Going on would write a full record there and make
      // the file longer.
      if (got < static_cast<int64_t>(bytes.size())) return;
      FieldRecord record(ByteRecord(kConcordNodeRecordSize, bytes));
      namespace f = concord_field;
      EmptyNames(record, f::kUserName, f::kHandle, f::kLocation);
      WriteRecordBack(file, at, record);
      return;
    }
    default: return;
  }
}

}  // namespace zpm
