// The seams between the main loop and the work it schedules: the task monitor, the
// event scheduler, the rules, inbound and netmail processing, the viewers and the
// function keys. main.cpp connects each to its implementation; one that is not
// connected does nothing.
#pragma once

#include <functional>
#include <string>

namespace zpm {

// A configured semaphore found by the poll, for the inbound processing.
enum class InboundTrigger {
  kForceToss,    // start the mail processor even without packets
  kForceTic,     // start the file processor
  kReceived,     // search for mail and file packets (deletes the semaphore)
  kTossMail,     // the mail processor when packets exist
  kMessageBase,  // a message-base semaphore: scan the message base
};

struct ManagerHooks {
  // True once SIGTERM, SIGHUP or SIGINT asked the program to end.
  std::function<bool()> stop_requested;
  std::function<void(bool announce)> monitor_tasks;
  std::function<void(bool first_call)> check_events;  // at every change of the minute
  std::function<void()> repeat_default_event;  // the @-event's program, when its timer expires
  std::function<bool()> process_netmail;       // scans the netmail folder; true: mail waiting
  std::function<void()> rules_rescan_pass;     // the rules that react to a rescan
  std::function<void()> rules_regular_pass;    // the rules of every poll
  std::function<void(InboundTrigger, const std::string& semaphore)> inbound;
  std::function<void()> nodelist_search;           // a new nodelist in the inbound
  std::function<void()> retry_outbound;            // outbound work that waited for a busy node
  std::function<void()> show_last_calls;           // the From: and To: lines
  std::function<void(int line)> clear_line_entry;  // the manager's own BBS line, at exit
  std::function<void()> publish_status;            // the status file, after every pass
  std::function<void()> redraw_log_window;         // after the status screen was drawn anew

  // Keys of the main screen whose work lives elsewhere.
  std::function<void()> recent_activity;      // Alt-R
  std::function<void()> inbound_activity;     // Alt-I
  std::function<void()> outbound_activity;    // Alt-O
  std::function<void()> forced_poll;          // Alt-F
  std::function<void()> request_files;        // Alt-G
  std::function<void()> user_keys_help;       // Alt-K
  std::function<void(int key)> function_key;  // F1..F12, Shift-F1..Shift-F12 as 1..24
  std::function<void()> import_netmail;       // Tab
  std::function<void()> caller_activity;      // Ctrl-L
  std::function<void()> send_message;         // Ctrl-O
  std::function<void()> scan_message_base;    // Ctrl-S
  std::function<void()> search_packets;       // Ctrl-T
};

// Calls a hook when it is connected.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
}

}  // namespace zpm
