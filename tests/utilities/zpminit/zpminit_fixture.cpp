/*
 * Builds throwaway systems in temporary directories and runs zpminit on them as a child process.
 * BinkdSystem hands its configuration files to zpminit by name, while DebianSystem puts them where
 * the package would and leaves zpminit to find them. Both constructors write all their files
 * before a test runs anything, and a test may change them between runs. Every run ends in RunIn,
 * which sets ZPMINIT_ROOT to the system's own root and returns the exit code with the output,
 * error messages included.
 */
#include "tests/utilities/zpminit/zpminit_fixture.h"

#include <gtest/gtest.h>

#include "foundation/config/config_loader.h"
#include "foundation/launch/command_tail.h"

namespace zpm::init::test {

// extra_binkd goes unchanged after the last line of binkd.conf, so it has to be whole lines with
// their newlines, such as "log /var/log/binkd/binkd.log\n".
BinkdSystem::BinkdSystem(const std::string& extra_binkd) {
  for (const char* sub :
       {"ftn/inb", "ftn/unsecure", "ftn/outb", "ftn/netmail", "ftn/nodelist", "run"}) {
    dir.MakeDir(sub);
  }
  binkd_conf = dir.Path("binkd.conf");
  crashmail_prefs = dir.Path("crashmail.prefs");
  // Only the path is set; the directory is not made here, so a run of zpminit starts without an
  // installation.
  installation = dir.Path("zpm");
  // This root stays empty, so a search below it finds no binkd configuration or service unless a
  // test puts one there.
  root = dir.Path("root");
  dir.MakeDir("root");
  std::string ftn = dir.Path("ftn");
  dir.Write("binkd.conf", "domain fidonet " + ftn + "/outb 2\n" +
                              "address 2:280/4711@fidonet 2:280/4711.1@fidonet\n" + "inbound " +
                              ftn + "/inb\n" + "inbound-nonsecure " + ftn + "/unsecure\n" +
                              "pid-file " + dir.Path("run/binkd.pid") + "\n" +
                              "sysname \"Night Owl BBS\"\nsysop \"Ann Smith\"\n" +
                              "location Cologne\nnodeinfo 115200,TCP,BINKP\n" + extra_binkd);
  // A working crashmail: it tosses netmail for 2:280/4711 into ftn/netmail.
  std::string data = dir.Path("crashmail");
  dir.MakeDir("crashmail");
  dir.MakeDir("ftn/bad");
  // INBOUND and OUTBOUND are the directories binkd.conf names above, so a packet that binkd
  // receives lies where crashmail looks for it.
  std::vector<std::string> lines = {
      "SYSOP \"Ann Smith\"",
      "LOGFILE \"" + data + "/crashmail.log\"",
      "LOGLEVEL 6",
      "DUPEFILE \"" + data + "/dupes\" 200",
      "STATSFILE \"" + data + "/stats\"",
      "INBOUND \"" + ftn + "/inb\"",
      "OUTBOUND \"" + ftn + "/outb\"",
      "TEMPDIR \"" + data + "\"",
      "CREATEPKTDIR \"" + data + "\"",
      "PACKETDIR \"" + ftn + "/outb\"",
      "AKA 2:280/4711.0",
      "DOMAIN \"FidoNet\"",
      "NETMAIL \"NETMAIL\" 2:280/4711.0 MSG \"" + ftn + "/netmail\"",
      "AREA \"BAD\" 2:280/4711.0 MSG \"" + ftn + "/bad\"",
  };
  std::string prefs;
  for (const std::string& line : lines) prefs += line + "\n";
  dir.Write("crashmail.prefs", prefs);
}

// An exact search, case and blanks included; an empty part is found in any text.
bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// EXPECT rather than ASSERT, because ASSERT returns without a value and this function has to
// return a record. After a failed read the test is marked as failed but goes on with whatever the
// record holds.
ConfigRecord ReadSetup(const std::string& installation) {
  ConfigRecord record;
  ConfigLoadResult read =
      ReadConfiguration(installation + "/SETUP.MGR", LoadForm::kStartup, record);
  EXPECT_TRUE(read.ok) << read.message;
  return record;
}

namespace {

// program with arguments in cwd, ZPMINIT_ROOT set, after the shell ran shell_words.
zpm::test::ChildResult RunIn(const std::string& cwd, const std::string& root,
                             const std::string& shell_words, const std::string& program,
                             const std::vector<std::string>& arguments) {
  // With sh -c, the word after the script becomes $0 and the rest $1 onwards, so the program and
  // its arguments need no quoting, even with blanks in them. shell_words is run as shell code: a
  // command there needs its own separator, since "umask 077;" runs before exec but "umask 077"
  // would take exec as an argument. The 2>&1 belongs to the exec and covers the program's messages
  // only.
  std::vector<std::string> shell = {
      "-c",
      "export ZPMINIT_ROOT=" + ShellQuote(root) + "; " + shell_words + " exec \"$0\" \"$@\" 2>&1",
      program};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return zpm::test::RunChild("/bin/sh", shell, cwd);
}

}  // namespace

zpm::test::ChildResult RunZpminit(const std::string& cwd, const std::string& root,
                                  const std::vector<std::string>& arguments) {
  return RunIn(cwd, root, "", ZPM_ZPMINIT, arguments);
}

zpm::test::ChildResult BinkdSystem::Run(const std::string& shell_words, const std::string& program,
                                        const std::vector<std::string>& arguments) const {
  return RunIn(dir.path(), root, shell_words, program, arguments);
}

zpm::test::ChildResult BinkdSystem::Zpminit(const std::vector<std::string>& arguments) const {
  return Run("", ZPM_ZPMINIT, arguments);
}

// The installation directory goes last, after the options in extra.
zpm::test::ChildResult BinkdSystem::Init(const std::vector<std::string>& extra) const {
  std::vector<std::string> arguments = {"--binkd", binkd_conf, "--crashmail", crashmail_prefs};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back(installation);
  return Zpminit(arguments);
}

zpm::test::ChildResult BinkdSystem::InitAfter(const std::string& shell_words) const {
  return InitAfter(shell_words, ZPM_ZPMINIT);
}

// Takes the program as well, so a test can run another binary or a copy with the same arguments.
zpm::test::ChildResult BinkdSystem::InitAfter(const std::string& shell_words,
                                              const std::string& program) const {
  return Run(shell_words, program,
             {"--binkd", binkd_conf, "--crashmail", crashmail_prefs, installation});
}

// extra_binkd is taken by value because it is edited in place. A caller cannot know the temporary
// directory before it exists, so it writes @ROOT@ for it: "fidonet:@ROOT@/var/spool" gets the real
// path here. The 6 is the length of that mark.
DebianSystem::DebianSystem(const std::string& group, std::string extra_binkd) {
  for (size_t at; (at = extra_binkd.find("@ROOT@")) != std::string::npos;)
    extra_binkd.replace(at, 6, dir.path());
  // home/fido has to exist because Init runs zpminit in it; the zpm directory below it is left for
  // zpminit to make.
  for (const char* sub : {"etc/binkd", "lib/systemd/system", "var/spool/ftn/inb",
                          "var/spool/ftn/outb", "var/log/binkd", "run/ftn", "home/fido"}) {
    dir.MakeDir(sub);
  }
  spool = dir.Path("var/spool/ftn");
  installation = dir.Path("home/fido/zpm");
  // The lines of Debian's binkd.cfg that are not comments, its paths below the copy.
  dir.Write("etc/binkd/binkd.cfg",
            "log " + dir.Path("var/log/binkd/binkd") + "\nloglevel 4\n" + "domain fidonet " +
                spool + "/outb 2\n" +
                "domain fido        alias-for fidonet\n"
                "domain fidorus     alias-for fidonet\n"
                "domain pascalnet d:\\\\fido\\\\outbound\\\\pascalne 115\n"
                "address 2:5047/999@fidonet 2:5020/999.1@fidonet\n"
                "sysname \"Ivan's BBS\"\nlocation \"Magadan, Russia\"\nsysop \"Ivan Ivanov\"\n"
                "nodeinfo 115200,TCP,BINKP\nconlog 4\ntry 10\nhold 10m\nsend-if-pwd\n"
                "percents\npid-file " +
                dir.Path("run/ftn/binkd.pid") + "\ninbound " + spool + "/inb\ninbound-nonsecure " +
                spool + "/inb\nminfree 2048\nminfree-nonsecure 2048\nkill-dup-partial-files\n" +
                "kill-old-partial-files 1d\nkill-old-bsy 12h\n" +
                "exec \"d:\\\\fido\\\\allfix\\\\allfix.exe RP -SRIF *S\" *.req\n" + "include " +
                dir.Path("etc/binkd/binkd.inc") + "\nprescan\n" + extra_binkd);
  // binkd.cfg includes this file, so a run reads two files. It holds just a comment and adds no
  // settings.
  dir.Write("etc/binkd/binkd.inc", "# Here you should add all the nodes with a session password\n");
  // The user is fixed as ftn, but the group comes from the test: the tester's own group lets
  // zpminit share the directories, and one that does not exist makes it print the command instead.
  dir.Write("lib/systemd/system/binkd.service",
            "[Unit]\nDescription=binkd FidoTech TCP/IP mailer\n\n[Service]\n"
            "ExecStart=/usr/sbin/binkd /etc/binkd/binkd.cfg -q -C\nUser=ftn\nGroup=" +
                group + "\nReadWritePaths=/var/spool/ftn/\nProtectHome=yes\n");
}

// No --binkd is added, so unless a test passes it, zpminit has to find the configuration below
// dir, which serves as the root of the whole system.
zpm::test::ChildResult DebianSystem::Init(const std::vector<std::string>& arguments) const {
  std::vector<std::string> with_directory = arguments;
  with_directory.push_back(installation);
  return RunZpminit(dir.Path("home/fido"), dir.path(), with_directory);
}

}  // namespace zpm::init::test
