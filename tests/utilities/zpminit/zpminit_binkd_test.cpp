// The whole way on an installation made by zpminit, with the real peers: a remote
// binkd sends a netmail packet to ours on 127.0.0.1, our binkd raises the flag line
// zpminit asked for, zpmgr runs the toss script, crashmail tosses the netmail and
// zpmgr finds it in its netmail folder; node line 1 follows our binkd, and the
// zpmbinkd that start-zpmgr starts beside zpmgr counts the session for its recent
// activity.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "tests/support/tmux_session.h"
#include "tests/utilities/zpminit/zpminit_fixture.h"

namespace zpm::init::test {
namespace {

using zpm::test::TmuxSession;

constexpr auto kSession = std::chrono::seconds(20);

// A port on 127.0.0.1 that nobody listens on just now.
int FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  return ok ? ntohs(address.sin_port) : 0;
}

// The program's path along PATH; empty when it is not installed.
std::string Installed(const std::string& program) {
  auto found = zpm::test::RunChild("/bin/sh", {"-c", "command -v " + program}, "/");
  std::string path = found.exit_code == 0 ? found.output : "";
  while (!path.empty() && path.back() == '\n') path.pop_back();
  return path;
}

// The flag line zpminit printed, for binkd.conf.
std::string FlagLine(const std::string& output) {
  size_t at = output.find("\n  flag ");
  if (at == std::string::npos) return "";
  return output.substr(at + 3, output.find('\n', at + 3) - at - 3);
}

// The remote system 2:280/1: its binkd knows ours at the port and has a netmail packet
// for 2:280/4711 in its outbound.
void MakeRemote(const BinkdSystem& system, int port) {
  const zpm::test::TempDir& dir = system.dir;
  dir.MakeDir("remote/in");
  dir.MakeDir("remote/out");
  dir.Write("remote/binkd.conf", "domain fidonet " + dir.Path("remote/out") + " 2\n" +
                                     "address 2:280/1@fidonet\ninbound " + dir.Path("remote/in") +
                                     "\nlog " + dir.Path("remote/binkd.log") +
                                     "\nsysname Remote\nsysop Bob\nlocation Bonn\n"
                                     "nodeinfo 115200,TCP,BINKP\n"
                                     "node 2:280/4711@fidonet 127.0.0.1:" +
                                     std::to_string(port) + " -\n");
  dir.Write("text.txt", "Hello over binkp\n");
  auto packet =
      zpm::test::RunChild("/bin/sh",
                          {"-c",
                           "crashwrite DIR remote FROMNAME Bob FROMADDR 2:280/1 TONAME 'Ann Smith' "
                           "TOADDR 2:280/4711 SUBJECT Hello TEXT text.txt && mv remote/*.pkt "
                           "remote/out/01181267.out"},
                          dir.path());
  ASSERT_EQ(packet.exit_code, 0) << packet.output;
}

TEST(ZpminitBinkd, NetmailFromARemoteBinkdReachesZpmgr) {
  std::string binkd_program = Installed("binkd");
  if (!zpm::test::TmuxAvailable() || binkd_program.empty() || Installed("crashmail").empty() ||
      Installed("crashwrite").empty()) {
    GTEST_SKIP() << "tmux, binkd, crashmail or crashwrite is not installed";
  }
  int port = FreePort();
  ASSERT_NE(port, 0);
  BinkdSystem system("iport " + std::to_string(port) + "\n");
  system.dir.Write("binkd.conf",
                   system.dir.Read("binkd.conf") + "log " + system.dir.Path("binkd.log") + "\n");
  auto init = system.Init();
  ASSERT_EQ(init.exit_code, 0) << init.output;
  std::string flag = FlagLine(init.output);
  ASSERT_FALSE(flag.empty()) << init.output;
  system.dir.Write("binkd.conf", system.dir.Read("binkd.conf") + flag + "\n");

  pid_t binkd = zpm::test::StartChild(binkd_program, {system.binkd_conf}, system.dir.path());
  TmuxSession::Options options;
  options.environment = {{"LANG", "C.UTF-8"}, {"PROMPT", "$p$g"}};
  TmuxSession session({"sh", "-c", "\"$0\"; echo \"errorlevel $?\"; exec cat",
                       system.installation + "/start-zpmgr"},
                      options);
  EXPECT_TRUE(session.WaitForText("binkd for 2:280/4711 waiting for a call", kSession))
      << session.CapturePane();

  MakeRemote(system, port);
  auto call = zpm::test::RunChild("/bin/sh", {"-c", "timeout 30 binkd -p remote/binkd.conf"},
                                  system.dir.path());
  EXPECT_EQ(call.exit_code, 0) << system.dir.Read("remote/binkd.log");
  EXPECT_TRUE(session.WaitForText("Msg #2 from Bob to Ann Smith", kSession))
      << session.CapturePane() << system.dir.Read("zpm/batch.log");
  EXPECT_TRUE(session.WaitFor(
      [](const std::string& screen) {
        return screen.find("From: Remote") != std::string::npos &&
               screen.find("2:280/1 ") != std::string::npos &&
               screen.find("Bonn") != std::string::npos;
      },
      kSession))
      << session.CapturePane() << system.dir.Read("zpm/zpmbinkd.log");

  kill(binkd, SIGTERM);
  zpm::test::WaitChild(binkd);
  EXPECT_TRUE(session.WaitForText("binkd for 2:280/4711 is not running", kSession))
      << session.CapturePane();
  session.SendKeys({"M-q"});
  EXPECT_TRUE(session.WaitForText("errorlevel 10")) << session.CapturePane();
  // The loop stops its zpmbinkd after zpmgr (its "ended with errorlevel 10" line comes
  // first).
  EXPECT_TRUE(session.WaitFor(
      [&](const std::string&) { return !system.dir.Exists("zpm/ZPMBINKD.RUN"); }, kSession))
      << system.dir.Read("zpm/zpmbinkd.log");
  EXPECT_NE(system.dir.Read("zpm/zpmbinkd.log")
                .find("zpmbinkd: following " + system.dir.Path("binkd.log")),
            std::string::npos)
      << system.dir.Read("zpm/zpmbinkd.log");
}

}  // namespace
}  // namespace zpm::init::test
