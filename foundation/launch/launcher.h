// Running other programs: the command launcher (LaunchProgram, with program search,
// batch files through the command processor, redirection and a private child
// environment) and the task manager's spawn (SwapSpawn).
//
// Nothing is swapped on Linux: the caller stays in memory and its state is intact
// when the child ends. The result codes are kept. Around every child the caller's
// hooks run (to close and reopen the log) and the terminal is handed over through
// the renderer:
//   before_child, Suspend, [banner], child, Resume, after_child
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/launch/child_environment.h"
#include "foundation/launch/program_search.h"
#include "platform/process/child_process.h"
#include "platform/terminal/renderer.h"

namespace zpm {

// A 16-bit LaunchProgram result: for a child that ran, the DOS termination word (exit
// code in the low byte, termination type in the high byte; a child ended by a
// signal has 128 + the signal in the low byte and type 1 or 2); else an error below.
using LaunchResult = uint16_t;

namespace launch_result {
constexpr int kTypeNormal = 0;
constexpr int kTypeCtrlC = 1;          // ended by SIGINT
constexpr int kTypeCriticalError = 2;  // ended by any other signal
constexpr LaunchResult kNoSwapRoom = 0x0101;
constexpr LaunchResult kLauncherResident = 0x0102;
constexpr LaunchResult kNotFound = 0x0200;  // | -CheckPath error for a malformed name
constexpr LaunchResult kNoProcessor = 0x0207;
constexpr LaunchResult kLoadFailed = 0x0300;  // | DOS error
constexpr LaunchResult kNoEnvironmentMemory = 0x0400;
constexpr LaunchResult kNoSwapMethod = 0x0500;
constexpr LaunchResult kDamagedChain = 0x0501;
constexpr LaunchResult kSwapWriteFailed = 0x0502;
constexpr LaunchResult kBadRedirection = 0x0600;  // | DOS error of a failed open
}  // namespace launch_result

// The swap flags every caller passes: EMS, XMS and file allowed, XMS first, no
// preallocation on network drives. Accepted and ignored: nothing is swapped.
constexpr uint16_t kStandardSwapFlags = 0x0207;

// Run around every child, for instance to close the log before it and reopen it
// afterwards (so that the child may write to it).
struct ChildHooks {
  std::function<void()> before_child;
  std::function<void()> after_child;
};

enum class ChildTerminal {
  kHandOver,  // the child owns the terminal; the renderer is suspended meanwhile
  kDetached,  // "Output visible" No: standard input /dev/null, output and error to
              // SpawnOptions::output_file, or /dev/null without one
};

// How much of a detached child's output its output file keeps: the last 64 kB.
inline constexpr int64_t kKeptOutputBytes = 64 * 1024;

struct SpawnOptions {
  // The child's environment; null lets it inherit this process's environment.
  const ChildEnvironment* environment = nullptr;
  ChildTerminal terminal = ChildTerminal::kHandOver;
  // Written to the handed-over terminal before the child starts (a shell's banner).
  std::string banner;
  // Shown on the handed-over terminal below the child's output once it has ended; the
  // terminal is taken back only after a key, so the output can be read.
  std::string pause_prompt;
  // Detached only: the file (DOS or host name) that gets the child's standard output
  // and error, made anew for each run and cut to its last kKeptOutputBytes afterwards.
  std::string output_file;
};

class Launcher {
 public:
  explicit Launcher(Renderer& renderer, ChildHooks hooks = {});

  void set_hooks(ChildHooks hooks) { hooks_ = std::move(hooks); }
  ChildEnvironment& environment() { return environment_; }
  // Looked up on first use, then kept.
  const CommandProcessor& command_processor();

  // Finds the program (FindProgram along the child environment's PATH), runs batch
  // files and an empty name through the command processor, applies the redirection
  // in the argument text and runs the child in the current directory. With
  // copy_environment the child gets environment() once it has been changed.
  // swap_flags and needed are kept for the callers' sake; nothing is swapped.
  LaunchResult LaunchProgram(std::string_view program, std::string_view arguments,
                             uint16_t swap_flags, uint16_t needed, bool copy_environment,
                             std::string_view banner = {});

  // Runs the program (looked up like FindProgram, along this process's PATH) with
  // the argument text; no redirection is parsed. Returns its exit code (128 + the
  // signal when one ended it), or -1 when it could not be run: swap_spawn_error()
  // then holds the DOS error (2 file not found, 3 path not found, 8 out of memory).
  int SwapSpawn(std::string_view program, std::string_view arguments,
                const SpawnOptions& options = {});
  int swap_spawn_error() const { return swap_spawn_error_; }
  // The file of a batch line's redirection that could not be opened (host path), when
  // that is why SwapSpawn could not run the program; else empty.
  const std::string& swap_spawn_file() const { return swap_spawn_file_; }

 private:
  // The hooks, the terminal hand-over and the child itself.
  ChildExit Run(ChildRequest request, ChildTerminal terminal, std::string_view banner,
                std::string_view pause_prompt = {});

  Renderer& renderer_;
  ChildHooks hooks_;
  ChildEnvironment environment_;
  std::optional<CommandProcessor> processor_;
  int swap_spawn_error_ = 0;
  std::string swap_spawn_file_;
};

}  // namespace zpm
