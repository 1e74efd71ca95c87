#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/process_signals.h"
#include "utilities/zpmbinkd/zpmbinkd.h"

namespace {

// The one global: what the stop handler sets.
volatile std::sig_atomic_t stop_signal = 0;

void OnStopSignal(int signal_number) { stop_signal = signal_number; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  zpm::InstallStopSignals(OnStopSignal);
  return zpm::RunZpmbinkd(arguments, std::cout, [] { return stop_signal != 0; });
}
