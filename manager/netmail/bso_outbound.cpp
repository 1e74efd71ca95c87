#include "manager/netmail/bso_outbound.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "foundation/run/log.h"
#include "foundation/run/semaphores.h"
#include "platform/base/environment.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_operations.h"
#include "platform/files/file_status.h"

namespace zpm {
namespace {

std::string Hex(unsigned value, int digits) {
  char text[9];
  std::snprintf(text, sizeof text, "%0*x", digits, value & 0xFFFFu);
  return text;
}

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
    size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

// The directory exists afterwards: made now, or there before.
bool EnsureDirectory(const std::string& dos_name) {
  std::string host = HostPath(dos_name);
  return MakeDirectory(host) || KindOfFile(host) == FileKind::kDirectory;
}

bool AppendToFile(const std::string& name, std::string_view text) {
  DosFile file = DosFile::OpenOrCreate(name, Share::kExclusive);
  if (!file.is_open() || !file.SeekToEnd()) return false;
  bool written = file.Write(text.data(), text.size()) == static_cast<int64_t>(text.size());
  return file.Close() && written;
}

// The flow file of a poll; one that exists (perhaps listing files) stays untouched.
bool MakeFlowFile(const std::string& name) {
  int error = 0;
  return CreateFileAtomically(name, {}, &error) || error == dos_error::kFileExists;
}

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
  std::string outbound = OutboundDirectory();
  BsoNode node = BsoNodeOf(outbound, context.state.akas[0].zone, work.address);
  BsoResult result = WriteBsoWork(node, Flavour::kCrash, work.request_lines);
  if (result == BsoResult::kWritten) {
    LogWritten(context, work.address, node, work.request_lines);
    CreateSemaphore(context.log, context.Semaphore1() + "ZPRESCAN.NOW");
  } else if (result == BsoResult::kFailed) {
    context.log.WriteStatus(log_char::kError,
                            "Unable to write to the outbound '" + HostPath(node.directory) + "'");
  }
  return result;
}

}  // namespace

BsoNode BsoNodeOf(std::string_view outbound, uint16_t main_zone, const FidoAddress& address) {
  BsoNode node;
  node.zone_directory = WithoutClosingSeparator(outbound);
  if (address.zone != main_zone) node.zone_directory += "." + Hex(address.zone, 3);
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

std::string BusyFileName(const BsoNode& node) { return node.directory + node.base + ".bsy"; }

std::string RequestLines(std::string_view typed) {
  std::vector<std::string> names;
  std::string password;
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
  if (!EnsureDirectory(node.zone_directory) || !EnsureDirectory(node.directory)) {
    return BsoResult::kFailed;
  }
  std::string busy = BusyFileName(node);
  int error = 0;
  if (!CreateFileAtomically(busy, {}, &error)) {
    return error == dos_error::kFileExists ? BsoResult::kBusy : BsoResult::kFailed;
  }
  bool ok = request_lines.empty() || AppendToFile(RequestFileName(node), request_lines);
  ok = ok && MakeFlowFile(FlowFileName(node, flavour));
  RemoveFile(HostPath(busy));
  return ok ? BsoResult::kWritten : BsoResult::kFailed;
}

std::string OutboundDirectory() {
  std::string outbound = GetEnv(kOutboundVariable);
  return outbound.empty() ? outbound : WithoutClosingSeparator(outbound);
}

bool SendThroughOutbound(ManagerContext& context, const FidoAddress& address,
                         std::string_view request_lines) {
  OutboundWork work{address, std::string(request_lines)};
  BsoResult result = TrySend(context, work);
  if (result != BsoResult::kBusy) return result == BsoResult::kWritten;
  context.log.WriteStatus(log_char::kTrivial,
                          AddressText(address) + " is in a session; the outbound waits for it");
  context.state.loop.outbound_waiting.push_back(std::move(work));
  return true;
}

void RetryWaitingOutbound(ManagerContext& context) {
  std::vector<OutboundWork>& waiting = context.state.loop.outbound_waiting;
  std::vector<OutboundWork> still_waiting;
  for (OutboundWork& work : waiting) {
    if (TrySend(context, work) == BsoResult::kBusy) still_waiting.push_back(std::move(work));
  }
  waiting = std::move(still_waiting);
}

}  // namespace zpm
