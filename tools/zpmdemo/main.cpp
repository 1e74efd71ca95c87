// zpmdemo: the demo installation and its simulator.
//
//   zpmdemo install DIR    creates or refreshes a demo installation under DIR
//   zpmdemo simulate DIR   plays mailer tasks and a BBS line for the task manager
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "platform/process/clock.h"
#include "tools/zpmdemo/demo_install.h"
#include "tools/zpmdemo/demo_layout.h"
#include "tools/zpmdemo/linemark_runner.h"
#include "tools/zpmdemo/simulator_setup.h"

namespace {

// sig_atomic_t is a type a signal handler may write; volatile makes the loop in Simulate read it
// afresh on each pass.
volatile sig_atomic_t g_stop = 0;

void RequestStop(int) { g_stop = 1; }

void HandleStopSignals() {
  struct sigaction action {};
  action.sa_handler = RequestStop;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int Usage() {
  std::cerr << "Usage: zpmdemo install DIR    create or refresh a demo installation\n"
               "       zpmdemo simulate DIR [--while PID]\n"
               "                              play mailer tasks and a BBS for the manager\n"
               "                              (as long as process PID lives, when given)\n";
  return 2;
}

int Install(const std::string& root) {
  zpm::demo::InstallReport report = zpm::demo::InstallDemo(root);
  for (const std::string& line : report.lines) std::cout << line << "\n";
  if (!report.ok) {
    std::cerr << "zpmdemo: the installation under " << root << " is not complete\n";
    return 1;
  }
  std::cout << "Demo installation ready in " << root << " (drive D: is this directory).\n"
            << "Start it with scripts/demo.sh, or by hand:\n"
            << "  ZPM_DRIVE_D=" << root << " ZP=" << root << "/zp ZPMGR=" << root
            << "/mgr RA=" << root << "/bbs zpmgr\n";
  return 0;
}

// The manager's process (the demo script's shell) for --while PID; 0 for none.
int Simulate(const std::string& root, pid_t manager) {
  std::string error;
  std::optional<zpm::demo::SimulatorSetup> setup = zpm::demo::LoadSimulatorSetup(&error);
  if (!setup) {
    std::cerr << "zpmdemo: " << error << "\n";
    return 1;
  }
  HandleStopSignals();
  std::mt19937 random(std::random_device{}());
  // Gives 0 to bound - 1. Bound 0 is handled apart because bound - 1 would wrap round to
  // 4294967295. The lambda refers to random, which therefore has to outlive the simulator.
  zpm::demo::Dice dice = [&random](uint32_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<uint32_t>(0, bound - 1)(random);
  };
  zpm::demo::Simulator simulator(*setup, dice, zpm::demo::LinemarkRunnerFor(root), std::cout);
  // Signal 0 delivers nothing and only tests whether the process can be signalled. Without a PID
  // the simulator judges by the manager's semaphore files instead.
  if (manager > 0) simulator.set_manager_alive([manager] { return kill(manager, 0) == 0; });
  std::cout << "simulating " << setup->nodes.size() << " nodes under " << root
            << "; it ends with the task manager, or on SIGTERM / Ctrl-C" << std::endl;
  // Steps run about a second apart until a signal arrives or Step reports that the manager is
  // gone. Both ways lead through Stop, which takes the simulator's semaphores away.
  zpm::SystemClock clock;
  while (!g_stop && simulator.Step(clock.Now())) clock.Sleep(1000);
  simulator.Stop();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  pid_t manager = 0;
  // Text that atoi cannot read as a number gives 0, so --while abc fails the next test and shows
  // the usage, as does a missing PID.
  if (argc == 5 && std::string(argv[3]) == "--while") manager = std::atoi(argv[4]);
  if (argc != 3 && manager <= 0) return Usage();
  std::string command = argv[1];
  std::string root = zpm::demo::AbsoluteRoot(argv[2]);
  if (root.empty()) {
    std::cerr << "zpmdemo: no usable directory '" << argv[2] << "'\n";
    return 2;
  }
  // Has to come before either command: DOS names on D: are resolved through the drive variable,
  // and LoadSimulatorSetup gets no root argument.
  zpm::demo::UseDemoEnvironment(root);
  if (command == "install") return Install(root);
  if (command == "simulate") return Simulate(root, manager);
  return Usage();
}
