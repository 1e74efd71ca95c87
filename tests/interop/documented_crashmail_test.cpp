// The crashmail configuration the installation guide gives, run as written against
// the real crashmail: its commands make the folders and the file, and crashmail tosses
// a netmail into the folder zpmgr reads and exports one zpmgr wrote, without a single
// complaint. Only binkd's spool is moved below the test's directory.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "foundation/launch/command_tail.h"
#include "manager/netmail/stored_message.h"
#include "tests/interop/peers.h"
#include "tests/support/shell_command.h"
#include "tests/support/temp_dir.h"

namespace zpm::test {
namespace {

// The lines of docs/install.md from the mkdir of crashmail's folders to the end of the
// file it writes, without the four blanks of a code block.
std::string DocumentedCommands() {
  std::ifstream guide(std::string(ZPM_SOURCE_DIR) + "/docs/install.md");
  std::string commands;
  bool inside = false;
  for (std::string line; std::getline(guide, line);) {
    inside = inside || line.rfind("    mkdir -p ~/ftn/", 0) == 0;
    if (!inside) continue;
    commands += line.substr(std::min<size_t>(line.size(), 4)) + "\n";
    if (line == "    EOF") break;
  }
  return commands;
}

// A netmail to the uplink, as zpmgr writes it into its netmail folder.
std::vector<uint8_t> NetmailToUplink() {
  MessageHeader header;
  header.Set(msg_field::kFromUserName, "Ivan Ivanov");
  header.Set(msg_field::kToUserName, "Olga Belova");
  header.Set(msg_field::kSubject, "Hello");
  header.Set(msg_field::kDateTime, "03 Jan 27  12:00:00");
  header.Set(msg_field::kOrigZone, 2);
  header.Set(msg_field::kOrigNet, 5047);
  header.Set(msg_field::kOrigNode, 999);
  header.Set(msg_field::kDestZone, 2);
  header.Set(msg_field::kDestNet, 5047);
  header.Set(msg_field::kDestNode, 1);
  header.Set(msg_field::kAttribute, msg_attribute::kPrivate | msg_attribute::kLocal);
  return MessageBytes(header, "\x01INTL 2:5047/1 2:5047/999\r\x01MSGID: 2:5047/999 1\rHello\r");
}

// "Unable to open  for writing" and its kin: whatever crashmail says is wrong.
bool Complains(const std::string& output) {
  for (const char* word : {"Unable", "rror", "No routing", "Unknown"}) {
    if (output.find(word) != std::string::npos) return true;
  }
  return false;
}

TEST(DocumentedCrashmail, TheGuidesConfigurationTossesAndExportsWithoutAComplaint) {
  if (!PeersInstalled()) GTEST_SKIP() << "crashmail or crashwrite is not installed";
  TempDir dir;
  dir.MakeDir("home");
  dir.MakeDir("spool/inb");
  dir.MakeDir("spool/outb");
  std::string commands = DocumentedCommands();
  ASSERT_NE(commands.find("crashmail.prefs <<EOF"), std::string::npos) << commands;
  for (size_t at; (at = commands.find("/var/spool/ftn")) != std::string::npos;)
    commands.replace(at, 14, dir.Path("spool"));
  dir.Write("commands.sh", commands);
  std::string home = "HOME=" + ShellQuote(dir.Path("home")) + " ";
  ShellResult made = RunShell(home + "sh " + ShellQuote(dir.Path("commands.sh")));
  ASSERT_EQ(made.status, 0) << made.output;
  std::string prefs = dir.Path("home/ftn/crashmail.prefs");
  // The file names the home directory the commands ran in.
  EXPECT_NE(dir.Read("home/ftn/crashmail.prefs").find("STATSFILE \"" + dir.Path("home")),
            std::string::npos);

  dir.Write("text.txt", "Hello from the uplink\n");
  ShellResult packet = RunShell(
      std::string(kCrashwrite) + " DIR " + ShellQuote(dir.Path("spool/inb")) +
      " FROMNAME Olga FROMADDR 2:5047/1 TONAME 'Ivan Ivanov' TOADDR 2:5047/999 SUBJECT Hi TEXT " +
      ShellQuote(dir.Path("text.txt")));
  ASSERT_EQ(packet.status, 0) << packet.output;
  std::string crashmail = home + kCrashmail + " SETTINGS " + ShellQuote(prefs);
  ShellResult toss = RunShell(crashmail + " TOSS");
  EXPECT_EQ(toss.status, 0);
  EXPECT_FALSE(Complains(toss.output)) << toss.output;
  EXPECT_EQ(dir.List("home/ftn/netmail").size(), 1u) << toss.output;

  dir.WriteBytes("home/ftn/netmail/3.msg", NetmailToUplink());
  ShellResult scan = RunShell(crashmail + " SCAN");
  EXPECT_EQ(scan.status, 0);
  EXPECT_FALSE(Complains(scan.output)) << scan.output;
  EXPECT_TRUE(dir.Exists("spool/outb/13b70001.out")) << scan.output;
  EXPECT_FALSE(Complains(dir.Read("home/ftn/crashmail.log"))) << dir.Read("home/ftn/crashmail.log");
}

}  // namespace
}  // namespace zpm::test
