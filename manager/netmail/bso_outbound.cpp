/*
 * Turns forced polls and file requests into files of the outbound. SendThroughOutbound and
 * RetryWaitingOutbound both go through TrySend, which finds the node's place, has WriteBsoWork
 * make the files under the .bsy flag and, once they are written, logs them and raises the rescan
 * semaphore. Work that meets a busy node is queued in context.state.loop.outbound_waiting, and
 * each retry rebuilds that queue from what is still busy. The file names are plain concatenations
 * of a BsoNode's directory and base, so the directory must keep its closing "/".
 */
#include "manager/netmail/bso_outbound.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/run/log.h"
#include "foundation/run/manager_semaphores.h"
#include "foundation/run/semaphores.h"
#include "platform/base/environment.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "platform/files/file_status.h"

namespace zpm {
namespace {

// How much of a request file's start shows its line ends.
constexpr size_t kLineEndProbe = 4096;

// Lower-case hexadecimal with leading zeros; digits is a minimum, not a limit. The mask bounds the
// value to 16 bits: zone 3 with three digits gives "003", zone 4096 gives "1000".
std::string Hex(unsigned value, int digits) {
  char text[9];
  std::snprintf(text, sizeof text, "%0*x", digits, value & 0xFFFFu);
  return text;
}

// Strips repeated separators too, but leaves a lone one so that a root directory keeps its name.
// BsoNodeOf depends on this: ".003" added to "out/" would name something inside the directory, not
// its sibling.
std::string WithoutClosingSeparator(std::string_view directory) {
  std::string dir(directory);
  while (dir.size() > 1 && IsSeparator(dir.back())) dir.pop_back();
  return dir;
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    // A last word has no blank after it; the npos found then is brought down to the text's size,
    // which also ends the loop.
    size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

// The directory exists afterwards: made now, or there before.
bool EnsureDirectory(const std::string& dos_name) {
  std::string host = HostPath(dos_name);
  // The kind is asked after the failed attempt to make it, so a directory that another process
  // made in the meantime counts as well.
  return MakeDirectory(host) || KindOfFile(host) == FileKind::kDirectory;
}

// The line end a request file uses: its first one; CR LF for a file without any.
std::string_view LineEndOf(std::string_view start) {
  // Each result is a literal, so the returned view does not depend on the caller's buffer.
  size_t end = start.find_first_of("\r\n");
  if (end == std::string_view::npos) return "\r\n";
  if (start[end] == '\n') return "\n";
  return start.substr(end, 2) == "\r\n" ? "\r\n" : "\r";
}

// The request lines (CR LF) in the file's own line ends, after a line end for a last
// line that has none: the names must not run together, nor the line ends mix.
std::string LinesToAppend(DosFile& file, std::string_view lines) {
  std::string start(kLineEndProbe, '\0');
  int64_t size = file.Size();
  int64_t got = size > 0 ? file.ReadAt(0, start.data(), start.size()) : 0;
  // An empty file or a failed read leaves no probe text, and LineEndOf then answers CR LF.
  start.resize(static_cast<size_t>(std::max<int64_t>(got, 0)));
  std::string_view end = LineEndOf(start);
  char last = 0;
  bool open_line = size > 0 && file.ReadAt(size - 1, &last, 1) == 1 && last != '\n' && last != '\r';
  std::string text = open_line ? std::string(end) : std::string();
  // With LF as the line end, "A\r\nB\r\n" becomes "A\nB\n". A last piece without CR LF is ended
  // too, and at then passes the size, which stops the loop.
  for (size_t at = 0; at < lines.size();) {
    size_t crlf = std::min(lines.find("\r\n", at), lines.size());
    text.append(lines.substr(at, crlf - at)).append(end);
    at = crlf + 2;
  }
  return text;
}

bool AppendRequestLines(const std::string& name, std::string_view lines) {
  DosFile file = DosFile::OpenOrCreate(name, Share::kExclusive);
  if (!file.is_open()) return false;
  std::string text = LinesToAppend(file, lines);
  // The reads for the line ends come first; the seek puts the write at the end wherever they left
  // the position.
  if (!file.SeekToEnd()) return false;
  bool written = file.Write(text.data(), text.size()) == static_cast<int64_t>(text.size());
  // Close stands first so that it runs even after a short write, and its own failure makes the
  // result false.
  return file.Close() && written;
}

// The flow file of a poll; one that exists (perhaps listing files) stays untouched.
bool MakeFlowFile(const std::string& name) {
  int error = 0;
  return CreateFileAtomically(name, {}, &error) || error == dos_error::kFileExists;
}

// The flow file named here is the crash one, so the flavour must stay the same as the one TrySend
// passes to WriteBsoWork.
void LogWritten(ManagerContext& context, const FidoAddress& address, const BsoNode& node,
                std::string_view request_lines) {
  std::string what = request_lines.empty() ? "Forced poll" : "File request";
  std::string file =
      request_lines.empty() ? FlowFileName(node, Flavour::kCrash) : RequestFileName(node);
  context.log.WriteStatus(log_char::kBrief,
                          what + " for " + AddressText(address) + ": '" + HostPath(file) + "'");
}

// One attempt; the result says whether the work is done, must wait or failed.
BsoResult TrySend(ManagerContext& context, const OutboundWork& work) {
  BsoNode node = OutboundNode(context.state.akas[0].zone, work.address);
  BsoResult result = WriteBsoWork(node, Flavour::kCrash, work.request_lines);
  if (result == BsoResult::kWritten) {
    LogWritten(context, work.address, node, work.request_lines);
    // The rescan is asked for once the files are complete. A busy result passes without a word
    // here, because retries would repeat the line; SendThroughOutbound logs it once.
    CreateSemaphore(context.log, context.Semaphore1() + manager_semaphore::kRescan);
  } else if (result == BsoResult::kFailed) {
    context.log.WriteStatus(log_char::kError,
                            "Unable to write to the outbound '" + HostPath(node.directory) + "'");
  }
  return result;
}

}  // namespace

BsoNode BsoNodeOf(std::string_view outbound, uint16_t main_zone, const FidoAddress& address) {
  std::string zone_directory = WithoutClosingSeparator(outbound);
  // With outbound "/out" and main zone 2, zone 2 stays in "/out" and zone 3 goes to "/out.003".
  if (address.zone != main_zone) zone_directory += "." + Hex(address.zone, 3);
  return BsoNodeIn(zone_directory, address);
}

BsoNode BsoNodeIn(std::string_view zone_directory, const FidoAddress& address) {
  BsoNode node;
  node.zone_directory = WithoutClosingSeparator(zone_directory);
  // For 2:280/30 this is "0118001e", as 280 is 0x118 and 30 is 0x1e. Point 12 of that node gets
  // the directory "0118001e.pnt/" and the base "0000000c".
  std::string net_node = Hex(address.net, 4) + Hex(address.node, 4);
  if (address.point == 0) {
    node.directory = node.zone_directory + "/";
    node.base = net_node;
  } else {
    node.directory = node.zone_directory + "/" + net_node + ".pnt/";
    node.base = "0000" + Hex(address.point, 4);
  }
  return node;
}

std::string_view FlowExtension(Flavour flavour) {
  switch (flavour) {
    case Flavour::kCrash: return ".clo";
    case Flavour::kImmediate: return ".ilo";
    case Flavour::kDirect: return ".dlo";
    case Flavour::kHold: return ".hlo";
    case Flavour::kNormal: break;
  }
  return ".flo";
}

std::string FlowFileName(const BsoNode& node, Flavour flavour) {
  return node.directory + node.base + std::string(FlowExtension(flavour));
}

std::string RequestFileName(const BsoNode& node) { return node.directory + node.base + ".req"; }

// A point's flag lies in its .pnt directory, apart from the flag of its node.
std::string BusyFileName(const BsoNode& node) { return node.directory + node.base + ".bsy"; }

std::string RequestLines(std::string_view typed) {
  std::vector<std::string> names;
  std::string password;
  // All words are sorted before a line is built, because the password may stand anywhere and goes
  // with every name: "A !pw B" gives "A !pw" and "B !pw". Of several passwords the last counts; a
  // lone "!" is taken as a name.
  for (std::string& word : Words(typed)) {
    if (word.size() > 1 && word[0] == '!') {
      password = word.substr(1);
    } else {
      names.push_back(std::move(word));
    }
  }
  std::string lines;
  for (const std::string& name : names) {
    lines += name + (password.empty() ? "" : " !" + password) + "\r\n";
  }
  return lines;
}

BsoResult WriteBsoWork(const BsoNode& node, Flavour flavour, std::string_view request_lines) {
  // The zone's directory comes first because a point's .pnt directory lies inside it.
  if (!EnsureDirectory(node.zone_directory) || !EnsureDirectory(node.directory)) {
    return BsoResult::kFailed;
  }
  std::string busy = BusyFileName(node);
  int error = 0;
  // Creating the flag is also the test for it, so two programs cannot both believe they hold it. A
  // flag that was there belongs to another holder and is left in place.
  if (!CreateFileAtomically(busy, {}, &error)) {
    return error == dos_error::kFileExists ? BsoResult::kBusy : BsoResult::kFailed;
  }
  // The request goes before the flow file: if it fails, no new flow file is made for a request
  // that is not there.
  bool ok = request_lines.empty() || AppendRequestLines(RequestFileName(node), request_lines);
  ok = ok && MakeFlowFile(FlowFileName(node, flavour));
  // Removed after a failure as well; a flag left behind would turn later attempts for this node
  // into kBusy.
  RemoveFile(HostPath(busy));
  return ok ? BsoResult::kWritten : BsoResult::kFailed;
}

// An empty result is also the switch by which the message writer chooses netmail instead of the
// outbound.
std::string OutboundDirectory() {
  std::string outbound = GetEnv(kOutboundVariable);
  return outbound.empty() ? outbound : WithoutClosingSeparator(outbound);
}

std::string ZoneOutboundVariable(uint16_t zone) {
  return std::string(kOutboundVariable) + "_" + std::to_string(zone);
}

BsoNode OutboundNode(uint16_t main_zone, const FidoAddress& address) {
  std::string own = GetEnv(ZoneOutboundVariable(address.zone));
  // The variable wins for the main zone too, and its directory is used as it stands, without a
  // ".zzz" suffix.
  if (!own.empty()) return BsoNodeIn(own, address);
  return BsoNodeOf(OutboundDirectory(), main_zone, address);
}

bool SendThroughOutbound(ManagerContext& context, const FidoAddress& address,
                         std::string_view request_lines) {
  // The lines are copied because the work may wait in the queue long after the caller's text is
  // gone.
  OutboundWork work{address, std::string(request_lines)};
  BsoResult result = TrySend(context, work);
  if (result != BsoResult::kBusy) return result == BsoResult::kWritten;
  context.log.WriteStatus(log_char::kTrivial,
                          AddressText(address) + " is in a session; the outbound waits for it");
  context.state.loop.outbound_waiting.push_back(std::move(work));
  // Queued work counts as accepted, so true does not mean that the files exist yet.
  return true;
}

void RetryWaitingOutbound(ManagerContext& context) {
  std::vector<OutboundWork>& waiting = context.state.loop.outbound_waiting;
  std::vector<OutboundWork> still_waiting;
  for (OutboundWork& work : waiting) {
    // Work that fails on a retry leaves the queue like written work, with the error that TrySend
    // logs; what is still busy keeps its order.
    if (TrySend(context, work) == BsoResult::kBusy) still_waiting.push_back(std::move(work));
  }
  waiting = std::move(still_waiting);
}

}  // namespace zpm
