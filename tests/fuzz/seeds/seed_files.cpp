/*
 * Builds the starting inputs of the fuzz targets in memory and hands them back as one list. Where
 * a project writer exists, a function lets it write into a temporary FuzzTree under a DOS path
 * such as C:\MGR\EVENT.MGR, then reads the bytes back under the tree's own name, mgr/EVENT.MGR.
 * Text, key and argument inputs are spelled out by hand. A target that takes several files gets
 * them through JoinParts, and the order of the parts has to match the order in which that target
 * hands them to its files.
 */
#include "tests/fuzz/seeds/seed_files.h"

#include "foundation/config/config_writer.h"
#include "foundation/records/event_record.h"
#include "foundation/records/last_call_record.h"
#include "foundation/records/nodelist_list.h"
#include "foundation/records/task_status_record.h"
#include "foundation/records/users_online_record.h"
#include "manager/bbs/bbs_records.h"
#include "manager/bbs/user_base_records.h"
#include "manager/history/history_records.h"
#include "manager/netmail/message_writer.h"
#include "manager/state/manager_data_file.h"
#include "platform/files/dos_file.h"
#include "tests/fuzz/support/fuzz_manager.h"
#include "utilities/linemark/users_online_writer.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm::fuzz {
namespace {

// Copies by iterator range, so zero bytes inside a record survive; a C string would end at the
// first one.
std::string Bytes(const std::vector<uint8_t>& raw) { return std::string(raw.begin(), raw.end()); }
std::string Read(const FuzzTree& tree, const std::string& relative) { return tree.Read(relative); }

// Both installations go to the same tree and the second replaces SETUP.MGR, so each seed is read
// before the next write.
void SetupSeeds(std::vector<Seed>& seeds) {
  FuzzTree tree;
  ConfigRecord config = FuzzTree::Configuration();
  config.Set(cfg::kBbsSoftware, 255);
  tree.WriteInstallation(config);
  seeds.push_back({"setup_mgr", "default", Read(tree, "mgr/SETUP.MGR")});
  config.Set(cfg::kBbsSoftware, 0);
  config.Set(cfg::kActiveNodes, 12);
  tree.WriteInstallation(config);
  seeds.push_back({"setup_mgr", "bbs", Read(tree, "mgr/SETUP.MGR")});

  // Lines: Semaphore 1, Log file, Inbound, Netmail ...
  seeds.push_back({"setup_paths", "dotdot",
                   "$[ZPMFUZZ1]\\SEM\\\nC:\\..\\..\\..\\ETC\\ZPMGR.LOG\n"
                   "\\..\\..\\IN\\\n/../../netmail/\nZ:\\NODELIST\\\n"});
  seeds.push_back({"setup_paths", "macros",
                   "$[ZPMFUZZ2]/\n$[HOME]\\ZPMGR.LOG\n$[ZP]..\\..\\IN\\\n$[NOSUCH]\\NM\\\n"
                   "$[ZPMFUZZ3]\n$[ZPMFUZZ4]\n$[ZPMFUZZ\n\\\\SERVER\\SHARE\\\nC:TMP\\\n"});
  // Covers a digit as drive letter, wildcards in a directory, a bare "C:" and a path ending in
  // "..".
  seeds.push_back({"setup_paths", "drives",
                   "Q:\\SEM\\\n1:\\LOG\nC:\\IN\\*.*\nC:\\NETMAIL\\?\nD:\\\nC:\nC:\\TMP\\..\n"});
}

void SemaforeSeeds(std::vector<Seed>& seeds) {
  FuzzTree tree;
  // The numbers 1 and 2 are also the extensions of the BLALIVE files the target creates beside
  // this file.
  std::vector<TaskStatusRecord> records = {DefaultTaskStatusRecord("C:\\SEM\\"),
                                           NewTaskStatusRecord(1), NewTaskStatusRecord(2)};
  WriteTaskStatusFile("C:\\MGR\\SEMAFORE.MGR", records);
  seeds.push_back({"semafore_mgr", "three", Read(tree, "mgr/SEMAFORE.MGR")});
}

void EventSeeds(std::vector<Seed>& seeds) {
  FuzzTree tree;
  DosFile file = DosFile::Create("C:\\MGR\\EVENT.MGR", Share::kExclusive);
  const char tags[] = {'@', 'E', 'X', 'S'};
  const char* files[] = {"NIGHTLY.BAT", "C:\\BIN\\TOSS.EXE -a", "?7", "X.SCR"};
  for (size_t i = 0; i < 4; ++i) {
    EventRecord event;
    event.Set(event_field::kTag, static_cast<uint8_t>(tags[i]));
    event.Set(event_field::kDays, 0x7F);
    // The events start at 0, 2, 4 and 6 o'clock and last an hour and a half, so none overlaps the
    // next.
    event.Set(event_field::kStartHour, static_cast<uint8_t>(2 * i));
    event.Set(event_field::kDelay, static_cast<uint16_t>(60));
    event.Set(event_field::kFilename, files[i]);
    event.Set(event_field::kLengthHours, 1);
    event.Set(event_field::kLengthMinutes, 30);
    WriteEventRecord(file, i, event);
  }
  // The file was created with exclusive sharing, so it is closed before the read opens it again by
  // path.
  file.Close();
  seeds.push_back({"event_mgr", "four", Read(tree, "mgr/EVENT.MGR")});
}

// Varies only what places an entry in the index and names it; location, sysop, phone, speed and
// flags are the same filler for each entry.
NodelistEntry Entry(FidoAddress address, const char* keyword, const char* name,
                    NodelistSource source = NodelistSource::kNodelist) {
  NodelistEntry entry;
  entry.address = address;
  entry.source = source;
  entry.keyword = keyword;
  entry.system_name = name;
  entry.location = "Oulu";
  entry.sysop = "Fred Sysop";
  entry.phone = "358-8-1234";
  entry.speed = 9600;
  entry.flags = "CM,XA";
  return entry;
}

void NodelistSeeds(std::vector<Seed>& seeds) {
  FuzzTree tree;
  std::vector<NodelistEntry> entries = {
      Entry({2, 2, 0, 0}, "Zone", "Zone Two"),
      Entry({2, 280, 0, 0}, "Host", "Net Host"),
      Entry({2, 280, 4711, 0}, "", "Our Node"),
      Entry({2, 280, 4712, 0}, "Pvt", "Private"),
      Entry({2, 280, 4711, 1}, "Point", "A Point", NodelistSource::kPointList),
      Entry({2, 281, 1, 0}, "", "Private Net", NodelistSource::kPrivateNet),
      Entry({2, 282, 5, 0}, "", "Private Node", NodelistSource::kPrivateNode)};
  const char* files[] = {"NODELIST.BLX", "USERLIST.BLX", "NODELIST.001",
                         "BLNODE.BLA",   "BLNET.PVT",    "BLPOINT.PVT"};
  // Seven entries fit into one page of 32 items but not into one of 2, so the second seed makes
  // the target's walk cross pages.
  for (size_t per_page : {32u, 2u}) {
    NodelistWriteOptions options;
    options.items_per_page = per_page;
    std::string error;
    WriteNodelistIndex("C:\\NODELIST\\", entries, options, &error);
    std::vector<std::string> parts;
    for (const char* file : files) {
      std::string name = std::string("nodelist/") + file;
      // A file the writer did not make still takes an empty part. Dropping it would shift the
      // later parts, and the target would write them under the wrong names.
      parts.push_back(tree.Exists(name) ? Read(tree, name) : "");
    }
    seeds.push_back({"nodelist_index", "pages" + std::to_string(per_page), JoinParts(parts)});
  }
}

void BbsSeeds(std::vector<Seed>& seeds) {
  FuzzTree tree;
  test::FakeClock clock;
  for (int line : {2, 3}) {
    UsersOnlineRecord user;
    user.Set(useron_field::kUserName, line == 2 ? "John Doe" : "x;rm -rf ~");
    user.Set(useron_field::kLine, static_cast<uint8_t>(line));
    user.Set(useron_field::kLocation, "Oulu");
    WriteUsersOnlineEntry("C:\\BBS\\USERON.BBS", user, clock);
  }
  FieldRecord node(kConcordNodeRecordSize);
  node.Set(concord_field::kUserName, "John Doe");
  node.Set(concord_field::kStatusText, "Chatting");
  // The size leaves room for two user records, and kSlots below says 2 as well; change both
  // together.
  FieldRecord usernet(kUsernetHeaderSize + 2 + 2 * kUsernetRecordSize);
  usernet.Set(usernet_field::kVersion, static_cast<uint16_t>(kUsernetVersion));
  usernet.Set(usernet_field::kSlots, static_cast<uint16_t>(2));
  FieldRecord ra_last(kRaLastCallRecordSize);
  ra_last.Set(ra_lastcall_field::kUserName, "John Doe");
  ra_last.Set(ra_lastcall_field::kLogin, "12:00");
  FieldRecord concord_last(kConcordLastCallRecordSize);
  FieldRecord ra_user(kRaUserRecordSize);
  ra_user.Set(ra_user_field::kName, "John Doe");
  FieldRecord concord_users(kConcordUsersHeaderSize + kConcordUserRecordSize);
  // Follows the target's kFiles order, from USERON.BBS to USERINFO.DAT. The empty fourth part
  // stands in the place of PCBSTATS.DAT.
  std::vector<std::string> parts = {Read(tree, "bbs/USERON.BBS"), Bytes(node.raw()),
                                    Bytes(usernet.raw()),         "",
                                    Bytes(ra_last.raw()),         Bytes(concord_last.raw()),
                                    Bytes(ra_user.raw()),         Bytes(concord_users.raw())};
  // The target picks the BBS with its first byte modulo 4, so 0 to 3 reach each of its four kinds.
  // std::string(1, software) keeps the zero byte that a C string would lose.
  for (char software = 0; software < 4; ++software) {
    seeds.push_back({"bbs_files", "software" + std::to_string(software),
                     std::string(1, software) + JoinParts(parts)});
  }
}

void HistorySeeds(std::vector<Seed>& seeds) {
  FuzzTree tree;
  HistoryRecord record;
  record.Set(history_field::kYear, static_cast<uint16_t>(2026));
  record.Set(history_field::kMonth, static_cast<uint16_t>(12));
  record.Set(history_field::kDay, static_cast<uint16_t>(21));
  record.Set(history_field::kZone, static_cast<uint16_t>(2));
  record.Set(history_field::kNet, static_cast<uint16_t>(280));
  record.Set(history_field::kNode, static_cast<uint16_t>(1));
  record.Set(history_field::kSystemName, "Remote System");
  // Records lie back to back without a header, so joining two gives a history of two calls.
  std::string two = Bytes(record.raw()) + Bytes(record.raw());
  LastCallRecord last;
  last.Set(last_call_field::kInbound.system_name, "Caller In");
  last.Set(last_call_field::kOutbound.system_name, "Called Out");
  WriteLastCallFile("C:\\ZP\\LASTCALL.ZP", last);
  seeds.push_back({"history", "files",
                   JoinParts({two, Bytes(record.raw()), Read(tree, "zp/LASTCALL.ZP"), two,
                              Read(tree, "zp/LASTCALL.ZP")})});
}

void NetmailSeeds(std::vector<Seed>& seeds) {
  FuzzManager m;
  m.Load(FuzzTree::Configuration());
  // The target sets the same own address, so the messages are scanned by the system that wrote
  // them.
  m.state.akas[0] = FidoAddress{2, 280, 4711, 0};
  WritePollMessageTo(m.context, FidoAddress{2, 280, 1, 0}, "");
  WritePollMessageTo(m.context, FidoAddress{1, 2, 3, 4}, "Fred Sysop");
  std::vector<std::string> parts;
  // The names found here are not kept: the target numbers the parts afresh, the first as 2.msg.
  for (const std::string& name : m.tree.List("netmail")) {
    parts.push_back(Read(m.tree, "netmail/" + name));
  }
  seeds.push_back({"netmail", "polls", JoinParts(parts)});
}

void SmallSeeds(std::vector<Seed>& seeds) {
  FuzzTree tree;
  ManagerData data;
  data.recent_addresses[0] = "2:280/4711";
  data.recent_addresses[1] = "1:2/3.4";
  WriteManagerData("C:\\MGR\\ZPM_DATA.$$$", data);
  // PASSWORD.CFG comes first, then the data file. 2:280/4711 stands in both and is also the
  // target's first session key.
  seeds.push_back({"password_data", "both",
                   JoinParts({"; passwords\r\n2:280/4711 SECRET\r\n1:2/3.4 PW ; note\r\n",
                              Read(tree, "mgr/ZPM_DATA.$$$")})});

  std::string list;
  // The list names match files the target puts in the inbound directory: NODELIST.123, POINTS.A23
  // and NODEDIFF.130.
  for (const char* name : {"NODELIST", "POINTS"}) {
    NodelistListEntry entry;
    entry.Set(nodelist_field::kNodelistName, name);
    entry.Set(nodelist_field::kNodediffName, "NODEDIFF");
    list += Bytes(entry.raw());
  }
  seeds.push_back({"nodelist_mgr", "two", list});

  using namespace std::string_literals;
  // Zero bytes separate the arguments, so the literals need the s suffix; without it the string
  // would end at the first zero.
  seeds.push_back({"utility_arguments", "linemark",
                   "\x01-Line:2\0-Name:John_Doe\0-City:Oulu\0-Speed:9600\0-Status:Chat"s});
  // Node 300 is more than a byte can hold, and the path climbs with "..".
  seeds.push_back({"utility_arguments", "linemark_file",
                   "\x01-File:C:\\..\\..\\USERON.BBS\0-Node:300\0-Custom:$x;y|z"s});
  seeds.push_back({"utility_arguments", "semafore", "\x00C:\\SEM\\BLALIVE.1\0/ZP*.NOW"s});
  seeds.push_back({"utility_arguments", "usage", "\x01-?"s});

  // The first byte sets the piece size, 1 + 3 = 4 here, so the first piece ends with the ESC of
  // the second sequence. The last "a" is a literal of its own because \x1ba would be read as one
  // hex escape.
  seeds.push_back({"key_decoder", "cursor",
                   "\x03\x1b[A\x1b[1;5B\x1bOP\x1b[15;2~\x1b"
                   "a"});
  // Holds a press and a release in SGR form, one report in the older form with three raw bytes,
  // and a wheel step (button 64).
  seeds.push_back({"key_decoder", "mouse", "\x07\x1b[<0;10;5M\x1b[<0;10;5m\x1b[M !!\x1b[<64;1;1M"});
  // Pieces are 2 bytes long here: the two-byte character arrives whole, while the three-byte one
  // is cut after its second byte.
  seeds.push_back({"key_decoder", "utf8",
                   "\x01"
                   "\xc3\xa4\xe2\x94\x80\x7f\x08\x1b[97;5u"});
}

}  // namespace

// The log the real binkd 1.1a writes on the loopback: an incoming session, a call that
// the remote refuses, and binkd's end. The first byte sets the cut and the tail.
void BinkdLogSeeds(std::vector<Seed>& seeds) {
  // The first byte, 0x80 or 128, puts the cut just past half of the log (128/255) and opens the
  // follower with 896. Session 8218 starts and ends while 8217 is still open, so two lines are
  // busy at once. The done line of 8217 bears an earlier time than the lines above it.
  seeds.push_back({"binkd_log", "sessions",
                   "\x80\n  03 Jan 12:51:37 [8135] BEGIN, binkd/1.1a-115/Linux -s binkd.cfg\n"
                   "  03 Jan 12:51:38 [8135] started server #1, id=8217\n"
                   "+ 03 Jan 12:51:38 [8217] incoming session with 127.0.0.1\n"
                   "- 03 Jan 12:51:38 [8217] SYS Link BBS\n"
                   "- 03 Jan 12:51:38 [8217] LOC Loopback\n"
                   "+ 03 Jan 12:51:38 [8217] addr: 2:280/1@fidonet\n"
                   "+ 03 Jan 12:56:55 [8218] call to 2:280/2@fidonet\n"
                   "+ 03 Jan 12:56:55 [8218] outgoing session with 127.0.0.1:24554\n"
                   "+ 03 Jan 12:56:55 [8218] addr: 2:280/2@fidonet (n/a or busy)\n"
                   "? 03 Jan 12:56:55 [8218] rerror: Bad password\n"
                   "+ 03 Jan 12:56:55 [8218] done (to 2:280/2@fidonet, failed, S/R: 0/0 (0/0 "
                   "bytes))\n"
                   "+ 03 Jan 12:51:38 [8217] done (from 2:280/1@fidonet, OK, S/R: 0/1 (0/6 "
                   "bytes))\n"
                   "  03 Jan 12:51:38 [8135] rc(8217)=0\n"
                   "! 03 Jan 12:52:01 [8135] got signal #15.\n"});
}

// make_seeds writes each seed to target/name, so that pair must be unique or the later seed
// replaces the earlier. Its std::ofstream creates no folders, so a new target's folder must exist
// beforehand.
std::vector<Seed> AllSeeds() {
  std::vector<Seed> seeds;
  SetupSeeds(seeds);
  SemaforeSeeds(seeds);
  EventSeeds(seeds);
  NodelistSeeds(seeds);
  BbsSeeds(seeds);
  HistorySeeds(seeds);
  NetmailSeeds(seeds);
  SmallSeeds(seeds);
  BinkdLogSeeds(seeds);
  return seeds;
}

}  // namespace zpm::fuzz
