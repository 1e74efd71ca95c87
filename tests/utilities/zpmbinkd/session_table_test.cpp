// Which node line binkd's sessions take, what a line shows of its session, and how
// sessions end: their "done" line, their process's end, or the process gone.
#include "utilities/zpmbinkd/session_table.h"

#include <gtest/gtest.h>

#include <set>

namespace zpm {
namespace {

const FidoAddress kLink{2, 280, 1, 0};
const FidoAddress kOther{2, 280, 2, 0};

// ASSERT_TRUE returns from Feed alone, so after an unreadable line the calling test goes on with
// the remaining lines unapplied.
void Feed(SessionTable& table, std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) {
    std::optional<BinkdEvent> event = ReadBinkdLogLine(line);
    ASSERT_TRUE(event) << line;
    table.Apply(*event);
  }
}

std::string In(int id) {
  return "+ 03 Jan 12:51:38 [" + std::to_string(id) + "] incoming session with 127.0.0.1";
}
std::string Addr(int id, const std::string& address) {
  return "+ 03 Jan 12:51:38 [" + std::to_string(id) + "] addr: " + address + "@fidonet";
}
// The address and totals are the same whatever the id, since the tests expect a session's end to
// be matched by process.
std::string Done(int id, const std::string& how = "OK") {
  return "+ 03 Jan 12:51:38 [" + std::to_string(id) + "] done (from 2:280/1@fidonet, " + how +
         ", S/R: 2/3 (400/5000 bytes))";
}

TEST(SessionTable, SessionsTakeTheLowestFreeLinesAndAWaitingOneTheFirstFreed) {
  SessionTable table(2);
  Feed(table, {In(10), Addr(10, "2:280/1"), In(11)});
  EXPECT_EQ(table.lines()[0], (LineSession{true, kLink, 10}));
  EXPECT_EQ(table.lines()[1], (LineSession{true, std::nullopt, 11})) << "remote not named yet";
  Feed(table, {In(12), Addr(12, "2:280/2"), In(13)});  // both lines busy: they wait
  Feed(table, {Done(11)});
  EXPECT_EQ(table.lines()[1], (LineSession{true, kOther, 12})) << "the longest waiting first";
  Feed(table, {Done(10)});
  EXPECT_EQ(table.lines()[0], (LineSession{true, std::nullopt, 13}));
  Feed(table, {Done(12), Done(13)});
  EXPECT_FALSE(table.AnySession());
  EXPECT_EQ(table.lines(), std::vector<LineSession>(2));
}

TEST(SessionTable, TheRemoteIsTheCalledNodeOrTheFirstAddressTaken) {
  SessionTable table(3);
  // Process 20's call sets 2:280/2, which the later addr line must not replace. For 21 the busy
  // address is skipped and 2:280/1 wins over 2:280/2. For 22 the incoming line discards the called
  // address.
  Feed(table,
       {"+ 03 Jan 12:56:55 [20] call to 2:280/2@fidonet",
        "+ 03 Jan 12:56:55 [20] outgoing session with 127.0.0.1:24711", Addr(20, "2:280/1"), In(21),
        "+ 03 Jan 12:51:38 [21] addr: 2:280/9@fidonet (n/a or busy)", Addr(21, "2:280/1"),
        Addr(21, "2:280/2"), "+ 03 Jan 12:56:55 [22] call to 2:280/2@fidonet", In(22)});
  EXPECT_EQ(table.lines()[0].remote, kOther) << "called";
  EXPECT_EQ(table.lines()[1].remote, kLink) << "the first AKA binkd took";
  EXPECT_EQ(table.lines()[2].remote, std::nullopt) << "an incoming session calls nobody";
}

TEST(SessionTable, ProcessesThatEndOrVanishEndTheirSessions) {
  SessionTable table(4);
  Feed(table, {"  03 Jan 12:51:37 [1] BEGIN, binkd/1.1a-115/Linux -s binkd.conf", In(30), In(31),
               In(32), In(33)});
  EXPECT_TRUE(table.BinkdBegun());
  // Process 1 writes the first line about its child 30; process 31 writes the second about itself.
  // Each frees a line without a done.
  Feed(table, {"  03 Jan 12:51:38 [1] rc(30)=0", "! 03 Jan 12:51:38 [31] got signal #15."});
  EXPECT_FALSE(table.lines()[0].busy);
  EXPECT_FALSE(table.lines()[1].busy);
  std::set<uint32_t> running = {1, 33};
  table.ForgetGone([&](uint32_t id) { return running.count(id) > 0; });
  EXPECT_FALSE(table.lines()[2].busy);
  EXPECT_TRUE(table.lines()[3].busy);
  EXPECT_TRUE(table.BinkdBegun());
  // A new session on a process that still had one: the old one ended unseen.
  Feed(table, {Addr(33, "2:280/1"), In(33)});
  EXPECT_EQ(table.lines()[3], (LineSession{false, std::nullopt, 0}));
  EXPECT_EQ(table.lines()[0], (LineSession{true, std::nullopt, 33}));
  Feed(table, {"! 03 Jan 12:52:01 [1] got signal #15."});
  EXPECT_FALSE(table.BinkdBegun());
  EXPECT_TRUE(table.AnySession()) << "a session process outlives its binkd until it ends";
}

TEST(SessionTable, EndedSessionsCarryWhatTheLogToldOfThem) {
  SessionTable table(1);
  // The second SYS line must not overwrite the first. Session 41 reuses the single line after
  // Done(40) and ends through rc alone.
  Feed(table, {In(40), "- 03 Jan 12:51:38 [40] SYS Link BBS", "- 03 Jan 12:51:38 [40] LOC Loopback",
               "- 03 Jan 12:51:38 [40] SYS Not This", Addr(40, "2:280/1"), Done(40), In(41),
               "  03 Jan 12:51:38 [1] rc(41)=1"});
  // Sessions come in the order they ended, and taking them empties the list.
  std::vector<EndedSession> ended = table.TakeEnded();
  ASSERT_EQ(ended.size(), 2u);
  EXPECT_EQ(ended[0].line, 0u);
  EXPECT_TRUE(ended[0].incoming);
  EXPECT_EQ(ended[0].remote, kLink);
  EXPECT_EQ(ended[0].system, "Link BBS");
  EXPECT_EQ(ended[0].location, "Loopback");
  EXPECT_TRUE(ended[0].ok);
  EXPECT_EQ(ended[0].totals, (SessionTotals{2, 3, 400, 5000}));
  EXPECT_FALSE(ended[1].ok) << "no done line: failed";
  EXPECT_TRUE(table.TakeEnded().empty());
}

// A log that starts sessions and never ends them keeps the table bounded.
TEST(SessionTable, SessionsThatNeverEndAreBounded) {
  SessionTable table(1);
  // Ids 100 to 5099 start 5000 sessions on one line, so 4999 would be waiting if none were
  // dropped.
  for (int id = 100; id < 5100; ++id) Feed(table, {In(id)});
  size_t alive = 0;
  // Answering true forgets nothing; the callback just counts the processes the table still holds.
  table.ForgetGone([&](uint32_t) {
    ++alive;
    return true;
  });
  EXPECT_LE(alive, 1100u);
  EXPECT_EQ(table.lines()[0].process, 100u);
}

}  // namespace
}  // namespace zpm
