#include "tests/utilities/zpminit/zpminit_fixture.h"

namespace zpm::init::test {

BinkdSystem::BinkdSystem(const std::string& extra_binkd) {
  for (const char* sub :
       {"ftn/inb", "ftn/unsecure", "ftn/outb", "ftn/netmail", "ftn/nodelist", "run"}) {
    dir.MakeDir(sub);
  }
  binkd_conf = dir.Path("binkd.conf");
  crashmail_prefs = dir.Path("crashmail.prefs");
  installation = dir.Path("zpm");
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

zpm::test::ChildResult BinkdSystem::Run(const std::string& shell_words, const std::string& program,
                                        const std::vector<std::string>& arguments) const {
  std::vector<std::string> shell = {"-c", shell_words + " exec \"$0\" \"$@\" 2>&1", program};
  shell.insert(shell.end(), arguments.begin(), arguments.end());
  return zpm::test::RunChild("/bin/sh", shell, dir.path());
}

zpm::test::ChildResult BinkdSystem::Zpminit(const std::vector<std::string>& arguments) const {
  return Run("", ZPM_ZPMINIT, arguments);
}

zpm::test::ChildResult BinkdSystem::Init(const std::vector<std::string>& extra) const {
  std::vector<std::string> arguments = {"--binkd", binkd_conf, "--crashmail", crashmail_prefs};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back(installation);
  return Zpminit(arguments);
}

zpm::test::ChildResult BinkdSystem::InitAfter(const std::string& shell_words) const {
  return InitAfter(shell_words, ZPM_ZPMINIT);
}

zpm::test::ChildResult BinkdSystem::InitAfter(const std::string& shell_words,
                                              const std::string& program) const {
  return Run(shell_words, program,
             {"--binkd", binkd_conf, "--crashmail", crashmail_prefs, installation});
}

}  // namespace zpm::init::test
