/*
 * Builds the shell scripts of an installation as strings, each paired with its name below the
 * installation directory; nothing is written to disk here. Paths go through ShellQuote wherever
 * they stand in a command or an assignment, so that spaces and quotes in them survive the shell.
 * The start and bridge scripts share one environment block that reads the PathStore's drives, so
 * they have to be built after the directories have been stored.
 */
#include "utilities/zpminit/scripts_text.h"

#include "foundation/launch/command_tail.h"
#include "utilities/zpminit/installation_records.h"
#include "utilities/zpminit/supervisor_text.h"

namespace zpm::init {
namespace {

// Every batch file starts alike: its output goes to DIRECTORY/batch.log, since
// the task manager's screen stays its own while they run. The log is found from the
// script's own place, so a script the sysop runs by hand logs there too.
std::string BatchHead(std::string_view job) {
  // exec without a command redirects the rest of the script, so the commands added after this head
  // need no redirection of their own, and the date line marks where each run begins in the log.
  // job lands in a shell comment and must stay on one line.
  return "#!/bin/sh\n# " + std::string(job) +
         "; run by zpmgr, written by zpminit.\n"
         "exec >>\"$(dirname -- \"$0\")/../batch.log\" 2>&1\n"
         "echo \"$(date '+%Y-%m-%d %H:%M:%S') $0\"\n";
}

std::string Batch(std::string_view name) { return "batch/" + std::string(name); }

// mode goes in unquoted because it may be several words, such as TOSSDIR and a directory that the
// caller has already quoted.
std::string Crashmail(const InstallationPlan& plan, std::string_view mode) {
  return "crashmail SETTINGS " + ShellQuote(plan.crashmail_config) + " " + std::string(mode);
}

// crashmail's TOSS reads only its own INBOUND; binkd fills two directories, and each
// is tossed where zpmgr found the packets. The exit code is the last failure's.
std::string TossInbounds(const InstallationPlan& plan) {
  // A failed toss does not keep the next one from running: a first command that ends with 5 and a
  // second with 0 leave status at 5.
  std::string text = "status=0\n";
  for (const std::string& dir : {plan.inbound, plan.sec_inbound}) {
    if (!dir.empty()) text += Crashmail(plan, "TOSSDIR " + ShellQuote(dir)) + " || status=$?\n";
  }
  return text + "exit $status\n";
}

std::string NodelistCommand(const InstallationPlan& plan, const std::string& zpmnlc) {
  // exec puts zpmnlc in the shell's place, so its exit code is the batch file's.
  std::string command = "exec " + ShellQuote(zpmnlc) + " --nodelist " + ShellQuote(plan.nodelist);
  for (const std::string& dir : {plan.inbound, plan.sec_inbound}) {
    // An inbound that the plan leaves empty gets no option at all, rather than one with an empty
    // directory name.
    if (!dir.empty()) command += " --inbound " + ShellQuote(dir);
  }
  return command + "\n";
}

// Only the value is quoted; name has to be a valid shell variable name already.
std::string Export(std::string_view name, std::string_view value) {
  return std::string(name) + "=" + ShellQuote(value) + "\nexport " + std::string(name) + "\n";
}

// What zpmgr and zpmbinkd both need: the directories, binkd's outbound and the drive
// map, so that both expand every name alike.
std::string Environment(const InstallationPlan& plan, const PathStore& store) {
  std::string text = Export("ZP", plan.root) + Export("ZPMGR", plan.root);
  if (!plan.outbound.empty()) text += Export("ZPM_OUTBOUND", WithoutSlash(plan.outbound));
  // The zone number becomes part of the variable's name: zone 2 is exported as ZPM_OUTBOUND_2.
  for (const auto& [zone, directory] : plan.zone_outbounds) {
    text += Export("ZPM_OUTBOUND_" + std::to_string(zone), directory);
  }
  // A directory mapped to D: is exported as ZPM_DRIVE_D. A letter handed out after this text is
  // made would be missing from the script, and the field that uses it would lead nowhere.
  for (const auto& [letter, dir] : store.drives()) {
    text += Export("ZPM_DRIVE_" + std::string(1, letter), dir);
  }
  return text;
}

}  // namespace

std::vector<ScriptFile> PlannedBatchFiles(const InstallationPlan& plan, const std::string& zpmnlc) {
  std::vector<ScriptFile> files;
  // Without a crashmail configuration the toss and scan files are left out; the nodelist file is
  // made either way.
  if (!plan.crashmail_config.empty()) {
    files.push_back({Batch(kTossMailBatch),
                     BatchHead("Toss mail: crashmail tosses the inbound") + TossInbounds(plan)});
    // A single crashmail call can take the shell's place with exec; the toss file cannot do so, as
    // it still has to note the status and go on.
    files.push_back({Batch(kScanMailBatch), BatchHead("Scan mail: crashmail exports new mail") +
                                                "exec " + Crashmail(plan, "SCAN") + "\n"});
  }
  files.push_back({Batch(kNodelistBatch),
                   BatchHead("Upd nodelist: zpmnlc compiles new nodelists and differences") +
                       NodelistCommand(plan, zpmnlc)});
  return files;
}

ScriptFile PlannedStartScript(const InstallationPlan& plan, const PathStore& store,
                              const std::string& zpmgr) {
  std::string text =
      "#!/bin/sh\n"
      "# Starts the task manager of this installation, and starts it again after the\n"
      "# errorlevels that the file \"" +
      std::string(kErrorlevelsFile) +
      "\" beside it names; written by zpminit.\n"
      "# Arguments are passed to zpmgr (see zpmgr(1)).\n"
      "#   start-zpmgr [switches]                in this terminal\n"
      "#   start-zpmgr --tmux SERVER [switches]  in a detached tmux session \"zpmgr\" on\n"
      "#     the tmux server SERVER (tmux -L SERVER); waits for it and ends with its\n"
      "#     status (the systemd unit's form)\n";
  text += Environment(plan, store);
  // self is made absolute before the cd, while $PWD still fits a relative $0; the tmux form runs
  // the script again by that name. zpmgr and actions are set here because the loop text appended
  // below reads them.
  text +=
      "case $0 in /*) self=$0 ;; *) self=$PWD/$0 ;; esac\n"
      "cd \"$ZPMGR\" || exit 2\n"
      "zpmgr=" +
      ShellQuote(zpmgr) + "\nactions=\"$ZPMGR/" + std::string(kErrorlevelsFile) + "\"\n";
  return {std::string(kStartScript), text + SupervisorLoopText()};
}

std::optional<ScriptFile> PlannedBridgeScript(const InstallationPlan& plan, const PathStore& store,
                                              const std::string& zpmbinkd) {
  if (plan.bridge_config.empty()) return std::nullopt;
  std::string text =
      "#!/bin/sh\n"
      "# Starts zpmbinkd, which shows binkd's sessions on zpmgr's node lines; written by\n"
      "# zpminit. start-zpmgr runs it for as long as it runs zpmgr; started on its own it\n"
      "# runs until it gets a stop signal. Arguments are passed to zpmbinkd (see\n"
      "# zpmbinkd(1)), for example --lines 1-2.\n";
  // exec keeps the process id, so the TERM that the supervisor loop sends to its bridge job
  // reaches zpmbinkd itself and not a shell around it.
  text += Environment(plan, store) + "cd \"$ZPMGR\" || exit 2\nexec " + ShellQuote(zpmbinkd) +
          " --config " + ShellQuote(plan.bridge_config) + " \"$@\"\n";
  return ScriptFile{std::string(kBridgeScript), text};
}

ScriptFile PlannedErrorlevels() {
  return {std::string(kErrorlevelsFile), ErrorlevelsText(), false};
}

}  // namespace zpm::init
