/*
 * Runs the external mail programs as child processes, writes the configuration they start from and
 * decodes the packets they leave. A test typically picks ports, has a configuration written,
 * starts a Child on it and then polls for a result. WaitUntil is the one polling loop: waiting for
 * a listener and waiting for a process to end both go through it. RunToEnd wraps a Child for
 * programs that finish by themselves, and WriteNetmailPacket uses it for crashwrite. Failures come
 * back as 0, false, an empty name or no value, so callers have to check.
 */
#include "tests/interop/peers.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace zpm::test {
namespace {

namespace fs = std::filesystem;

std::string Text(const FidoAddress& a) { return AddressText(a); }

// binkd wants the domain after the address.
std::string BinkdAddress(const FidoAddress& a, const std::string& domain) {
  return Text(a) + "@" + domain;
}

void WriteFile(const std::string& name, const std::string& text) {
  // The stream closes on return, so a program started afterwards reads the whole text.
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text;
}

}  // namespace

bool PeersInstalled() {
  for (const char* program : {kBinkd, kCrashmail, kCrashwrite}) {
    if (::access(program, X_OK) != 0) return false;
  }
  return true;
}

int FreeLoopbackPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname then tells which port it was. The result stays 0
  // when either call fails.
  address.sin_port = 0;
  socklen_t size = sizeof address;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
    port = ntohs(address.sin_port);
  }
  ::close(fd);
  return port;
}

bool WaitForListener(int port) {
  // Each try needs a fresh socket. The successful one is closed at once, so the listener sees a
  // short connection that carries no data.
  auto accepts = [port] {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
  };
  return WaitUntil(accepts, std::chrono::seconds(10));
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  auto end = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so it runs at least once even with a zero timeout.
  // With 120 ms it is tested at about 0, 50, 100 and 150 ms, and success at 150 still counts.
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

Child::Child(const std::vector<std::string>& command, const std::string& output_file) {
  // The parent returns here with the pid. A failed fork leaves -1, which makes Wait and Stop do
  // nothing.
  pid_ = ::fork();
  if (pid_ != 0) return;
  // Appending keeps what earlier runs wrote to the same file; standard output and error share this
  // descriptor.
  int out = ::open(output_file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  int in = ::open("/dev/null", O_RDONLY);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(out, 2);
  // execv wants a null-terminated array and does not search PATH, so the first part must be the
  // program's path. If it cannot be run, the child leaves with status 127, which Wait reports like
  // any exit status.
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  ::_exit(127);
}

Child::~Child() { Stop(); }

std::optional<int> Child::Wait(std::chrono::milliseconds timeout) {
  if (pid_ <= 0) return std::nullopt;
  int status = 0;
  bool ended = WaitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
  if (!ended) return std::nullopt;
  // waitpid has reaped the process, so its pid may be reused; forgetting it keeps a later Stop
  // from signalling a stranger. A second Wait therefore gives no value.
  pid_ = -1;
  // Death by a signal becomes 128 plus its number: SIGTERM, 15, gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void Child::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // A Wait that succeeds has already reset pid_; only the SIGKILL path must reap and reset it
  // itself.
  if (!Wait(std::chrono::seconds(3))) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
}

std::optional<int> RunToEnd(const std::vector<std::string>& command, const std::string& output_file,
                            std::chrono::milliseconds timeout) {
  Child child(command, output_file);
  // The result is taken before child's destructor runs, and that destructor ends a process that
  // timed out.
  return child.Wait(timeout);
}

std::string WriteCrashmailPrefs(const CrashmailSite& site) {
  // Only crashmail's working folders are made here; the inbound, outbound and netmail folders are
  // merely named in the text.
  fs::create_directories(site.directory + "/tmp");
  fs::create_directories(site.directory + "/packets");
  fs::create_directories(site.directory + "/bad");
  const std::string& d = site.directory;
  std::string text =
      "SYSOP \"" + site.sysop + "\"\n" + "LOGFILE \"" + d + "/crashmail.log\"\nLOGLEVEL 6\n" +
      "DUPEFILE \"" + d + "/dupes\" 200\nDUPEMODE BAD\n" + "STATSFILE \"" + d +
      "/crashmail.stats\"\n" + "DEFAULTZONE " + std::to_string(site.aka.zone) + "\n" +
      "INBOUND \"" + site.inbound + "\"\n" + "OUTBOUND \"" + site.outbound + "\"\n" + "TEMPDIR \"" +
      d + "/tmp\"\nCREATEPKTDIR \"" + d + "/tmp\"\n" + "PACKETDIR \"" + d +
      "/packets\"\nFORCEINTL\nMSG_HIGHWATER\n" + "AKA " + Text(site.aka) +
      "\nDOMAIN \"fidonet\"\n" + "NODE " + Text(site.link) + " \"\" \"\"\n" + "ROUTE \"" +
      Text(site.link) + "\" \"" + Text(site.link) + "\" " + Text(site.aka) + "\n" + "ROUTE \"" +
      Text(site.link) + ".*\" \"" + Text(site.link) + "\" " + Text(site.aka) + "\n" +
      "NETMAIL \"NETMAIL\" " + Text(site.aka) + " MSG \"" + site.netmail + "\"\n" +
      "AREA \"BAD\" " + Text(site.aka) + " MSG \"" + d + "/bad\"\n";
  std::string name = d + "/crashmail.prefs";
  WriteFile(name, text);
  return name;
}

std::string WriteBinkdConf(const BinkdSite& site) {
  fs::create_directories(site.outbound);
  fs::create_directories(site.inbound);
  const std::string& d = site.directory;
  // site.extra goes in unchanged, so it must end with its own newline. It stands before the
  // address and node lines, so a domain it defines is read before they name it.
  std::string text = "log " + d + "/binkd.log\nloglevel 6\nconlog 0\n" + "domain " + site.domain +
                     " " + site.outbound + " " + std::to_string(site.address.zone) + "\n" +
                     site.extra + "address " + BinkdAddress(site.address, site.domain) + "\n" +
                     "sysname \"Test\"\nlocation \"Loopback\"\nsysop \"Test\"\n" +
                     "nodeinfo 115200,TCP,BINKP\n" + "iport " + std::to_string(site.port) + "\n" +
                     "bindaddr 127.0.0.1\ntry 1\ncall-delay 1\nrescan-delay 1\n" + "inbound " +
                     site.inbound + "\ninbound-nonsecure " + site.inbound + "\n" + "temp-inbound " +
                     d + "/partial\n" + "pid-file " + d + "/binkd.pid\n" +
                     (site.flag.empty() ? "" : "flag " + site.flag + " " + site.flag_masks + "\n") +
                     "node " + BinkdAddress(site.link, site.link_domain) +
                     " 127.0.0.1:" + std::to_string(site.link_port) + " " + site.password + "\n";
  fs::create_directories(d + "/partial");
  std::string name = d + "/binkd.conf";
  WriteFile(name, text);
  return name;
}

std::pair<int, int> TwoLoopbackPorts() {
  int first = FreeLoopbackPort();
  int second = FreeLoopbackPort();
  // FreeLoopbackPort releases its port before returning, so two calls can yield the same number.
  for (int attempt = 0; attempt < 10 && second == first; ++attempt) second = FreeLoopbackPort();
  if (first == 0 || second == 0 || first == second) return {0, 0};
  return {first, second};
}

namespace {

constexpr size_t kPacketHeaderSize = 58;
// Seven 16-bit words, hence 14 bytes.
constexpr size_t kPackedHeaderSize = 14;  // type, nodes, nets, attribute, cost
constexpr size_t kPackedDateSize = 20;

// Packet words are little-endian: B7 13 reads as 0x13B7, 5047. The casts to uint8_t stop bytes
// above 7F from being sign-extended. The caller must make sure that at + 1 lies inside bytes.
uint16_t Word(const std::string& bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1])
                                                                     << 8);
}

// The zero-terminated text at `at`, which moves past its zero; no value without one.
std::optional<std::string> TakeText(const std::string& bytes, size_t& at) {
  size_t zero = bytes.find('\0', at);
  if (zero == std::string::npos) return std::nullopt;
  std::string text = bytes.substr(at, zero - at);
  at = zero + 1;
  return text;
}

// Expects `at` on the message's type word and leaves it after the text's zero. Nodes come before
// nets in the header, and it has no zone, so zone and point are set to 0. For a first message at
// 58 the texts start at 58 + 14 + 20 = 92.
std::optional<PacketMessage> TakeMessage(const std::string& bytes, size_t& at) {
  if (at + kPackedHeaderSize + kPackedDateSize > bytes.size()) return std::nullopt;
  PacketMessage message;
  message.from = {0, Word(bytes, at + 6), Word(bytes, at + 2), 0};
  message.to = {0, Word(bytes, at + 8), Word(bytes, at + 4), 0};
  at += kPackedHeaderSize + kPackedDateSize;
  // The texts have no length fields and must be taken in this order: to, from, subject, text.
  std::optional<std::string> parts[4];
  for (std::optional<std::string>& part : parts) {
    part = TakeText(bytes, at);
    if (!part) return std::nullopt;
  }
  message.to_name = *parts[0];
  message.from_name = *parts[1];
  message.subject = *parts[2];
  message.text = *parts[3];
  return message;
}

}  // namespace

std::optional<std::vector<PacketMessage>> ReadPacketMessages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened reads as empty and fails here too. The smallest packet is 60
  // bytes, the header and the closing word, and gives an empty list rather than no value.
  if (bytes.size() < kPacketHeaderSize + 2 || Word(bytes, 18) != 2) return std::nullopt;
  std::vector<PacketMessage> messages;
  size_t at = kPacketHeaderSize;
  while (at + 2 <= bytes.size()) {
    // `at` is not advanced past the type, because TakeMessage counts it in the 14 header bytes.
    uint16_t type = Word(bytes, at);
    if (type == 0) return messages;
    if (type != 2) return std::nullopt;
    std::optional<PacketMessage> message = TakeMessage(bytes, at);
    if (!message) return std::nullopt;
    messages.push_back(std::move(*message));
  }
  return std::nullopt;
}

std::string WriteNetmailPacket(const std::string& directory, const FidoAddress& from,
                               const std::string& from_name, const FidoAddress& to,
                               const std::string& to_name, const std::string& subject) {
  fs::create_directories(directory);
  // The text and crashwrite's output go beside the directory, so they do not mix with the packets
  // in it.
  std::string text_file = directory + "/../netmail-text.txt";
  WriteFile(text_file, "A netmail across the loopback.\n");
  std::optional<int> status =
      RunToEnd({kCrashwrite, "DIR", directory, "FROMNAME", from_name, "FROMADDR", Text(from),
                "TONAME", to_name, "TOADDR", Text(to), "SUBJECT", subject, "TEXT", text_file},
               directory + "/../crashwrite.out", std::chrono::seconds(10));
  // A time-out has no value, which also compares unequal to 0.
  if (status != 0) return {};
  // The first .pkt found is returned and the iteration order is unspecified, so the directory
  // should hold no other packet beforehand.
  for (const auto& entry : fs::directory_iterator(directory)) {
    if (entry.path().extension() == ".pkt") return entry.path().string();
  }
  return {};
}

}  // namespace zpm::test
