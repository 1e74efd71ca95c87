#include "foundation/launch/launcher.h"

#include <csignal>
#include <span>
#include <vector>

#include "foundation/launch/command_tail.h"
#include "foundation/launch/redirection.h"
#include "platform/base/environment.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "platform/terminal/console_io.h"

namespace zpm {
namespace {

// Cuts a detached child's output file to its last kKeptOutputBytes; a long-winded
// program must not fill the disk run after run. The kept text starts at a whole
// character: the bytes of a UTF-8 character that the cut split are dropped too.
void KeepOutputTail(DosFile& output, const std::string& name) {
  int64_t size = output.Size();
  if (size <= kKeptOutputBytes) return;
  std::vector<uint8_t> tail(static_cast<size_t>(kKeptOutputBytes));
  int64_t got = output.ReadAt(size - kKeptOutputBytes, tail.data(), tail.size());
  output.Close();
  if (got <= 0) return;
  std::span<const uint8_t> kept(tail.data(), static_cast<size_t>(got));
  for (int split = 0; split < 3 && !kept.empty() && (kept[0] & 0xC0) == 0x80; ++split) {
    kept = kept.subspan(1);
  }
  ReplaceFileAtomically(name, kept);
}

// The request for a program and its argument text; no value when the redirection
// of a batch file's "/C" line is malformed.
std::optional<ChildRequest> RequestFor(std::string_view dos_program, std::string_view arguments,
                                       Redirections* redirections) {
  ChildRequest request;
  request.program = HostPath(dos_program);
  std::optional<std::vector<std::string>> args =
      ChildArguments(request.program, arguments, redirections);
  if (!args) return std::nullopt;
  request.argv.push_back(request.program);
  for (std::string& arg : *args) request.argv.push_back(std::move(arg));
  return request;
}

// Opens one redirection target: "<" for reading, ">" created, ">>" opened at its
// end (created when missing). A device or a FIFO is a stream like any file.
DosFile OpenTarget(const RedirectTarget& target, bool for_input, int* error) {
  using Stream = DosFile::Stream;
  Stream use = for_input ? Stream::kRead : target.append ? Stream::kAppend : Stream::kCreate;
  return DosFile::OpenStream(target.name, use, error);
}

// The files of the redirections, opened onto the request's 0, 1 and 2. The DOS error
// of the first that fails to open, else 0; *failed then names that file (host path).
int OpenRedirections(const Redirections& redirections, DosFile (&files)[3], ChildRequest& request,
                     std::string* failed = nullptr) {
  const std::optional<RedirectTarget>* targets[3] = {&redirections.input, &redirections.output,
                                                     &redirections.error};
  for (int stream = 0; stream < 3; ++stream) {
    if (!targets[stream]->has_value()) continue;
    int error = 0;
    files[stream] = OpenTarget(**targets[stream], stream == 0, &error);
    if (files[stream].is_open()) continue;
    if (failed) *failed = files[stream].host_path();
    return error != 0 ? error : dos_error::kAccessDenied;
  }
  if (files[0].is_open()) request.input = files[0].fd();
  if (files[1].is_open()) request.output = files[1].fd();
  if (files[2].is_open()) request.error = files[2].fd();
  return 0;
}

// A DOS error for a name FindProgram could not resolve.
int SpawnErrorOf(int kind) {
  if (kind == program_kind::kNotFound || kind == path_check::kInvalidName ||
      kind == program_kind::kNoProcessor) {
    return dos_error::kFileNotFound;
  }
  return dos_error::kPathNotFound;
}

}  // namespace

Launcher::Launcher(Renderer& renderer, ChildHooks hooks)
    : renderer_(renderer), hooks_(std::move(hooks)) {}

const CommandProcessor& Launcher::command_processor() {
  if (!processor_ || !processor_->found()) processor_ = FindCommandProcessor(environment_);
  return *processor_;
}

LaunchResult Launcher::LaunchProgram(std::string_view program, std::string_view arguments,
                                     uint16_t /*swap_flags*/, uint16_t /*needed*/,
                                     bool copy_environment, std::string_view banner) {
  const CommandProcessor& processor = command_processor();
  std::string name(program);
  int kind = FindProgram(name, environment_.GetChildEnv("PATH"), processor.found());
  if (kind < 1) return static_cast<LaunchResult>(launch_result::kNotFound | -kind);
  std::string args(arguments);
  if (kind == program_kind::kBatch || kind == program_kind::kProcessorOnly) {
    if (!processor.found()) return launch_result::kNoProcessor;
    // A name with blanks (possible here, never on DOS) is quoted to stay one word.
    std::string batch = name.find_first_of(" \t") == std::string::npos ? name : '"' + name + '"';
    args = kind == program_kind::kBatch ? processor.arguments + "/c " + batch + " " + args
                                        : processor.arguments + args;
    name = processor.path;
  }

  Redirections redirections;
  if (args.find_first_of("<>") != std::string::npos) {
    auto parsed = ParseRedirection(args);
    if (!parsed) return launch_result::kBadRedirection;
    redirections = std::move(*parsed);
  }
  std::optional<ChildRequest> request = RequestFor(name, args, nullptr);
  if (!request) return launch_result::kBadRedirection;
  DosFile files[3];
  if (int error = OpenRedirections(redirections, files, *request); error != 0) {
    return static_cast<LaunchResult>(launch_result::kBadRedirection | (error & 0xFF));
  }
  if (copy_environment && environment_.created()) request->environment = &environment_.entries();
  ChildExit exit = Run(std::move(*request), ChildTerminal::kHandOver, banner);
  if (exit.start_error != 0) {
    return static_cast<LaunchResult>(launch_result::kLoadFailed | (exit.start_error & 0xFF));
  }
  int type = exit.signal == 0        ? launch_result::kTypeNormal
             : exit.signal == SIGINT ? launch_result::kTypeCtrlC
                                     : launch_result::kTypeCriticalError;
  return static_cast<LaunchResult>((type << 8) | (exit.exit_code & 0xFF));
}

int Launcher::SwapSpawn(std::string_view program, std::string_view arguments,
                        const SpawnOptions& options) {
  swap_spawn_error_ = 0;
  swap_spawn_file_.clear();
  std::string name(program);
  int kind = FindProgram(name, GetEnv("PATH"), false);
  if (kind < 1) {
    swap_spawn_error_ = SpawnErrorOf(kind);
    return -1;
  }
  // A batch file's "/C" line may carry redirection, as it did for COMMAND.COM.
  Redirections redirections;
  std::optional<ChildRequest> request = RequestFor(name, arguments, &redirections);
  if (!request) {
    swap_spawn_error_ = dos_error::kInvalidFunction;
    return -1;
  }
  if (options.environment && options.environment->created()) {
    request->environment = &options.environment->entries();
  }
  DosFile null_device;
  DosFile output;
  if (options.terminal == ChildTerminal::kDetached) {
    null_device = DosFile::OpenStream("/dev/null", DosFile::Stream::kReadWrite);
    request->input = request->output = request->error = null_device.fd();
    if (!options.output_file.empty()) {
      output = DosFile::Create(options.output_file, Share::kDenyNone);
    }
    if (output.is_open()) request->output = request->error = output.fd();
  }
  DosFile files[3];
  if (int error = OpenRedirections(redirections, files, *request, &swap_spawn_file_); error != 0) {
    swap_spawn_error_ = error;
    return -1;
  }
  ChildExit exit = Run(std::move(*request), options.terminal, options.banner, options.pause_prompt);
  if (output.is_open()) KeepOutputTail(output, options.output_file);
  if (exit.start_error != 0) {
    swap_spawn_error_ = exit.start_error;
    return -1;
  }
  return exit.exit_code;
}

ChildExit Launcher::Run(ChildRequest request, ChildTerminal terminal, std::string_view banner,
                        std::string_view pause_prompt) {
  if (hooks_.before_child) hooks_.before_child();
  bool hand_over = terminal == ChildTerminal::kHandOver;
  if (hand_over) {
    renderer_.Suspend();
    WriteToStandardOutput(banner);
  }
  ChildExit exit = RunChild(request);
  if (hand_over) {
    ReclaimTerminal();
    if (!pause_prompt.empty()) PromptForKey(pause_prompt);
    renderer_.Resume();
  }
  if (hooks_.after_child) hooks_.after_child();
  return exit;
}

}  // namespace zpm
