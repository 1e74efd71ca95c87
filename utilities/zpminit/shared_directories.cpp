/*
 * Opens the plan's directories to binkd's group and composes a shell command for what it cannot
 * arrange itself. Share takes one directory at a time: it creates a missing one, passes over one
 * that is already shared, shares one of ours, and otherwise notes it in Remaining. Command turns
 * Remaining into steps. On a second run the directories already arranged are skipped without a
 * line.
 */
#include "utilities/zpminit/shared_directories.h"

#include <algorithm>
#include <cctype>

#include "foundation/launch/command_tail.h"
#include "platform/files/file_owners.h"
#include "platform/files/file_status.h"
#include "platform/files/make_directories.h"
#include "utilities/zpminit/path_store.h"

namespace zpm::init {
namespace {

// What the command has to do.
struct Remaining {
  std::vector<std::string> create;  // missing directories we may not make
  std::vector<std::string> change;  // directories of binkd's (or ours that we may not give away)
};

// A word for the shell, quoted only when it needs to be, so the command stays readable.
std::string Word(const std::string& text) {
  // An empty text is not plain, as it would vanish from the command unless quoted. /var/spool/ftn
  // stays bare, while /srv/my mail is quoted for its space.
  bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) ||
           std::string_view("/._-+:@").find(c) != std::string_view::npos;
  });
  return plain ? text : ShellQuote(text);
}

std::string Words(const std::vector<std::string>& texts) {
  std::string joined;
  // Each word brings its own leading space, so the result can follow a command directly.
  for (const std::string& text : texts) joined += " " + Word(text);
  return joined;
}

std::vector<std::string> DirectoriesToShare(const InstallationPlan& plan) {
  std::vector<std::string> dirs;
  std::string nodelist = plan.binkds_nodelist ? plan.nodelist : "";
  std::vector<std::string> shared = {plan.received_directory, plan.sec_inbound, plan.inbound,
                                     plan.outbound, nodelist};
  for (const auto& zone : plan.zone_outbounds) shared.push_back(zone.second);
  for (const std::string& dir : shared) {
    // Compared without the slash, /zpm/in/ and /zpm/in are one directory and are handled and
    // reported once.
    std::string name = WithoutSlash(dir);
    if (!dir.empty() && std::find(dirs.begin(), dirs.end(), name) == dirs.end())
      dirs.push_back(name);
  }
  return dirs;
}

// Makes a missing directory ours when its parent lets us; true when it exists now.
bool MadeHere(const std::string& dir, SharingReport& report) {
  size_t slash = dir.rfind('/');
  // dir comes without a trailing slash, so /var/in gives /var. For /in the slash is at 0, and the
  // parent must be "/" and not an empty string.
  std::string parent = slash == 0 ? "/" : dir.substr(0, slash);
  if (!MayCreateFilesIn(parent) || !MakeDirectories(dir)) return false;
  report.lines.push_back("created    " + dir);
  return true;
}

void Share(const InstallationPlan& plan, const std::string& dir, SharingReport& report,
           Remaining& remaining) {
  const std::string& group = plan.binkd_group;
  // A directory just made goes on to the checks below, because making it does not settle its
  // group.
  if (KindOfFile(dir) == FileKind::kMissing && !MadeHere(dir, report)) {
    remaining.create.push_back(dir);
    return;
  }
  std::optional<FileOwner> owner = OwnerOf(dir);
  if (owner && SharedWithGroup(*owner, group)) return;
  std::string problem;
  if (owner && owner->ours && ShareWithGroup(dir, group, &problem)) {
    report.lines.push_back("shared     " + dir + ": the group " + group + " may write in it");
    return;
  }
  // Reached when the owner cannot be read, when the directory belongs to someone else, or when
  // sharing our own did not work.
  remaining.change.push_back(dir);
}

std::string Command(const InstallationPlan& plan, const Remaining& remaining) {
  std::string sudo = IsSuperUser() ? "" : "sudo ";
  std::vector<std::string> steps;
  const std::string& group = plan.binkd_group;
  // Group access helps this user only as a member of the group; the superuser needs no membership.
  if (!IsSuperUser() && !InGroup(group))
    steps.push_back(sudo + "adduser " + Word(CurrentUserName()) + " " + Word(group));
  if (!remaining.create.empty()) {
    // install -d sets owner, group and mode in one step. In 2775 the 2 is the setgid bit, which
    // passes the directory's group on to new entries; g+ws below adds the same bit to existing
    // directories.
    steps.push_back(sudo + "install -d -o " + Word(plan.binkd_user) + " -g " + Word(group) +
                    " -m 2775" + Words(remaining.create));
  }
  if (!remaining.change.empty()) {
    steps.push_back(sudo + "chgrp " + Word(group) + Words(remaining.change));
    steps.push_back(sudo + "chmod g+ws" + Words(remaining.change));
  }
  std::string command;
  // With && a failed step stops the ones after it, and the whole stays one command to paste.
  for (const std::string& step : steps) command += (command.empty() ? "" : " && ") + step;
  return command;
}

}  // namespace

SharingReport ShareDirectories(const InstallationPlan& plan) {
  SharingReport report;
  if (plan.binkd_user.empty()) return report;
  Remaining remaining;
  for (const std::string& dir : DirectoriesToShare(plan)) Share(plan, dir, report, remaining);
  report.left = remaining.create;
  report.left.insert(report.left.end(), remaining.change.begin(), remaining.change.end());
  // Membership counts on its own: when no directory is left but the user is outside the group, the
  // command is the adduser step alone.
  bool member = IsSuperUser() || InGroup(plan.binkd_group);
  if (!report.left.empty() || !member) report.command = Command(plan, remaining);
  return report;
}

}  // namespace zpm::init
