#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/process/process_signals.h"
#include "utilities/zpmbinkd/zpmbinkd.h"

namespace {

// The one global: what the stop handler sets.
volatile std::sig_atomic_t stop_signal = 0;

void OnStopSignal(int signal_number) { stop_signal = signal_number; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Taken only while zpmbinkd waits (FileWatch lets them through), so that a stop never
  // comes between its look at the flag and the wait, which could last 2 seconds.
  zpm::InstallStopSignals(OnStopSignal);
  zpm::BlockStopSignals();
  return zpm::RunZpmbinkd(arguments, std::cout, [] { return stop_signal != 0; });
}
