// The real FidoNet peers for the end-to-end tests: where binkd, crashmail and
// crashwrite are, free loopback ports, their configuration files, and child
// processes that are always stopped by their pid.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/text/fido_address.h"

namespace zpm::test {

inline constexpr const char* kBinkd = "/usr/sbin/binkd";
inline constexpr const char* kCrashmail = "/usr/bin/crashmail";
inline constexpr const char* kCrashwrite = "/usr/bin/crashwrite";

// True when binkd, crashmail and crashwrite are installed.
bool PeersInstalled();

// A TCP port on 127.0.0.1 that nobody listens on at the moment of the call.
int FreeLoopbackPort();

// True once something accepts connections on 127.0.0.1:port (tried for 10 seconds).
bool WaitForListener(int port);

// Polls condition every 50 ms until it holds or timeout passes.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

// A program started in the background, its output in a file; the destructor stops
// it by its pid (SIGTERM, then SIGKILL) when it still runs.
class Child {
 public:
  Child(const std::vector<std::string>& command, const std::string& output_file);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // The exit status once it ended within timeout; no value (and still running) else.
  std::optional<int> Wait(std::chrono::milliseconds timeout);
  void Stop();

 private:
  pid_t pid_ = -1;
};

// Runs a command to its end within timeout; its exit status, no value on a time-out
// (the process is stopped then).
std::optional<int> RunToEnd(const std::vector<std::string>& command, const std::string& output_file,
                            std::chrono::milliseconds timeout);

// The crashmail configuration of a system with one AKA: its inbound, its BSO outbound,
// a *.msg netmail folder, and the node it exchanges mail with.
struct CrashmailSite {
  std::string directory;  // crashmail's own files (log, dupes, temporary packets)
  FidoAddress aka;
  std::string sysop;
  std::string inbound;
  std::string outbound;
  std::string netmail;
  FidoAddress link;  // routed to, and its points through it
};
// Writes <directory>/crashmail.prefs; its name.
std::string WriteCrashmailPrefs(const CrashmailSite& site);

// A binkd that answers on 127.0.0.1:port, with the one link it knows.
struct BinkdSite {
  std::string directory;  // binkd.conf and the log
  FidoAddress address;
  int port = 0;
  std::string outbound;  // the main zone's outbound
  std::string inbound;
  std::string flag;  // made when a packet arrives; empty for none
  FidoAddress link;
  int link_port = 0;
  std::string password;
  std::string flag_masks = "*.pkt";  // the received files that make the flag
  std::string domain = "fidonet";    // of the address and of the outbound
  std::string link_domain = "fidonet";
  std::string extra;  // more lines (another domain)
};
std::string WriteBinkdConf(const BinkdSite& site);

// Two TCP ports on 127.0.0.1 that nobody listens on, different from each other;
// 0 when none were found.
std::pair<int, int> TwoLoopbackPorts();

// The messages of an FTS-0001 type 2 packet: the packed header's names and subject,
// and the text up to its closing zero byte.
struct PacketMessage {
  FidoAddress from, to;  // net and node only
  std::string to_name, from_name, subject, text;
};
// No value when the file is not such a packet, its messages run past its end, or
// it lacks the closing zero word.
std::optional<std::vector<PacketMessage>> ReadPacketMessages(const std::string& path);

// crashwrite's netmail packet from -> to, left in directory; its name (empty on failure).
std::string WriteNetmailPacket(const std::string& directory, const FidoAddress& from,
                               const std::string& from_name, const FidoAddress& to,
                               const std::string& to_name, const std::string& subject);

}  // namespace zpm::test
