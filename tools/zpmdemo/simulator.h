// The demo simulator: plays the mailer tasks and a BBS line through the files they
// leave for the task manager. Each node's mailer task waits for calls, holds mail
// sessions (work files in Semaphore 1) that end with a packet and the "Received"
// semaphore, freezes while ZPSLEEP.NOW exists, goes to terminal mode now and then,
// and on the BBS node hands the line to a caller (RABUSY.n and a USERON.BBS entry
// written by LINEMARK). The last-call files are kept up to date like a mailer does.
//
// It is a state machine: Step(now) looks at the files once and moves every node on,
// so tests drive it with a fake clock and a scripted dice.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/text/fido_address.h"
#include "platform/process/clock.h"
#include "tools/zpmdemo/owned_files.h"

namespace zpm::demo {

struct RemoteSystem {
  FidoAddress address;
  std::string name;
  std::string location;
};

// One watched node and the names of its semaphores, fully expanded.
struct SimulatedNode {
  int node = 1;
  int task = 1;             // the mailer task number the manager derives for the node
  std::string alive;        // Mailer alive
  std::string asleep;       // Mailer asleep
  std::string user_online;  // User on-line
};

struct SimulatorSetup {
  std::string semaphore1;         // DOS directory, ends in "\"
  std::string inbound;            // DOS directory, ends in "\"
  std::string mailer;             // DOS directory of the last-call files and ROUTE.ZP
  std::string users_online_file;  // USERON.BBS
  std::string received;           // the configured Received semaphore (may hold wildcards)
  FidoAddress own_address;
  std::vector<SimulatedNode> nodes;
  int bbs_node = 0;  // the node with the BBS line; 0 = none
  std::vector<RemoteSystem> remotes;
};

// A number from 0 to bound - 1.
using Dice = std::function<uint32_t(uint32_t bound)>;
// Runs LINEMARK with these arguments; true when it ran and ended with 0.
using LinemarkRunner = std::function<bool(const std::vector<std::string>& arguments)>;

// How long the manager may be missing before the simulator ends, once it was seen.
inline constexpr int64_t kManagerGoneMs = 30 * 1000;

class Simulator {
 public:
  Simulator(SimulatorSetup setup, Dice dice, LinemarkRunner linemark, std::ostream& out);

  // One step; false once the task manager has been gone for 30 seconds (after it had
  // appeared once). The caller then calls Stop.
  bool Step(const LocalTime& now);
  // When set, the manager counts as present while this says so (its process lives),
  // also while it is in a shell or a child program and its semaphores are away.
  void set_manager_alive(std::function<bool()> alive) { manager_alive_ = std::move(alive); }
  // Takes the simulated caller off the line and removes every semaphore the
  // simulator created. Packets, "Received" semaphores and last-call files stay.
  void Stop();

  // The node's current activity, for tests.
  enum class Activity { kStarting, kWaiting, kSession, kTerminal, kCaller, kFrozen };
  Activity activity(size_t index) const { return runs_.at(index).activity; }

 private:
  struct NodeRun {
    Activity activity = Activity::kStarting;
    int64_t until_ms = 0;
    bool inbound = false;
    RemoteSystem remote;
    std::string work_file;
    bool caller_named = false;
    int64_t name_at_ms = 0;
  };

  bool ManagerGone(int64_t now_ms);
  void StepNode(const SimulatedNode& node, NodeRun& run, bool sleep_requested);
  void Wait(NodeRun& run);
  void StartSession(const SimulatedNode& node, NodeRun& run);
  void EndSession(const SimulatedNode& node, NodeRun& run);
  void StartTerminal(const SimulatedNode& node, NodeRun& run);
  void StartCaller(const SimulatedNode& node, NodeRun& run);
  void NameCaller(const SimulatedNode& node, NodeRun& run);
  void EndCaller(const SimulatedNode& node, NodeRun& run);
  void ReceivePacket(const SimulatedNode& node, const NodeRun& run);
  void UpdateLastCall(const SimulatedNode& node, const NodeRun& run, bool human);
  void RecordHistory(const SimulatedNode& node, const NodeRun& run);
  void TouchRoute();
  std::string TerminalSemaphore(const SimulatedNode& node) const;
  int64_t Seconds(int from, int to);
  void Say(const std::string& text);

  SimulatorSetup setup_;
  Dice dice_;
  LinemarkRunner linemark_;
  std::ostream& out_;
  OwnedFiles owned_;
  std::vector<NodeRun> runs_;
  LocalTime now_;
  int64_t now_ms_ = 0;
  bool manager_seen_ = false;
  std::function<bool()> manager_alive_;
  int64_t manager_last_seen_ms_ = 0;
  int64_t route_due_ms_ = -1;
  uint32_t packet_serial_ = 0;
};

}  // namespace zpm::demo
