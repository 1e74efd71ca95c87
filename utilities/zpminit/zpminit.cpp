/*
 * Takes a zpminit run from the command line to its exit code. The options become an installation
 * plan, and one InstallationWriter then makes the directories, the record files, the scripts and
 * the web token, collecting a report as it goes. Only a complete report lets the run go on to
 * share directories with binkd and compile the nodelist. One PathStore passes through the records
 * and scripts in turn, so their order matters. Names that come from outside go through VisibleText
 * before they are printed.
 */
#include "utilities/zpminit/zpminit.h"

#include <span>

#include "foundation/run/program_identity.h"
#include "foundation/text/visible_text.h"
#include "platform/files/dos_file.h"
#include "platform/files/executable_files.h"
#include "platform/files/file_status.h"
#include "platform/files/make_directories.h"
#include "platform/files/working_directory.h"
#include "utilities/zpminit/binkd_service.h"
#include "utilities/zpminit/init_options.h"
#include "utilities/zpminit/installation_records.h"
#include "utilities/zpminit/installation_writer.h"
#include "utilities/zpminit/nodelist_compile.h"
#include "utilities/zpminit/record_files.h"
#include "utilities/zpminit/scripts_text.h"
#include "utilities/zpminit/shared_directories.h"
#include "utilities/zpminit/suite_programs.h"
#include "utilities/zpminit/web_token.h"

namespace zpm::init {
namespace {

// The slash after the root keeps siblings out: with root /home/zpm, /home/zpm/in is inside, but
// /home/zpm2/in is not.
bool Inside(const InstallationPlan& plan, const std::string& dir) {
  return dir.rfind(WithSlash(plan.root), 0) == 0;
}

// The installation directory and its own subdirectories; the peers' directories
// are theirs to make, so a missing one is only reported.
bool MakeDirectoriesFor(const InstallationPlan& plan, InstallationWriter& writer,
                        std::vector<std::string>& notes) {
  // Without the root nothing below it can be made, so this failure ends the work at once. Later
  // failures do not stop the loops; they show in the report's complete flag, which gives the
  // result.
  if (!writer.Directory(plan.root)) return false;
  for (std::string_view sub : kInstallationDirectories) {
    writer.Directory(WithSlash(plan.root) + std::string(sub));
  }
  for (const std::string& dir : {plan.inbound, plan.sec_inbound, plan.nodelist, plan.netmail}) {
    // An empty name means the plan has no such directory.
    if (dir.empty()) continue;
    if (Inside(plan, dir))
      writer.Directory(dir);
    else if (KindOfFile(dir) != FileKind::kDirectory)
      notes.push_back(dir + " does not exist yet");
  }
  return writer.report().complete;
}

// The executable bit is set after the replacement, on the file that then bears the name. If either
// step fails, the script counts as not written.
bool WriteScript(const std::string& host_path, const ScriptFile& script) {
  std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(script.text.data()),
                                 script.text.size());
  return ReplaceFileAtomically(host_path, bytes) &&
         (!script.executable || MakeExecutable(host_path));
}

void WriteScripts(const InstallationPlan& plan, PathStore& store, InstallationWriter& writer) {
  // Planning comes before any script is written, and the bridge is planned before the start
  // script, since both may add to store. A new script that needs a drive letter belongs before the
  // start script.
  std::vector<ScriptFile> scripts =
      PlannedBatchFiles(plan, SuiteProgramForScript("zpmnlc", "utilities"));
  scripts.push_back(PlannedErrorlevels());
  // The start scripts come last: they carry every drive letter handed out before.
  if (auto bridge =
          PlannedBridgeScript(plan, store, SuiteProgramForScript("zpmbinkd", "utilities")))
    scripts.push_back(*bridge);
  scripts.push_back(PlannedStartScript(plan, store, SuiteProgramForScript("zpmgr", "manager")));
  for (const ScriptFile& script : scripts) {
    // The test accepts whatever script is already there, unlike the token's test, which looks into
    // the file.
    writer.File({script.relative, [](const std::string&) { return true; },
                 [&](const std::string& name) { return WriteScript(name, script); }});
  }
}

// Every name printed comes from a command line or a peer's configuration: control
// characters in it are shown as escapes.
int Compile(const InstallationPlan& plan, std::ostream& out, std::ostream& err) {
  // A missing nodelist is no failure: a fresh installation ends with kExitDone and a hint on what
  // to do next.
  if (!NodelistPresent(plan.nodelist)) {
    out << "No nodelist in " << VisibleText(plan.nodelist) << " yet: copy one there and run "
        << VisibleText(WithSlash(plan.root)) << "batch/" << kNodelistBatch
        << ",\nor zpmgr compiles it at its next nodelist search (after the next mail).\n";
    return kExitDone;
  }
  // Flushed first, so that the report is on the screen before the compile starts.
  out.flush();
  CompileResult result = CompileNodelist(FindSuiteProgram("zpmnlc", "utilities"), plan.nodelist);
  (result.ok ? out : err) << (result.ok ? "" : "zpminit: ") << VisibleText(result.line) << "\n";
  // The installation itself is finished by now, so a failed compile gets its own exit code and not
  // kExitIncomplete.
  return result.ok ? kExitDone : kExitNodelist;
}

// binkd of another user: the directories it shares with us, made group-writable here
// or by the command printed.
void AdviseSharing(const InstallationPlan& plan, const SharingReport& sharing, std::ostream& out) {
  // An empty command means there is nothing left for the user to do about sharing.
  if (sharing.command.empty()) return;
  out << "binkd runs as " << plan.binkd_user << " (group " << plan.binkd_group << "). ";
  if (sharing.left.empty()) {
    out << "You must be in its group to write in the directories it shares with you";
  } else {
    out << "So that you both may write in";
    for (const std::string& dir : sharing.left) out << " " << dir;
  }
  out << ", run this once (then log in again):\n  " << sharing.command << "\n";
}

void Advise(const InstallationPlan& plan, const std::vector<std::string>& notes,
            const SharingReport& sharing, std::ostream& out) {
  for (const std::string& note : notes) out << "Note: " << VisibleText(note) << "\n";
  AdviseSharing(plan, sharing, out);
  // A plan that sets one of the two missing flag lines must also have an entry in files_read,
  // because front() names the file to edit.
  if (!plan.missing_flag_line.empty()) {
    out << VisibleText(plan.files_read.front())
        << " has no flag for arriving mail; add this line to it:\n  "
        << VisibleText(plan.missing_flag_line) << "\n";
  }
  if (!plan.missing_nodelist_flag_line.empty()) {
    out << VisibleText(plan.files_read.front())
        << " makes no flag for a nodelist or nodediff that arrives alone; add this line to it:\n  "
        << VisibleText(plan.missing_nodelist_flag_line) << "\n";
  }
  out << "Start the task manager with " << VisibleText(WithSlash(plan.root)) << kStartScript
      << "\n";
  AdviseWeb(VisibleText(plan.root), out);
}

// The steps build on each other: directories before the files in them, records before the scripts
// that share their PathStore. The report is printed even when the directories failed, so the user
// sees how far it came. Advice follows the compile whatever its outcome, and the compile's code
// becomes the result.
int Install(const InstallationPlan& plan, bool force, std::ostream& out, std::ostream& err) {
  InstallationWriter writer(plan.root, force);
  std::vector<std::string> notes = plan.notes;
  bool directories = MakeDirectoriesFor(plan, writer, notes);
  if (directories) {
    PathStore store;
    for (const InstallationFile& file : RecordFiles(plan, store)) writer.File(file);
    WriteScripts(plan, store, writer);
    writer.File(WebTokenFile());
  }
  for (const std::string& line : writer.report().lines) out << VisibleText(line) << "\n";
  if (!writer.report().complete) {
    err << "zpminit: the installation in " << VisibleText(plan.root) << " is not complete\n";
    return kExitIncomplete;
  }
  SharingReport sharing = ShareDirectories(plan);
  for (const std::string& line : sharing.lines) out << line << "\n";
  int compiled = Compile(plan, out, err);
  Advise(plan, notes, sharing, out);
  return compiled;
}

}  // namespace

int RunZpminit(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  // Answered before the options are parsed, so a version request does not depend on the rest of
  // the command line.
  if (AnswerVersion("zpminit", arguments, out)) return kExitDone;
  ParsedOptions parsed = ParseInitOptions(arguments);
  if (!parsed.ok) {
    err << "zpminit: " << parsed.error << "\nTry 'zpminit --help'.\n";
    return kExitUsage;
  }
  const InitOptions& options = parsed.options;
  if (options.help) {
    out << InitUsageText();
    return kExitDone;
  }
  PlanResult plan = MakeInstallationPlan(options, CurrentDirectory(), SystemRoot());
  // Printed before the exit code is looked at: when planning fails, the user still sees which
  // configuration files led to the error.
  for (const std::string& file : plan.plan.files_read)
    out << "read       " << VisibleText(file) << "\n";
  if (plan.exit_code != kExitDone) {
    err << "zpminit: " << VisibleText(plan.error) << "\n";
    return plan.exit_code;
  }
  return Install(plan.plan, options.force, out, err);
}

}  // namespace zpm::init
