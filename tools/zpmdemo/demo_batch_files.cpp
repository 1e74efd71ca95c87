/*
 * Holds the texts of the demo's batch files, which carry DOS names but are shell scripts. Joining
 * string literals puts the shared prologue in front of each one at compile time, so a table entry
 * is a complete script that needs no further assembly. The prologue sets $demo and defines note,
 * and the rest of each script relies on both. Most scripts only log that they ran; a few also move
 * files, write a message or start zpmnlc.
 */
#include "tools/zpmdemo/demo_batch_files.h"

namespace zpm::demo {
namespace {

// Every script starts like this: it finds the demo directory from its own place and
// writes dated lines to batch.log there.
#define ZPM_DEMO_PROLOGUE                                  \
  "#!/bin/sh\n"                                            \
  "demo=$(cd \"$(dirname \"$0\")/..\" && pwd) || exit 1\n" \
  "note() { echo \"$(date '+%Y-%m-%d %H:%M:%S') $*\" >>\"$demo/batch.log\"; }\n"

// The prologue takes the parent of the script's own directory as $demo, so the scripts must lie
// one level below it: /d/bat/DAILY.BAT gives /d. In the toss loops a pattern without a match stays
// as literal text, and the -f test skips it. NODELIST.BAT saves $? at once because the following
// note would replace it, then passes it on as its own errorlevel. Backslashes are doubled where
// the shell tool must see them, so printf receives \r\n and not the control bytes.
constexpr BatchFile kBatchFiles[] = {
    {"TOSSMAIL.BAT", ZPM_DEMO_PROLOGUE
     "# Toss mail: the task manager found mail packets or bundles in the inbound.\n"
     "# A real installation runs its tosser here, for example:  crashmail TOSS\n"
     "note \"TOSSMAIL: tossing mail\"\n"
     "mkdir -p \"$demo/tossed\"\n"
     "for f in \"$demo\"/zp/in/*.[Pp][Kk][Tt]; do\n"
     "  [ -f \"$f\" ] || continue\n"
     "  mv \"$f\" \"$demo/tossed/\" && note \"TOSSMAIL: tossed $(basename \"$f\")\"\n"
     "done\n"
     "exit 0\n"},
    {"SCANMAIL.BAT",
     ZPM_DEMO_PROLOGUE "# Scan mail: new mail was written; pack it for the links.\n"
                       "# A real installation runs its scanner here, for example:  crashmail SCAN\n"
                       "note \"SCANMAIL: scanning the message base for new mail\"\n"
                       "exit 0\n"},
    {"TOSSFILE.BAT", ZPM_DEMO_PROLOGUE
     "# Toss files: .TIC files arrived in the inbound; a file processor belongs here.\n"
     "note \"TOSSFILE: processing file packets\"\n"
     "mkdir -p \"$demo/tossed\"\n"
     "for f in \"$demo\"/zp/in/*.[Tt][Ii][Cc]; do\n"
     "  [ -f \"$f\" ] || continue\n"
     "  mv \"$f\" \"$demo/tossed/\" && note \"TOSSFILE: processed $(basename \"$f\")\"\n"
     "done\n"
     "exit 0\n"},
    {"IMPORT.BAT",
     ZPM_DEMO_PROLOGUE "# Import mail: bring the netmail folder's messages into the message base.\n"
                       "note \"IMPORT: importing netmail\"\n"
                       "exit 0\n"},
    {"NODELIST.BAT", ZPM_DEMO_PROLOGUE
     "# Upd nodelist: a nodelist or nodediff arrived; zpmnlc applies it and compiles\n"
     "# the index, taking the directories from SETUP.MGR (found through ZPMGR).\n"
     "note \"NODELIST: compiling the nodelist\"\n"
     "zpmnlc >>\"$demo/batch.log\" 2>&1\n"
     "level=$?\n"
     "note \"NODELIST: zpmnlc ended with errorlevel $level\"\n"
     "exit $level\n"},
    {"DAILY.BAT", ZPM_DEMO_PROLOGUE
     "# The daily event of EVENT.MGR: housekeeping such as packing the message base.\n"
     "note \"DAILY: daily maintenance\"\n"
     "exit 0\n"},
    {"MAILREAD.BAT", ZPM_DEMO_PROLOGUE
     "# Mail reader (Alt-M): a real installation starts its message reader here.\n"
     "count=$(ls \"$demo\"/zp/netmail 2>/dev/null | grep -ci '\\.msg$')\n"
     "note \"MAILREAD: the netmail folder holds $count messages\"\n"
     "exit 0\n"},
    {"NODEMGR.BAT", ZPM_DEMO_PROLOGUE
     "# Nodelist manager (Alt-N): a real installation opens its nodelist tool here.\n"
     "note \"NODEMGR: $(ls \"$demo\"/zp/nodelist | wc -l) files in the nodelist directory\"\n"
     "exit 0\n"},
    {"FAXVIEW.BAT",
     ZPM_DEMO_PROLOGUE "# Fax viewer (Alt-V): the manager hands over the fax file specifications.\n"
                       "note \"FAXVIEW: would show the faxes $*\"\n"
                       "exit 0\n"},
    {"MSGEDIT.BAT", ZPM_DEMO_PROLOGUE
     "# Message editor (Ctrl-O): writes the on-line message into the file it is given.\n"
     "# A real installation runs an editor here, for example:  ${EDITOR:-vi} \"$1\"\n"
     "printf 'Hello from the sysop console.\\r\\nThe demo editor wrote this.\\r\\n' >\"$1\"\n"
     "note \"MSGEDIT: wrote an on-line message to $1\"\n"
     "exit 0\n"},
    {"FKEY.BAT",
     ZPM_DEMO_PROLOGUE "# The demo's function keys F1-F3 run this with the key's switches.\n"
                       "note \"FKEY: $*\"\n"
                       "exit 0\n"},
};

#undef ZPM_DEMO_PROLOGUE

}  // namespace

// The span refers to the constant table itself, so nothing is copied and it stays valid for the
// whole run. Callers get the entries in table order.
std::span<const BatchFile> DemoBatchFiles() { return kBatchFiles; }

}  // namespace zpm::demo
