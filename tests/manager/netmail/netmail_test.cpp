// The netmail folder: which stored messages count as mail for this system, hostile
// message files, what the scan keeps between scans, the forced polls and file requests byte for
// byte, the message numbering, and the Alt-F and Alt-G dialogs driven by the keyboard.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <tuple>

#include <algorithm>
#include <set>

#include "foundation/run/semaphores.h"
#include "foundation/ui/windows.h"
#include "manager/netmail/message_writer.h"
#include "manager/netmail/netmail_dialogs.h"
#include "manager/netmail/netmail_folder.h"
#include "manager/netmail/stored_message.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"
#include "tests/manager/manager_fixture.h"
#include "tests/support/lock_holder.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm {
namespace {

// 22 Dec 2026 12:00:00, the fake clock's start, packed.
constexpr const char* kSerialAtStart = "5d966000";

// The defaults describe unreceived mail to the main address that NetmailTest sets up, 280/4711.
// The setters return the object itself, so a test chains only the fields in which its message
// differs.
struct Message {
  std::string to = "Fred Sysop";
  std::string from = "Joe Remote";
  uint16_t net = 280;
  uint16_t node = 4711;
  uint16_t attribute = 0;
  std::string text;

  Message& To(std::string name) {
    to = std::move(name);
    return *this;
  }
  Message& From(std::string name) {
    from = std::move(name);
    return *this;
  }
  Message& At(uint16_t dest_net, uint16_t dest_node) {
    net = dest_net;
    node = dest_node;
    return *this;
  }
  Message& Attribute(uint16_t bits) {
    attribute = bits;
    return *this;
  }
  Message& Text(std::string body) {
    text = std::move(body);
    return *this;
  }
};

// Only names, net, node and attribute are filled in. No zone or point is set in the header, so a
// point shows up only through a TOPT line in the text.
std::vector<uint8_t> MessageFileBytes(const Message& m) {
  MessageHeader header;
  header.Set(msg_field::kToUserName, m.to);
  header.Set(msg_field::kFromUserName, m.from);
  header.Set(msg_field::kDestNet, m.net);
  header.Set(msg_field::kDestNode, m.node);
  header.Set(msg_field::kAttribute, m.attribute);
  return MessageBytes(header, m.text);
}

class NetmailTest : public ::testing::Test, public test::ManagerFixture {
 protected:
  // The two addresses differ in zone, net and node, which allows a mixed case such as 280/9. Fred
  // Sysop is the one system user, which the quiet scans depend on. The log is opened because the
  // tests judge a scan by its log lines.
  NetmailTest() {
    state.akas[0] = FidoAddress{2, 280, 4711, 0};
    state.akas[1] = FidoAddress{21, 5, 9, 0};
    FieldRecord user = state.config.record.User(0);
    user.Set(user_field::kName, "Fred Sysop");
    state.config.record.SetUser(0, user);
    log.OpenLog("ZPMGR", false);
  }

  // Writing the same number again replaces the message, which is how tests change a message
  // between scans.
  void Put(int number, const Message& m) {
    dir().WriteBytes("netmail/" + std::to_string(number) + ".MSG", MessageFileBytes(m));
  }
  bool Scan(bool announce, std::string_view to = "*", std::string_view from = "*") {
    return ScanNetmailFolder(context, announce, to, from);
  }
  // The log lines written since the last Forget, without the log character and time.
  std::vector<std::string> Logged() const {
    std::vector<std::string> lines = installation.LogLines();
    std::vector<std::string> texts;
    for (size_t k = forgotten_; k < lines.size(); ++k) {
      // Cuts the 12 characters of log character and time; a line no longer than that is kept
      // whole.
      texts.push_back(lines[k].size() > 12 ? lines[k].substr(12) : lines[k]);
    }
    return texts;
  }
  bool Logs(const std::string& text) const {
    std::vector<std::string> lines = Logged();
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // The message numbers the scan reported, in order.
  std::vector<std::string> Reported() const {
    std::vector<std::string> numbers;
    for (const std::string& line : Logged()) {
      // rfind with position 0 tests for a prefix. The number runs from index 5 to the next blank,
      // so "Msg #10 from Joe" gives "10".
      if (line.rfind("Msg #", 0) == 0) numbers.push_back(line.substr(5, line.find(' ', 5) - 5));
    }
    return numbers;
  }
  // Moves the starting index for Logged instead of clearing the log, so Logs and Reported also see
  // only later lines.
  void Forget() { forgotten_ = installation.LogLines().size(); }

  size_t forgotten_ = 0;
};

TEST_F(NetmailTest, MailForThisSystemCountsInTheMainScan) {
  Put(1, {});                                             // main address
  Put(2, Message().At(5, 9));                             // second address
  Put(3, Message().At(280, 9));                           // net of one address, node of another
  Put(4, Message().At(280, 1));                           // another node
  Put(5, Message().Attribute(msg_attribute::kReceived));  // already received
  Put(6, Message().Attribute(msg_attribute::kSent | msg_attribute::kPrivate));
  Put(7, Message().Text("Hello\r\x01TOPT 2\rBye\r"));  // for our point 2
  Put(8, Message().Text("\x01topt 0\r"));              // point 0 is the node itself
  Put(9, Message().To("Someone Else"));                // addressed here, to anybody
  Put(10, Message().At(0, 0));                         // unused address slots do not count
  // Texts end with a zero byte as FTS-0001 and the tossers write them, or without.
  Put(11, Message().Text(std::string("\x01TOPT 2\r\0", 9)));  // a point's, zero-terminated
  Put(12, Message().Text(std::string("\x01TOPT 2\0", 8)));    // the last line ended by the zero
  Put(13, Message().Text(std::string("\x01INTL 2:280/4711 2:280/1\r\0", 26)));
  EXPECT_TRUE(Scan(true));
  EXPECT_TRUE(Logs("Processing NetMail folder"));
  EXPECT_EQ(Reported(),
            (std::vector<std::string>{"1", "13", "2", "3", "6", "8", "9"}));  // name order
  EXPECT_TRUE(Logs("Msg #1 from Joe Remote to Fred Sysop"));

  Forget();
  Put(1, Message().At(280, 1));
  for (int k : {2, 3, 6, 8, 9, 13}) dir().WriteBytes("netmail/" + std::to_string(k) + ".MSG", {});
  state.loop.netmail_stamp.reset();
  EXPECT_FALSE(Scan(true));
  EXPECT_TRUE(Reported().empty());
}

TEST_F(NetmailTest, MainScanRunsOnlyWhenTheRescanSemaphoreIsNewer) {
  Put(1, {});
  EXPECT_TRUE(ProcessNetmailFolder(context));  // nothing remembered yet
  // Set by hand so that the next call can only return true by handing back the indicator, as no
  // scan takes place.
  state.loop.mail_waiting = true;
  Forget();
  EXPECT_TRUE(ProcessNetmailFolder(context));  // not due: the indicator stays
  EXPECT_FALSE(Logs("Processing NetMail folder"));
  // The scan itself reports false when it is not due; keeping the old indicator is the work of
  // ProcessNetmailFolder.
  EXPECT_FALSE(Scan(true));

  dir().Write("sem/ZPRESCAN.NOW", "");
  // An explicit time makes the semaphore newer than the remembered stamp without waiting for the
  // real clock.
  dir().SetTime("sem/ZPRESCAN.NOW", 1'800'000'000);
  dir().Write("netmail/1.MSG", "");  // read by the mailer meanwhile
  EXPECT_FALSE(ProcessNetmailFolder(context));
  EXPECT_TRUE(Logs("Processing NetMail folder"));
  // The semaphore's own file time is remembered, not the time of the scan, so an unchanged
  // semaphore does not count as newer next time.
  EXPECT_EQ(state.loop.netmail_stamp, FileStampNs(installation.SemaphoreDir() + "ZPRESCAN.NOW"));

  Put(2, {});
  Forget();
  // ZPNOSCAN.NOW takes precedence: although the rescan semaphore has just become newer, both kinds
  // of scan return false and log nothing.
  dir().Write("sem/ZPNOSCAN.NOW", "");
  dir().SetTime("sem/ZPRESCAN.NOW", 1'800'000'100);
  EXPECT_FALSE(Scan(true));
  EXPECT_FALSE(Scan(false));
  EXPECT_TRUE(Logged().empty());
}

TEST_F(NetmailTest, QuietScansAskForSystemUsersAndTheRuleNames) {
  Put(1, Message().To("Fred Sysop").From("Joe Remote").Text("\x01TOPT 2\r"));  // a point's
  EXPECT_FALSE(Scan(false));                                                   // not addressed here
  // Once a rule names the sender or the recipient, the address no longer matters. Names compare
  // without regard to case, and both patterns must match.
  EXPECT_TRUE(Scan(false, "fred sysop", "*"));  // a rule naming the recipient
  EXPECT_TRUE(Scan(false, "*", "JOE REMOTE"));
  EXPECT_FALSE(Scan(false, "*", "Somebody"));  // a sender named must match
  EXPECT_FALSE(Scan(false, "Fred Sysop", "Somebody"));
  EXPECT_EQ(Reported().size(), 2u);  // quiet scans report their finds

  Put(1, Message().To("Fred Sysop   "));  // trailing blanks do not hide the recipient
  EXPECT_TRUE(Scan(false));
  Put(1, Message().To("Anybody"));
  EXPECT_TRUE(Scan(false));  // with a pattern of "*" every recipient is a user's

  // An empty record replaces the only user. Quiet scans then find nothing, even when the pattern
  // names the recipient exactly.
  state.config.record.SetUser(0, FieldRecord(kUserEntrySize));  // no system users
  EXPECT_FALSE(Scan(false));
  EXPECT_FALSE(Scan(false, "Anybody", "*"));
  state.loop.netmail_stamp.reset();
  EXPECT_TRUE(Scan(true));  // the main scan needs no users
}

TEST_F(NetmailTest, HostileMessageFilesAreSkippedOrReadSafely) {
  std::vector<uint8_t> full = MessageFileBytes({});
  dir().WriteBytes("netmail/1.MSG", std::vector<uint8_t>(full.begin(), full.begin() + 100));
  dir().WriteBytes("netmail/2.MSG", std::vector<uint8_t>(full.begin(), full.begin() + 189));
  Message unterminated = Message().To(std::string(40, 'T')).From(std::string(40, 'F'));
  std::vector<uint8_t> names = MessageFileBytes(unterminated);
  std::fill(names.begin(), names.begin() + 72, 'N');  // no zero byte in either name
  dir().WriteBytes("netmail/3.MSG", names);
  Message huge =
      Message().Text(std::string(1100, 'x') + "\r\x01TOPT 7\r" + std::string(2'000'000, 'y'));
  Put(4, huge);  // the point line lies beyond the kludge area: still the node's
  Message control = Message().From("Evil\r\n? 00:00 Forged line").Text("\x1A\xFF");
  Put(5, control);
  dir().MakeDir("netmail/6.MSG");  // a directory is not a message
  EXPECT_TRUE(Scan(true));
  EXPECT_EQ(Reported(), (std::vector<std::string>{"3", "4", "5"}));
  EXPECT_TRUE(Logs("Msg #3 from " + std::string(36, 'N') + " to " + std::string(36, 'N')));
  EXPECT_TRUE(Logs("Msg #5 from Evil\\x0D\\x0A? 00:00 Forged line to Fred Sysop"));
}

// The scan keeps what it read of each message; a message that changed in any way is
// read again, and one changed within the last coarse clock tick is never kept.
class HeaderCacheTest : public NetmailTest {
 protected:
  // File times come from the real system clock while the manager asks the fake one. Setting the
  // fake clock from real seconds makes the ages of files meaningful to the scan.
  void SetClockTo(std::time_t seconds) {
    LocalTime t = FromUnixTime(seconds);
    clock().Set(t.year, t.month, t.day, t.hour, t.minute, t.second);
  }
  // Every file written so far has been left alone for a while.
  void SettleFiles() { SetClockTo(std::time(nullptr) + 10); }
  // Writes other bytes into the same file, then puts its modification time back, as a
  // tool that marks a message in place may do.
  void RewriteInPlace(int number, const Message& m) {
    std::string path = dir().Path("netmail/" + std::to_string(number) + ".MSG");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    std::vector<uint8_t> bytes = MessageFileBytes(m);
    // The new message must have the old length, or the size alone would reveal the change and the
    // test would prove nothing.
    ASSERT_EQ(static_cast<off_t>(bytes.size()), before.st_size);
    int fd = open(path.c_str(), O_WRONLY);
    // Opening without truncation and writing at offset 0 keeps the inode and the size.
    ASSERT_EQ(pwrite(fd, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    close(fd);
    timespec times[2] = {before.st_atim, before.st_mtim};
    // Puts access and modification time back to the nanosecond. The inode's change time cannot be
    // set this way, so it still moves and is what gives the rewrite away.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  std::string DosPath(int number) {
    return UpperAscii(dir().Path("netmail/" + std::to_string(number) + ".MSG"));
  }
  // The cache is keyed by file name without a directory, in the upper case that Put uses.
  bool Cached(int number) {
    return state.netmail_headers.messages.count(std::to_string(number) + ".MSG") > 0;
  }
};

TEST_F(HeaderCacheTest, AnUnchangedMessageIsNotOpenedAgainAndARewrittenOneIsRead) {
  Put(1, {});
  Put(2, Message().At(280, 1));  // for another node, the same size
  // Files changed too recently are not cached, so without this step the locked message below would
  // have to be opened and would be missed.
  SettleFiles();
  EXPECT_TRUE(Scan(false));
  EXPECT_EQ(Reported(), (std::vector<std::string>{"1"}));
  {
    // While this exclusive holder lives the scan cannot open the file, so reporting message 1
    // shows that its header came from the cache.
    test::LockHolder writer(DosPath(1), Access::kReadWrite, Share::kExclusive);
    ASSERT_TRUE(writer.opened());
    Forget();
    EXPECT_TRUE(Scan(false));  // it could not be opened now: what was read still holds
    EXPECT_EQ(Reported(), (std::vector<std::string>{"1"}));
  }
  RewriteInPlace(1, Message().At(280, 1));  // same name, size, inode and time
  // The two messages swap roles: 1 now belongs to another node and 2 to this one. A stale entry
  // for either would give a wrong list.
  RewriteInPlace(2, Message());
  Forget();
  EXPECT_TRUE(Scan(false));
  EXPECT_EQ(Reported(), (std::vector<std::string>{"2"}));
}

TEST_F(HeaderCacheTest, DeletedAddedAndYoungMessages) {
  Put(1, {});
  Put(2, {});
  SettleFiles();
  EXPECT_TRUE(Scan(false));
  // Deleting the file must also remove its cache entry, or the cache would keep growing and a
  // reused number could meet old data.
  std::remove(dir().Path("netmail/2.MSG").c_str());
  Put(3, {});
  Forget();
  EXPECT_TRUE(Scan(false));
  EXPECT_EQ(Reported(), (std::vector<std::string>{"1", "3"}));
  EXPECT_FALSE(Cached(2));
  // The fake clock still runs ten seconds ahead, so the new message 3 already counts as settled
  // and is kept.
  EXPECT_TRUE(Cached(3));

  // Back at the present time, message 4 is as young as the clock tick. A second change in that
  // tick could leave the same stamps, so it may not be kept.
  SetClockTo(std::time(nullptr));  // message 4 changes within this tick
  Put(4, {});
  EXPECT_TRUE(Scan(false));
  EXPECT_FALSE(Cached(4));
  test::LockHolder writer(DosPath(4), Access::kReadWrite, Share::kExclusive);
  ASSERT_TRUE(writer.opened());
  Forget();
  // The result is still true because of 1 and 3; the list below shows that 4 was left out.
  EXPECT_TRUE(Scan(false));  // opened again, and skipped while it is held
  EXPECT_EQ(Reported(), (std::vector<std::string>{"1", "3"}));
}

// The header fields and the text of a written message.
struct Written {
  MessageHeader header;
  std::string text;
};

// Written messages carry a lower-case .msg, unlike those from Put. The text is whatever follows
// the header and stays empty when the file ends there.
Written ReadWritten(const test::TempDir& dir, int number) {
  std::vector<uint8_t> bytes = dir.ReadBytes("netmail/" + std::to_string(number) + ".msg");
  Written w{MessageHeader(ByteRecord(kMessageHeaderSize, bytes)), {}};
  if (bytes.size() > kMessageHeaderSize) {
    w.text.assign(bytes.begin() + kMessageHeaderSize, bytes.end());
  }
  return w;
}

// Checks what polls and file requests have in common. The zone and point words must stay zero,
// since the writer states those parts in the INTL, FMPT and TOPT lines of the text.
void ExpectOnlyAddressFields(const MessageHeader& h, uint16_t attribute) {
  EXPECT_EQ(h.Get(msg_field::kFromUserName), "Brisklane Manager");
  EXPECT_EQ(h.Get(msg_field::kDateTime), "22 Dec 26  12:00:00");
  // The date takes 19 characters, so the byte at offset 19 is the terminating zero of the field.
  EXPECT_EQ(h.U8(msg_field::kDateTime.offset + 19), 0);
  EXPECT_EQ(h.Get(msg_field::kOrigNet), 200);
  EXPECT_EQ(h.Get(msg_field::kOrigNode), 100);
  EXPECT_EQ(h.Get(msg_field::kAttribute), attribute);
  for (WordField f :
       {msg_field::kTimesRead, msg_field::kCost, msg_field::kDestZone, msg_field::kOrigZone,
        msg_field::kDestPoint, msg_field::kOrigPoint, msg_field::kReplyTo, msg_field::kNextReply}) {
    EXPECT_EQ(h.Get(f), 0) << f.offset;
  }
}

class WriterTest : public NetmailTest {
 protected:
  // Point 5 on the main address makes the writer produce an FMPT line and show the point in INTL
  // and MSGID.
  WriterTest() { state.akas[0] = FidoAddress{2, 200, 100, 5}; }
  std::vector<std::string> NetmailFiles() { return dir().List("netmail"); }
  bool RescanRequested() { return dir().Exists("sem/ZPRESCAN.NOW"); }
};

TEST_F(WriterTest, PollFromARuleNeedsNoDialogAndWritesItsKludges) {
  state.config.record.Set(cfg::kProtectForcedPoll, true);  // no password for a rule's poll
  state.config.record.Set(cfg::kPassword, 12345);
  WritePollMessage(context, "2:280/1.3");
  ASSERT_EQ(NetmailFiles(), std::vector<std::string>{"2.msg"});  // 1.msg is the tossers'
  Written w = ReadWritten(dir(), 2);
  ExpectOnlyAddressFields(w.header, 0x0183);
  EXPECT_EQ(w.header.Get(msg_field::kToUserName), "SysOp");
  EXPECT_EQ(w.header.Get(msg_field::kSubject), "An empty poll message");
  EXPECT_EQ(w.header.Get(msg_field::kDestNet), 280);
  EXPECT_EQ(w.header.Get(msg_field::kDestNode), 1);
  // INTL names the nodes only; the points are in FMPT and TOPT. A zero byte ends the text.
  EXPECT_EQ(w.text, std::string("\x01INTL 2:280/1 2:200/100\r") + "\x01MSGID: 2:200/100.5 " +
                        kSerialAtStart +
                        "\r\x01"
                        "FMPT 5\r\x01TOPT 3\r\x01PID: ZPMGR 1.SW\r"
                        "\x01"
                        "FLAGS LOC DIR IMM K/S CRA\r" +
                        std::string(1, '\0'));
  EXPECT_TRUE(RescanRequested());
  EXPECT_EQ(keyboard().waits(), 0);

  state.akas[0].point = 0;
  state.config.record.Set(cfg::kMailerVersion, 2);
  WritePollMessage(context, "280/1");  // zone from the main address
  Written second = ReadWritten(dir(), 3);
  EXPECT_EQ(second.text,
            "\x01INTL 2:280/1 2:200/100\r\x01MSGID: 2:200/100 5d966001\r"
            "\x01PID: ZPMGR 1.SW\r\x01"
            "FLAGS LOC DIR IMM K/S CRA FPU\r" +
                std::string(1, '\0'));

  WritePollMessage(context, "abc");  // no zone: nothing
  EXPECT_EQ(NetmailFiles().size(), 2u);
}

// A missing zone or net comes from the main address, but a missing point is 0 and never the main
// address's 5. "7" gives 2:200/7, and 70000 does not fit into 16 bits, so that node becomes 0.
TEST(ParseNodeAddress, PartsDefaultToTheMainAddress) {
  const FidoAddress main{2, 200, 100, 5};
  struct Case {
    const char* text;
    FidoAddress expected;
  } cases[] = {{"2:280/1.3", {2, 280, 1, 3}}, {"280/1", {2, 280, 1, 0}},     {"7", {2, 200, 7, 0}},
               {"1.4", {2, 200, 1, 4}},       {"3:5", {3, 200, 5, 0}},       {"abc", {0, 0, 0, 0}},
               {"2:x/1", {2, 0, 0, 0}},       {"280/70000", {2, 280, 0, 0}}, {"", {0, 0, 0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(ParseNodeAddress(c.text, main), c.expected) << c.text;
}

// The next number is the highest valid one plus one, and at least 2, since 1.msg is reserved.
// Reusing a number would overwrite someone's message.
TEST_F(WriterTest, NumbersFollowTheHighestMessage) {
  const std::string netmail = installation.dir().Path("netmail/");
  EXPECT_EQ(NextMessageNumber(netmail), 2);
  dir().Write("netmail/1.msg", "high-water mark");
  EXPECT_EQ(NextMessageNumber(netmail), 2);
  // Only 7.MSG raises the number. Names that are not numeric, are negative, overflow or have
  // another extension are passed over, so the next is 8.
  for (const char* name :
       {"1.MSG", "7.MSG", "README.MSG", "99999999999999999999999.MSG", "-5.MSG", "12.TXT"}) {
    dir().Write(std::string("netmail/") + name, "x");
  }
  EXPECT_EQ(NextMessageNumber(netmail), 8);
  WritePollMessage(context, "2:280/1");
  EXPECT_TRUE(dir().Exists("netmail/8.msg"));
  EXPECT_EQ(dir().Read("netmail/7.MSG"), "x");
  // Leading zeros do not matter: 00012 counts as 12, so 13 follows.
  dir().Write("netmail/00012.MSG", "x");
  EXPECT_EQ(NextMessageNumber(netmail), 13);
}

// The rescan semaphore may be set only after a message was written. The failure is logged with the
// upper-case DOS path and the name 2.msg, the number a folder without messages would give.
TEST_F(WriterTest, AFolderThatCannotBeWrittenEndsWithoutARescan) {
  state.config.record.Set(cfg::kNetmail, UpperAscii(installation.dir().Path("missing/")));
  WritePollMessage(context, "2:280/1");
  EXPECT_FALSE(RescanRequested());
  EXPECT_TRUE(
      Logs("Unable to create '" + installation.dir().Path("MISSING/") + "2.msg': Path not found"));
}

class DialogTest : public WriterTest {
 protected:
  DialogTest() {
    NodelistEntry entry;
    entry.address = FidoAddress{2, 280, 1, 0};
    entry.system_name = "Brisk BBS";
    entry.location = "Moscow";
    entry.sysop = "Ivan Petrov";
    entry.phone = "7-095-555-1234";
    entry.speed = 33600;
    entry.flags = "CM,XA";
    NodelistEntry other = entry;
    other.address = FidoAddress{1, 1, 1, 0};
    std::vector<NodelistEntry> entries = {other, entry};
    std::string error;
    EXPECT_TRUE(WriteNodelistIndex(dir().Path("nodelist"), entries, {}, &error)) << error;
    screen_fixture.FillPattern();
    log_window.Clear();  // drawn, as the status screen draws it
    before_ = screen_fixture.buffer.cells();
    screen_fixture.screen.hooks().idle = [this] {
      seen_.insert(ReadRowText(context.screen, 7, 12, 74));
      seen_.insert(ReadRowText(context.screen, 13, 13, 74));
      seen_.insert(ReadRowText(context.screen, 7, 14, 74));
    };
  }
  bool Saw(const std::string& start) const {
    for (const std::string& row : seen_) {
      if (row.rfind(start, 0) == 0) return true;
    }
    return false;
  }
  // Every cell as before the dialog, but the log window's, which show its lines.
  void ExpectScreenRestored() {
    const VideoBuffer& buffer = screen_fixture.buffer;
    int log_rows = static_cast<int>(log_window.Lines().size());
    for (int row = 1; row <= buffer.rows(); ++row) {
      for (int column = 1; column <= buffer.columns(); ++column) {
        bool in_log =
            row >= kLogWindowTop && row < kLogWindowTop + log_rows && column >= 3 && column <= 78;
        Cell was = before_[static_cast<size_t>(row - 1) * buffer.columns() + column - 1];
        if (!in_log) {
          ASSERT_EQ(buffer.At(column, row), was) << column << "," << row;
        }
      }
    }
    EXPECT_EQ(Shown(), log_window.Lines());
    EXPECT_EQ(context.screen.windows().size(), 0);
    EXPECT_EQ(keyboard().pending_keys(), 0);
  }

  std::vector<Cell> before_;
  std::set<std::string> seen_;
};

TEST_F(DialogTest, FileRequestWritesOneMessagePerLine) {
  keyboard().Type("1:1/2{Enter}280/1{Enter}FILES{Enter}nodelist.z*{Enter}MAGIC !pw{Enter}");
  WriteFileRequest(context);
  EXPECT_TRUE(Saw("1:1/2 is not a valid address.      "));
  EXPECT_TRUE(Saw("From: Brisk BBS" + std::string(22, ' ') + "2:280/1     "));
  EXPECT_TRUE(Saw("Moscow" + std::string(35, ' ') + "CM,XA    "));
  ASSERT_EQ(NetmailFiles(), (std::vector<std::string>{"2.msg", "3.msg", "4.msg"}));
  const char* subjects[] = {"FILES", "nodelist.z*", "MAGIC !pw"};
  for (int k = 1; k <= 3; ++k) {
    Written w = ReadWritten(dir(), k + 1);
    ExpectOnlyAddressFields(w.header, 0x0983);
    EXPECT_EQ(w.header.Get(msg_field::kToUserName), "Ivan Petrov");
    EXPECT_EQ(w.header.Get(msg_field::kSubject), subjects[k - 1]);
    EXPECT_EQ(w.text, "\x01INTL 2:280/1 2:200/100\r\x01MSGID: 2:200/100.5 5d96600" +
                          std::to_string(k - 1) +
                          "\r\x01"
                          "FMPT 5\r\x01PID: ZPMGR 1.SW\r"
                          "\x01"
                          "FLAGS LOC DIR IMM K/S CRA\r" +
                          std::string(1, '\0'));
  }
  EXPECT_TRUE(RescanRequested());
  ExpectScreenRestored();
}

TEST_F(DialogTest, CancelledRequestsWriteNothing) {
  const char* scripts[] = {
      "{Esc}",                            // the address dialog
      "2:280/1{Enter}{Enter}",            // an empty first line
      "2:280/1{Enter}FILES{Enter}{Esc}",  // Esc on a later line cancels the request
  };
  // The scripts share one fixture, so each must leave the screen, the keys and the folder as it
  // found them for the next to start clean.
  for (const char* keys : scripts) {
    keyboard().Type(keys);
    WriteFileRequest(context);
    EXPECT_TRUE(NetmailFiles().empty()) << keys;
    EXPECT_FALSE(RescanRequested()) << keys;
    ExpectScreenRestored();
  }
  // A field left alone for 30 seconds ends the dialog as Esc does.
  WriteFileRequest(context);
  EXPECT_TRUE(NetmailFiles().empty());
  ExpectScreenRestored();
}

TEST_F(DialogTest, ProtectedRequestAsksForThePassword) {
  state.config.record.Set(cfg::kProtectRequestFiles, true);
  state.config.record.Set(cfg::kPassword, static_cast<int32_t>(0x1234));  // never typed
  // After the wrong password Esc leaves the password prompt. The address dialog never appears, so
  // nothing can be written.
  keyboard().Type("wrong{Enter}{Esc}");
  WriteFileRequest(context);
  EXPECT_FALSE(Saw("From:"));
  EXPECT_TRUE(NetmailFiles().empty());
  EXPECT_EQ(keyboard().pending_keys(), 0);
}

TEST_F(DialogTest, ForcedPollDialogPollsTheNodeFound) {
  keyboard().Type("2:280/2{Enter}2:280/1{Enter}");
  WritePollMessage(context, "");
  EXPECT_TRUE(Saw("2:280/2 is not a valid address."));
  // The refusal stays visible for at least half a second of fake time before the dialog accepts
  // the next address.
  EXPECT_GE(clock().slept_ms(), 500);
  ASSERT_EQ(NetmailFiles(), std::vector<std::string>{"2.msg"});
  Written w = ReadWritten(dir(), 2);
  ExpectOnlyAddressFields(w.header, 0x0183);
  EXPECT_EQ(w.header.Get(msg_field::kToUserName), "Ivan Petrov");
  EXPECT_EQ(w.header.Get(msg_field::kSubject), "An empty poll message");
  EXPECT_TRUE(RescanRequested());
  ExpectScreenRestored();

  keyboard().Type("{Esc}");
  WritePollMessage(context, "");
  EXPECT_EQ(NetmailFiles().size(), 1u);
  ExpectScreenRestored();
}

// Calls the features through the hooks alone, so a hook left unset or tied to the wrong function
// fails here.
TEST_F(DialogTest, ConnectNetmailWiresTheHooks) {
  ConnectNetmail(context);
  // The monitor's hook passes an address and opens no dialog, and 2:280/9 is polled although the
  // index does not contain it.
  state.monitor.hooks.forced_poll(FidoAddress{2, 280, 9, 0});
  ASSERT_EQ(NetmailFiles(), std::vector<std::string>{"2.msg"});
  EXPECT_EQ(ReadWritten(dir(), 2).header.Get(msg_field::kDestNode), 9);
  state.akas[0] = FidoAddress{2, 280, 9, 0};  // the poll now reads as mail for us
  EXPECT_TRUE(hooks.process_netmail());
  before_ = screen_fixture.buffer.cells();  // the log window shows the scan
  keyboard().Type("{Esc}");
  hooks.forced_poll();
  keyboard().Type("{Esc}");
  hooks.request_files();
  ExpectScreenRestored();
}

// Alt-F and Alt-G take a sysop's name as well: a case-blind prefix of a name in
// USERLIST.BLX, with a list to pick from when several match.
class NameSearchTest : public DialogTest {
 protected:
  NameSearchTest() {
    std::vector<NodelistEntry> entries;
    for (auto [node, sysop, system] :
         {std::tuple{1, "Ivan Petrov", "Brisk BBS"}, std::tuple{2, "Ivana Smirnova", "Volga Point"},
          std::tuple{3, "Boris Nord", "Northern Lights"}, std::tuple{30, "Anna Berg", "Third"},
          std::tuple{10, "Anna Berg", "First"}, std::tuple{20, "Anna Berg", "Second"}}) {
      NodelistEntry entry;
      entry.address = FidoAddress{2, 280, static_cast<uint16_t>(node), 0};
      entry.sysop = sysop;
      entry.system_name = system;
      entry.location = "Moscow";
      entries.push_back(entry);
    }
    std::string error;
    EXPECT_TRUE(WriteNodelistIndex(dir().Path("nodelist"), entries, {}, &error)) << error;
    Forget();
  }
};

TEST_F(NameSearchTest, APrefixOfOneSysopPollsTheirNode) {
  keyboard().Type("bor{Enter}");
  WritePollMessage(context, "");
  EXPECT_EQ(NetmailFiles().size(), 1u);
  EXPECT_TRUE(Logs("Forced poll of 2:280/3 (Northern Lights)")) << Logged().size();
  ExpectScreenRestored();
}

TEST_F(NameSearchTest, SeveralMatchesArePickedFromAList) {
  // The prefix matches Ivan Petrov and Ivana Smirnova. Down moves from the first to the second, so
  // 2:280/2 is polled.
  keyboard().Type("IVAN{Enter}{Down}{Enter}");
  WritePollMessage(context, "");
  EXPECT_TRUE(Logs("Forced poll of 2:280/2 (Volga Point)"));
  ExpectScreenRestored();

  // The first Esc closes the list and the second the address dialog. The count stays at the one
  // message of the earlier poll.
  keyboard().Type("ivan{Enter}{Esc}{Esc}");  // leaving the list keeps the address dialog
  WritePollMessage(context, "");
  EXPECT_EQ(NetmailFiles().size(), 1u);
  ExpectScreenRestored();
}

// One sysop at three nodes: the list offers each node.
TEST_F(NameSearchTest, EveryNodeOfOneSysopIsOffered) {
  keyboard().Type("anna{Enter}{Down}{Enter}");
  WritePollMessage(context, "");
  EXPECT_TRUE(Logs("Forced poll of 2:280/20 (Second)"));
  ExpectScreenRestored();
}

TEST_F(NameSearchTest, UnknownNamesAndAMissingIndexAreSaidSo) {
  keyboard().Type("xyz{Enter}{Esc}");
  WritePollMessage(context, "");
  EXPECT_TRUE(Saw("No sysop named xyz... in the nodelist."));
  std::remove(dir().Path("nodelist/NODELIST.BLX").c_str());
  keyboard().Type("2:280/1{Enter}{Esc}");
  WriteFileRequest(context);
  EXPECT_TRUE(Saw("Nodelist index not found in " + dir().Path("nodelist/")));
  EXPECT_TRUE(Saw("Run Upd nodelist to compile it: zpmnlc"));
  // Without an Upd nodelist utility the compiler itself is named.
  state.config.record.Set(cfg::kUpdNodelist, ExternalProgram());
  keyboard().Type("2:280/1{Enter}{Esc}");
  WritePollMessage(context, "");
  EXPECT_TRUE(Saw("Run zpmnlc to compile the nodelist."));
  EXPECT_TRUE(NetmailFiles().empty());
  ExpectScreenRestored();
}

TEST_F(NameSearchTest, AFileRequestIsLoggedWithItsNode) {
  // An empty line after at least one name ends the list and sends the request, whereas an empty
  // first line cancels it. The name typed in lower case leads to 2:280/3, and the log counts one
  // file.
  keyboard().Type("boris{Enter}FILES{Enter}{Enter}");
  WriteFileRequest(context);
  EXPECT_TRUE(Logs("File request to 2:280/3 (Northern Lights): 1 file(s)"));
  ExpectScreenRestored();
}

}  // namespace
}  // namespace zpm
