// What the lines binkd 1.1a writes say about its sessions: each taken from a real
// binkd's log on the loopback.
#include "utilities/zpmbinkd/binkd_log_line.h"

#include <gtest/gtest.h>

namespace zpm {
namespace {

using K = BinkdEventKind;

// The leading mark counts as much as the text: a done text after '!' is expected to be
// kProcessEnded here, while the same form after '+' is kSessionDone in the next test.
TEST(BinkdLogLine, TheLinesOfASessionAndOfBinkdsProcesses) {
  const struct {
    const char* line;
    K kind;
    // The process the event is about, which need not be the writer in brackets: [8135] writes
    // rc(8217)=0, yet the event must name 8217, the process that ended.
    uint32_t process;
  } kCases[] = {
      {"  03 Jan 12:51:37 [8135] BEGIN, binkd/1.1a-115/Linux -s a/binkd.conf", K::kBinkdStarted,
       8135},
      {"  03 Jan 12:51:38 [8135] started server #1, id=8217", K::kOther, 8135},
      {"+ 03 Jan 12:51:38 [8217] incoming session with 127.0.0.1", K::kSessionStarted, 8217},
      {"+ 03 Jan 12:56:43 [31973] outgoing session with 127.0.0.1:24711", K::kSessionStarted,
       31973},
      {"- 03 Jan 12:51:38 [8217] SYS Link BBS", K::kRemoteSystem, 8217},
      {"- 03 Jan 12:51:38 [8217] LOC Loopback", K::kRemoteLocation, 8217},
      {"  03 Jan 12:51:38 [8217] send message NUL SYS Our System", K::kOther, 8217},
      {"+ 03 Jan 12:51:38 [8217] addr: 2:280/1@fidonet", K::kRemoteAddress, 8217},
      {"+ 03 Jan 12:51:38 [8217] addr: 2:280/2@fidonet (n/a or busy)", K::kOther, 8217},
      {"+ 03 Jan 12:51:38 [8217] addr: 2:280/3 (not from allowed remote IP, disabled)", K::kOther,
       8217},
      {"+ 03 Jan 12:56:55 [32497] call to 2:280/4711@fidonet", K::kCalling, 32497},
      {"? 03 Jan 12:56:55 [32521] connection to 2:280/4711@fidonet failed: Connection refused",
       K::kOther, 32521},
      {"  03 Jan 12:51:38 [8135] rc(8217)=0", K::kProcessEnded, 8217},
      {"! 03 Jan 12:52:01 [8135] got signal #15.", K::kProcessEnded, 8135},
      {"! 03 Jan 12:52:01 [8217] done (from 2:280/1@fidonet, OK, S/R: 0/1 (0/6 bytes))",
       K::kProcessEnded, 8217},
      {"  03 Jan 12:56:55 [32496] the queue is empty, quitting...", K::kProcessEnded, 32496},
      {"  03 Jan 12:51:38 [8217] session closed, quitting...", K::kOther, 8217},
  };
  // Even a kOther line must yield an event with its process. The ASSERT stops the test before an
  // empty optional is dereferenced.
  for (const auto& c : kCases) {
    std::optional<BinkdEvent> event = ReadBinkdLogLine(c.line);
    ASSERT_TRUE(event) << c.line;
    EXPECT_EQ(event->kind, c.kind) << c.line;
    EXPECT_EQ(event->process, c.process) << c.line;
  }
  EXPECT_TRUE(
      ReadBinkdLogLine("+ 03 Jan 12:51:38 [8217] incoming session with 127.0.0.1")->incoming);
  EXPECT_FALSE(ReadBinkdLogLine("+ 03 Jan 12:56:43 [31973] outgoing session with 127.0.0.1:24711")
                   ->incoming);
  // The domain is dropped and the point kept, so 2:280/1.5@fidonet becomes {2, 280, 1, 5}; the
  // next address has no point and gets 0.
  EXPECT_EQ(ReadBinkdLogLine("+ 03 Jan 12:51:38 [8217] addr: 2:280/1.5@fidonet")->address,
            (FidoAddress{2, 280, 1, 5}));
  EXPECT_EQ(ReadBinkdLogLine("+ 03 Jan 12:56:55 [32497] call to 2:280/4711@fidonet")->address,
            (FidoAddress{2, 280, 4711, 0}));
  // The escape byte is removed and the printable rest stays, so the text holds no sequence a
  // terminal would act on.
  EXPECT_EQ(ReadBinkdLogLine("- 03 Jan 12:51:38 [8217] SYS Link\x1b[2J BBS")->text, "Link[2J BBS");
}

TEST(BinkdLogLine, DoneTellsTheOutcomeAndWhatWasCarried) {
  std::optional<BinkdEvent> ok = ReadBinkdLogLine(
      "+ 03 Jan 12:56:48 [31973] done (to 2:280/4711@fidonet, OK, S/R: 1/0 (20000/0 bytes))");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->kind, K::kSessionDone);
  EXPECT_TRUE(ok->ok);
  // Files come first, then bytes, each as sent/received: 1/0 with 20000/0 bytes.
  EXPECT_EQ(ok->totals, (SessionTotals{1, 0, 20000, 0}));
  std::optional<BinkdEvent> failed = ReadBinkdLogLine(
      "+ 03 Jan 12:56:55 [32498] done (from 2:280/1@fidonet, failed, S/R: 0/0 (0/0 bytes))");
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->kind, K::kSessionDone);
  EXPECT_FALSE(failed->ok);
  // A question mark stands where the remote would be named; the line must still be read as the
  // session's end.
  std::optional<BinkdEvent> unknown =
      ReadBinkdLogLine("+ 03 Jan 12:56:55 [32498] done (?, failed, S/R: 0/0 (0/0 bytes))");
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->kind, K::kSessionDone);
}

TEST(BinkdLogLine, LinesThatAreNotBinkdsSayNothing) {
  // These cover empty text, a missing, empty or non-numeric id, no space after the bracket, and
  // another program's heading. 99999999999 has the right form but exceeds the uint32_t maximum of
  // 4294967295.
  for (const char* line :
       {"", "\n", "hello", "  03 Jan 12:51:37 8135 BEGIN", "  03 Jan 12:51:37 [] BEGIN",
        "  03 Jan 12:51:37 [x1] BEGIN", "  03 Jan 12:51:37 [99999999999] BEGIN",
        "  03 Jan 12:51:37 [12]BEGIN", "----------  Sun 03 Jan 2027, zpmgr 1.0.0"}) {
    EXPECT_FALSE(ReadBinkdLogLine(line)) << line;
  }
}

}  // namespace
}  // namespace zpm
