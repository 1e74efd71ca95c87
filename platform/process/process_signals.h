// The signals that end this process: the stop requests (SIGTERM, SIGHUP, SIGINT),
// which the program turns into its orderly exit, and the crash signals, after which
// it can only report and go.
#pragma once

namespace zpm {

using SignalHandler = void (*)(int signal_number);

// Without SA_RESTART, so that a blocking wait returns and sees the request.
void InstallStopSignals(SignalHandler handler);
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT.
void InstallCrashSignals(SignalHandler handler);
// Gives the signal back its default action, so a second one ends the process.
void RestoreDefaultAction(int signal_number);

// For a program of several threads: blocks the stop signals in the calling thread
// (and so in every thread it starts afterwards), so that WaitForStopSignal alone
// receives them.
void BlockStopSignals();
// Waits until a blocked stop signal arrives; its number.
int WaitForStopSignal();

// Ends the process at once, without exit handlers: what a crash handler may still do.
[[noreturn]] void EndProcessAtOnce(int status);

}  // namespace zpm
