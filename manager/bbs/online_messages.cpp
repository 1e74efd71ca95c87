/*
 * Offers two ways of sending that both end in AppendToTarget, with the BBS setting deciding the
 * target file and the block format. The non-interactive way needs a busy node and turns a file or
 * a text into a BroadcastBody. The interactive way goes from PickUser through the list of callers
 * to the external editor, and a cancelled or failed step ends it with nothing sent.
 * SupportsMessages has to be asked first, because the later steps treat whatever is not Concord as
 * RemoteAccess.
 */
#include "manager/bbs/online_messages.h"

#include <optional>
#include <string>

#include "foundation/run/semaphores.h"
#include "foundation/ui/message_box.h"
#include "foundation/ui/password_dialogs.h"
#include "foundation/ui/windows.h"
#include "manager/bbs/bbs_lines.h"
#include "manager/bbs/bbs_records.h"
#include "manager/bbs/macro_text.h"
#include "manager/bbs/online_message_blocks.h"
#include "manager/bbs/online_user_list.h"
#include "platform/files/dos_find.h"
#include "platform/files/dos_path.h"
#include "platform/files/working_directory.h"
#include "platform/process/run_time_error.h"

namespace zpm {
namespace {

constexpr int kOutputError = 101;
// 1 MiB, the limit given to ReadFileBytes for broadcast files and edited messages alike.
constexpr size_t kMaxMessageFileBytes = 1 << 20;
constexpr std::string_view kAnyKey = "Press any key to continue";

uint8_t BbsOf(const ManagerContext& context) { return context.config().Get(cfg::kBbsSoftware); }

bool IsConcord(const ManagerContext& context) { return BbsOf(context) == bbs_software::kConcord; }

bool SupportsMessages(uint8_t bbs) {
  return bbs == bbs_software::kRemoteAccess || bbs == bbs_software::kConcord;
}

std::string WithSeparator(std::string directory) {
  // An empty directory stays empty: a lone separator would turn the current directory into the
  // root.
  if (!directory.empty() && !IsSeparator(directory.back())) directory += '\\';
  return directory;
}

// Node 3 gives TOLINE.3 or NODE3.RA. The directories are joined as they stand, so both must
// already end in a separator.
std::string TargetFile(const ManagerContext& context, int node) {
  if (IsConcord(context)) {
    return context.state.config.node_info_directory + "TOLINE." + std::to_string(node);
  }
  return context.Semaphore1() + "NODE" + std::to_string(node) + ".RA";
}

// Appends the block at the end of the target under a write lock, so that two of our
// writers never interleave; what others wrote before stays.
bool AppendToTarget(ManagerContext& context, int node, const std::string& block) {
  DosFile file = OpenWithRetries(TargetFile(context, node), Access::kReadWrite, Share::kDenyWrite,
                                 WhenNotFound::kCreate);
  // A target that cannot be opened costs only this message and is logged; a failed seek or a short
  // write further down throws instead.
  if (!file.is_open()) {
    context.log.WriteStatus(log_char::kError, "Unable to send the message: Access denied");
    return false;
  }
  if (!file.SeekToEnd() ||
      file.Write(block.data(), block.size()) != static_cast<int64_t>(block.size())) {
    throw RunTimeError(kOutputError);
  }
  file.Close();
  return true;
}

void Notice(Screen& screen, const Rect& frame, std::string_view text, int timeout_ms) {
  ShowMessageBox(screen, frame, frame.left + 2, text, kAnyKey, timeout_ms);
}

void SendBroadcast(ManagerContext& context, int node, const BroadcastBody& body) {
  AppendToTarget(context, node,
                 IsConcord(context) ? ConcordBroadcast(body) : RemoteAccessBroadcast(body));
}

bool NamesFile(std::string_view text) {
  // Wildcards are ruled out first, since a search would take them as a pattern and could match
  // some other file.
  return !HasWildcards(text) && FindFirst(text, attr::kNormal).has_value();
}

void SendNonInteractive(ManagerContext& context, int node, std::string_view text) {
  // With no caller on the node the text is dropped without a log line.
  if (!IsBbsNodeBusy(context, node)) return;
  BroadcastBody body;
  if (NamesFile(text)) {
    // The file may vanish or be locked between the search and this read, so a failure is still
    // possible here.
    auto contents = ReadFileBytes(text, kMaxMessageFileBytes);
    if (!contents) {
      context.log.WriteStatus(log_char::kError,
                              "Unable to open '" + HostPath(text) + "': File not found");
      context.log.WriteStatus(log_char::kError, "Unable to send the on-line message");
      return;
    }
    body.from_file = true;
    body.lines = MessageLines(std::string(contents->begin(), contents->end()));
  } else {
    body.lines.emplace_back(text);
  }
  SendBroadcast(context, node, body);
}

bool WriteDropFile(ManagerContext& context, const std::string& name, const std::string& text) {
  DosFile file = DosFile::Create(name, Share::kExclusive);
  bool ok =
      file.is_open() && file.Write(text.data(), text.size()) == static_cast<int64_t>(text.size());
  // A failed close counts as a failed write, so that the editor is not started on an incomplete
  // file.
  if (!file.Close()) ok = false;
  if (!ok) context.log.WriteStatus(log_char::kError, "Unable to create '" + HostPath(name) + "'");
  return ok;
}

// Runs the message editor for the recipient; the message text it left, if any.
std::optional<std::string> EditMessage(ManagerContext& context, const OnlineUser& recipient,
                                       ExternalProgram editor) {
  std::string temporary = WithSeparator(context.config().Get(cfg::kTemporary));
  std::string message_file = temporary + "MSGTMP";
  std::string switches = editor.Get(program_field::kSwitches);
  // editor was passed by value, so the caller's copy keeps its %FILE%. Without the macro the
  // switches stay as they are, but the text is still looked for in MSGTMP.
  if (ReplaceFirstIgnoringCase(switches, "%FILE%", message_file)) {
    editor.Set(program_field::kSwitches, switches);
  }
  std::string door_info = temporary + "DORINFO1.DEF";
  std::string message_info = temporary + "MSGINF";
  std::string sender(kMessageSenderName);
  // The second file is not tried when the first one fails, and the editor runs only when both are
  // complete.
  bool written = WriteDropFile(context, door_info, DoorInfoFile(sender)) &&
                 WriteDropFile(context, message_info,
                               MessageInfoFile(sender, StripControlCharacters(recipient.name),
                                               recipient.node));
  if (written) {
    SavedDirectory saved;
    // The editor is started with the temporary directory as the current one; saved lives just for
    // this change and the run.
    if (std::string host = HostPath(temporary); !host.empty()) ChangeToHostDirectory(host);
    if (context.state.monitor.hooks.run_program) context.state.monitor.hooks.run_program(editor);
  }
  // Both are removed after a failure too, since one may have been written before the other failed.
  DeleteSemaphore(context.log, message_info);
  DeleteSemaphore(context.log, door_info);
  if (!written || !SemaphoreExists(message_file)) return std::nullopt;
  auto contents = ReadFileBytes(message_file, kMaxMessageFileBytes);
  // Removed before the result of the read is checked, so that an unreadable text is not left
  // behind and taken for the next message.
  DeleteSemaphore(context.log, message_file);
  if (!contents) return std::nullopt;
  return std::string(contents->begin(), contents->end());
}

void SendInteractive(ManagerContext& context) {
  Screen& screen = context.screen;
  // Nothing about the callers is read or shown until this dialog has been passed.
  if (PickUser(screen, PickMode::kManager, 2, context.config()).cancelled) return;
  auto users = ReadOnlineUsers(context);
  if (!users) {
    Notice(screen, Rect{32, 8, 49, 12}, "File not found", 3000);
    return;
  }
  if (users->empty()) {
    Notice(screen, Rect{31, 8, 50, 12}, "No users on-line", 1000);
    return;
  }
  std::optional<OnlineUser> recipient = PickOnlineUser(screen, *users);
  if (!recipient) return;
  context.log.WriteStatus(log_char::kBrief, std::string(kMessageSenderName) +
                                                " sent an on-line message to node " +
                                                std::to_string(recipient->node));
  ExternalProgram editor = context.config().Get(cfg::kMsgEditor);
  if (editor.Get(program_field::kProgramFile).empty()) {
    Notice(screen, Rect{31, 11, 50, 15}, "Editor not found", 3000);
    return;
  }
  std::optional<std::string> text = EditMessage(context, *recipient, editor);
  if (!text) return;
  std::vector<std::string> lines = MessageLines(*text);
  int sender = MessageSenderNode(context.config());
  // Only the Concord block names the recipient, hence the stripped name; for RemoteAccess the node
  // number in the file name is the whole address.
  AppendToTarget(context, recipient->node,
                 IsConcord(context)
                     ? ConcordMessageBlock(sender, StripControlCharacters(recipient->name), lines)
                     : RemoteAccessMessageBlock(sender, lines));
}

}  // namespace

void SendOnlineMessage(ManagerContext& context, int node, std::string_view text) {
  uint8_t bbs = BbsOf(context);
  if (!SupportsMessages(bbs)) {
    // A send with a text can come without anyone at the screen, so it ends quietly; only the
    // interactive one shows a notice.
    if (!text.empty()) return;
    if (bbs == bbs_software::kPcBoard) {
      Notice(context.screen, Rect{29, 11, 52, 15}, "Feature not finished", 1000);
    } else {
      Notice(context.screen, Rect{3, 6, 78, 10},
             "It is impossible to use this feature if no BBS software has been defined", 10000);
    }
    return;
  }
  if (!text.empty()) {
    SendNonInteractive(context, node, text);
    return;
  }
  // Saved and put back around SendInteractive rather than inside it, because that function has
  // several early returns.
  const CursorState cursor = GetCursor(context.screen);
  HideCursor(context.screen);
  SendInteractive(context);
  SetCursorPosition(context.screen, cursor.column, cursor.row);
  NormalCursor(context.screen);
}

void SendOnlineText(ManagerContext& context, int node, std::string_view text) {
  if (!SupportsMessages(BbsOf(context)) || !IsBbsNodeBusy(context, node)) return;
  BroadcastBody body;
  // from_file stays false, so RemoteAccess gets the bare text and Concord gets it as the one line
  // between /BROADCAST/ and /END/.
  body.lines.emplace_back(text);
  SendBroadcast(context, node, body);
}

}  // namespace zpm
