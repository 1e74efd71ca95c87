/*
 * Holds the shell text that keeps zpmgr running and the table of errorlevels it obeys. The loop
 * runs zpmgr as a background job, waits for it, looks up its exit status in the table, and either
 * ends with that status or runs the entry's command and starts zpmgr again. A stop signal sets a
 * flag and is passed to the current child; the loop tests the flag after each wait. With --tmux
 * the script runs itself again inside a session, and the outer process waits on a tmux channel and
 * takes the status from a temporary file. The bridge is started before the loop and stopped after
 * it.
 */
#include "utilities/zpminit/supervisor_text.h"

namespace zpm::init {
namespace {

// A stop signal (systemctl --user stop sends SIGTERM; a closed terminal SIGHUP)
// reaches zpmgr through the loop, which therefore runs it as a job it can signal;
// zpmgr leaves through its orderly exit and the loop ends without a restart.
constexpr std::string_view kLoop = R"SH(
say() { echo "start-zpmgr: $*" >&2; }

# The action for errorlevel $1: its own line in the errorlevels file, else the "*"
# line, else stop (also when there is no file). Sets what and command (and key,
# act and rest: sh has no local variables).
find_action() {
  what=stop command=
  [ -r "$actions" ] || return 0
  while read -r key act rest; do
    case $rest in '#'*) rest= ;; esac
    case $key in
      "$1") what=$act command=$rest; return 0 ;;
      '*') what=$act command=$rest ;;
    esac
  done <"$actions"
}

# Waits until process $1 has ended, also across the signals that come meanwhile;
# its exit status in status.
wait_for() {
  wait "$1"
  status=$?
  while kill -0 "$1" 2>/dev/null; do
    wait "$1"
    status=$?
  done
}

# The pause before the next start after $1 short runs in a row: none after the
# first, then 10 s, twice as long each time, at most 300 s.
pause_for() {
  pause=0 n=1
  while [ "$n" -lt "$1" ] && [ "$pause" -lt 300 ]; do
    pause=$((pause * 2)) n=$((n + 1))
    [ "$pause" -gt 0 ] || pause=10
  done
  [ "$pause" -le 300 ] || pause=300
}

# Waits pause seconds unless a stop signal comes.
pause_a_while() {
  say "$ZPM_RESTART; starting it again in $pause s"
  sleep "$pause" &
  child=$!
  wait_for "$child"
  child=
  ZPM_RESTART="$ZPM_RESTART; waited $pause s"
}

# Runs zpmgr until an errorlevel says stop or a stop signal comes; the status is
# zpmgr's last errorlevel, 10 after a stop signal. A job gets /dev/null for its
# input unless it is given the terminal explicitly (fd 3).
run_loop() {
  exec 3<&0
  short=0 ZPM_RESTART=
  export ZPM_RESTART
  while :; do
    started=$(date +%s)
    "$zpmgr" "$@" <&3 3<&- &
    child=$!
    wait_for "$child"
    child='' level=$status
    [ -z "$stop" ] || return 10
    find_action "$level"
    if [ "$what" != restart ]; then
      say "zpmgr ended with errorlevel $level; not starting it again"
      return "$level"
    fi
    ZPM_RESTART="zpmgr ended with errorlevel $level"
    if [ -n "$command" ]; then
      sh -c "$command" </dev/null >>batch.log 2>&1
      ZPM_RESTART="$ZPM_RESTART; ran '$command' (exit $?)"
    fi
    [ -z "$stop" ] || return 10
    if [ $(($(date +%s) - started)) -lt 60 ]; then short=$((short + 1)); else short=0; fi
    pause_for "$short"
    if [ "$pause" -eq 0 ]; then say "$ZPM_RESTART; starting it again"; else pause_a_while; fi
    [ -z "$stop" ] || return 10
  done
}

# zpmbinkd (start-zpmbinkd, which zpminit writes beside binkd) shows binkd's sessions
# on the node lines while the loop runs. One that already runs for this installation
# (started on its own) makes this one end at once; zpmbinkd.log says so.
start_bridge() {
  bridge=
  [ -x "$ZPMGR/start-zpmbinkd" ] || return 0
  "$ZPMGR/start-zpmbinkd" </dev/null >>"$ZPMGR/zpmbinkd.log" 2>&1 &
  bridge=$!
}

stop_bridge() {
  [ -n "$bridge" ] || return 0
  kill -TERM "$bridge" 2>/dev/null
  wait "$bridge"
}

stop_the_loop() {
  pane=$(tmux -L "$server" display-message -p -t zpmgr "#{pane_pid}") && kill -TERM "$pane"
}

# The loop in a detached tmux session on the server $1, and this process waiting
# for it: a stop signal is handed to the loop, the loop's status becomes ours.
run_in_tmux() {
  [ -n "$1" ] || { say "--tmux needs the name of a tmux server"; exit 2; }
  server=$1
  shift
  status_file=$(mktemp) || exit 1
  tmux -L "$server" new-session -d -s zpmgr -x 80 -y 25 -e "ZPM_STATUS_FILE=$status_file" \
    /bin/sh "$self" "$@" || { rm -f "$status_file"; exit 1; }
  trap stop_the_loop TERM INT
  tmux -L "$server" wait-for zpmgr-ended &
  waiter=$!
  wait_for "$waiter"
  tmux -L "$server" kill-session -t zpmgr 2>/dev/null
  status=$(cat "$status_file")
  rm -f "$status_file"
  exit "${status:-1}"
}

if [ "$1" = --tmux ]; then
  shift
  run_in_tmux "$@"
fi
stop='' child=''
trap 'stop=yes; [ -z "$child" ] || kill -TERM "$child" 2>/dev/null' TERM HUP INT
status_file=${ZPM_STATUS_FILE-}
unset ZPM_STATUS_FILE
start_bridge
run_loop "$@"
level=$?
stop_bridge
if [ -n "$status_file" ]; then
  echo "$level" >"$status_file"
  tmux wait-for -S zpmgr-ended
fi
exit "$level"
)SH";

// find_action reads this table from the top. An errorlevel's own line ends the search, while a "*"
// line is only remembered, so the order of the two does not matter: 10 finds its line and stops,
// and 137 has none and falls to "*", which restarts. An action other than "restart" stops the
// loop, so a misspelt word does too. A command that begins with # is dropped, which allows a
// remark after the action. The literal has no delimiter of its own, so the text must not contain a
// closing parenthesis followed directly by a double quote.
constexpr std::string_view kErrorlevels =
    R"(# What start-zpmgr does when zpmgr ends; written by zpminit, yours to edit.
# One line per errorlevel: the errorlevel (* for every one without a line of its
# own), then "stop" (start-zpmgr ends with that errorlevel) or "restart", and after
# "restart" a command to run before zpmgr starts again (through /bin/sh, in this
# directory, its output appended to batch.log). Without this file zpmgr runs once.
# After two runs in a row that lasted less than a minute each, start-zpmgr waits
# before the next start: 10 s, then twice as long each time, at most 5 minutes.
# Every restart is named in zpmgr's log ("Started again by start-zpmgr: ...").
#
# zpmgr ends with: 0 usage text or a failed reload of SETUP.MGR; 1 a run-time
# error (ZPMGR.ERR), or its log or ZPMGR.RUN is held by another zpmgr; 2 a startup
# check failed; 8 started from zpmgr's own shell; 10 Alt-Q, a stop signal
# (systemctl --user stop) or an unreadable EVENT.MGR; n a ZPMGRXIT.n semaphore,
# an eXternal event or a rule; 128 + s killed by signal s (137: kill -9).
8   stop
10  stop
*   restart
# For example, an eXternal event with errorlevel 50 for the weekly maintenance:
# 50  restart  batch/weekly.bat
)";

}  // namespace

// Nothing is filled in here, so the text relies on what the start script sets ahead of it: self,
// zpmgr, actions and ZPMGR, with ZPMGR as the current directory because batch.log is named without
// a path. A run is short when less than 60 s pass from zpmgr's start to the end of the restart
// command. For 1 to 7 short runs in a row pause_for gives 0, 10, 20, 40, 80, 160 and 300 s, the
// last cut from 320; one longer run sets the count back to 0.
std::string SupervisorLoopText() { return std::string(kLoop); }

std::string ErrorlevelsText() { return std::string(kErrorlevels); }

}  // namespace zpm::init
