// The three listings of Export data, compared whole, and where they go.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include "foundation/records/task_status_record.h"
#include "platform/terminal/cp437.h"
#include "setup/export/export_listings.h"
#include "setup/session/entry_points.h"
#include "tests/setup/services_fixture.h"

namespace zpm::test {
namespace {

// Marks a last line that lacks its CR LF, so that a listing cut short or badly ended fails the
// comparison instead of passing as equal.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// The wanted lines are written as the screen has them (code page 437, the sub-items'
// "\xC0"); the files hold them as UTF-8 text.
void ExpectLines(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  // Runs to the end of the longer list, so a listing that stops early shows "<missing>" and one
  // that goes on too long shows "<extra>". The first difference ends the comparison, as one
  // shifted line would make those after it differ too.
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    ASSERT_EQ(i < got.size() ? got[i] : "<missing>",
              i < want.size() ? Cp437ToUtf8Text(want[i]) : "<extra>")
        << "line " << i + 1;
  }
}

// The header line: the kind's name padded to column 61, then the date.
std::string Header(std::string kind) {
  // The fixed part takes 30 characters, so "System data" reaches 41 and gets 20 blanks. With the
  // 11 characters of the date the line is 72 wide, the same as the row of dashes. The date is a
  // constant, so the fixture's clock has to stand on that day.
  std::string line = "ZenoPost Task Manager 1.00.SW " + kind;
  line.resize(61, ' ');
  return line + "22-Dec-2026";
}
const std::string kDashes(72, '-');

// Sets only the name that differs between the records; the other names and the message texts come
// from NewTaskStatusRecord and are what TaskStatusLines expects.
TaskStatusRecord StatusRecord(uint8_t node, const std::string& alive) {
  TaskStatusRecord record = NewTaskStatusRecord(node);
  record.Set(task_status_field::kMailerAlive, alive);
  return record;
}

// Queues the keys first and then runs the Export data menu, which reads them from the scripted
// keyboard. The tests work on the fixture's temporary directory, where both the record files and
// the finished listings are found.
class ExportTest : public ServicesFixture, public ::testing::Test {
 protected:
  // Keys for the menu item, the file name (replacing the proposal when given) and Enter.
  void Export(int item, const std::string& name = "") {
    // Items count from 1 and the menu opens on the first, so item 3 takes two Downs. With an empty
    // name the Enter accepts the file name that the menu proposes.
    for (int i = 1; i < item; ++i) keyboard.Type("{Down}");
    keyboard.Type("{Enter}");
    if (!name.empty()) keyboard.Type(name);
    keyboard.Type("{Enter}");
    ExportData(session);
  }
};

// The program entry lines of a utility that is all zero.
std::vector<std::string> EmptyUtility(const std::string& name) {
  // The literals are broken after the line-drawing bytes because a hex escape takes in every hex
  // digit that follows it: "\xC0" run together with "Check" would swallow the C. Keep the break
  // when editing these lines.
  return {"",
          "    " + name,
          "      Program file       ",
          "      \xC3"
          "Switches          ",
          "      \xC3"
          "Memory            0 kB",
          "      \xC0"
          "New task          No",
          "      Disable rescan     No",
          "      Freeze ZenoPost    No",
          "      Create semaphore   ",
          "      Minimum diskspace  Disabled",
          "      \xC0"
          "Check drives      Disabled"};
}

// Four semaphore names, a blank line and seven message texts. Only the first name varies; the rest
// must follow the defaults of a new status record.
std::vector<std::string> TaskStatusLines(const std::string& alive) {
  return {"      Mailer alive   " + alive,
          "      Mailer asleep  ",
          "      Mail session   ",
          "      User on-line   ",
          "",
          "      Logging in     User is logging in...",
          "      Task inactive  Task is inactive",
          "      User on-line   User: %NAME% from %LOCATION%, %BPS% (%STATUS%)",
          "      Waiting call   Waiting for a call or event",
          "      Task asleep    Task is asleep",
          "      Session        Mail session with %SYSTEM% (%ADDRESS%)",
          "      ZPTerminal     ZenoPost in terminal mode"};
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  to.insert(to.end(), lines.begin(), lines.end());
}

// Fills in a few fields of each section and leaves the others at their defaults, so the listing
// shows both how a value is printed and what an unset one looks like. The wanted lines are
// compared by position, so they have to be appended in the order of the listing.
TEST_F(ExportTest, SystemDataListsTheWholeRecordLineByLine) {
  config.Set(cfg::kName, "Test Site");
  config.Set(cfg::kMaxBps, 0);
  // The user is changed in a copy and has to be put back with SetUser. Index 2 is listed as "User
  // 3", and level 1 as "Supervisor"; the users without a name get no line.
  FieldRecord user = config.User(2);
  user.Set(user_field::kName, "JOHN SYSOP");
  user.Set(user_field::kAccessLevel, 1);
  config.SetUser(2, user);
  ExternalProgram unnamed;  // a key without a Description is not listed
  unnamed.Set(program_field::kProgramFile, "HIDDEN.EXE");
  config.Set(cfg::FunctionKey(0), unnamed);
  ExternalProgram key;
  key.Set(program_field::kProgramTitle, "Mail reader");
  key.Set(program_field::kProgramFile, "GOLDED");
  key.Set(program_field::kSwitches, "-c");
  key.Set(program_field::kSwap, 4);
  key.Set(program_field::kNewTask, true);
  // Index 13 is listed as Shift-F2: twelve plain keys take 0 to 11, and Shift-F1 is 12. Its block
  // prints the swap setting, 4 as "Anywhere", in place of the memory, rescan and diskspace lines
  // of an external utility.
  config.Set(cfg::FunctionKey(13), key);
  ExternalProgram editor;
  editor.Set(program_field::kProgramFile, "vi");
  editor.Set(program_field::kMemory, 128);
  editor.Set(program_field::kFreezeZenoPost, true);
  editor.Set(program_field::kMinimumDiskspace, 500);
  // Each bit stands for a drive letter: bits 0 and 2 of the first field are C and E, bit 1 of the
  // second is P. The listing joins both fields into "CEP".
  editor.Set(program_field::kCheckDrivesFirst, 0x05);   // C and E
  editor.Set(program_field::kCheckDrivesSecond, 0x02);  // P
  config.Set(cfg::kEditor, editor);
  config.Set(cfg::kAudioStartTime, "7:00");  // not five characters: becomes 00:00
  config.Set(cfg::kAudioEndTime, "22:30");
  // 255 is the value listed as "Disabled", unlike most settings here, where zero means off.
  config.Set(cfg::kBbsSoftware, 255);
  config.Set(cfg::kActiveNodes, 2);
  config.Set(cfg::kClock, true);
  config.Set(cfg::Colour(0), 30);
  config.Set(cfg::kDebugAllOfTheAbove, true);
  // The listing says only that a password is set, "Yes", and does not print the number.
  config.Set(cfg::kPassword, 1234);
  config.Set(cfg::kProtectSetup, true);
  config.Set(cfg::kReceived, "RECEIVED.*");
  // The first record is the default one; the others are headed by their node number plus one, so
  // nodes 1 and 2 appear as "task 2" and "task 3".
  ASSERT_TRUE(WriteTaskStatusFile(
      dir.Path("SEMAFORE.MGR"),
      {StatusRecord(0, "BLALIVE.$NODE$"), StatusRecord(1, "A.1"), StatusRecord(2, "A.2")}));

  // Starts with the fixed head of a listing: header, dashes, a blank line, the title and another
  // blank. "Local only" is how a maximum speed of 0 is printed.
  std::vector<std::string> want = {
      Header("System data"),
      kDashes,
      "",
      "System data",
      "",
      "  Site information",
      "    Name          Test Site",
      "    Location      ",
      "    SysOp         ",
      "    Co-SysOp      ",
      "    Phone 1       ",
      "    Phone 2       ",
      "    Phone 3       ",
      "    Flags         ",
      "    Max BPS       Local only",
      "",
      "  System users",
      "    User 3        JOHN SYSOP                          Supervisor",
      "",
      "  Pathnames",
      "    System        ",
      "    Netmail       ",
      "    Nodelist      ",
      "    Inbound       ",
      "    SecInbound    ",
      "    AltInbound    ",
      "    FaxInbound    ",
      "    Packets       ",
      "    Common        ",
      "    Temporary     ",
      "    Swapping      ",
      "    Semaphore 1   ",
      "    Semaphore 2   ",
      "",
      "  Filenames",
      "    Reply msg     ",
      "    USERNET       ",
      "    PCBSTATS      ",
      "    Log file      ",
      "",
      "  Semaphores",
      "",
      "    Task status (default)"};
  Append(want, TaskStatusLines("BLALIVE.$NODE$"));
  Append(want, {"", "    Task status (task 2)"});
  Append(want, TaskStatusLines("A.1"));
  Append(want, {"", "    Task status (task 3)"});
  Append(want, TaskStatusLines("A.2"));
  Append(want,
         {"", "    Toss mail     ", "    Scan msgbase  ", "    Process .TIC  ",
          "    Force toss    ", "    Force .TIC    ", "    New local     ", "    New echomail  ",
          "    New netmail   ", "    ECHOMAIL.JAM  ", "    NETMAIL.JAM   ",
          "    Received      RECEIVED.*", "    ZPMGR online  ", "", "  External utilities"});
  // The external utilities are appended in two loops because the Editor, the only one filled in,
  // stands between "Fax viewer" and "Toss mail".
  for (const char* name : {"Mail reader", "Msg editor", "Node manager", "Fax viewer"}) {
    Append(want, EmptyUtility(name));
  }
  Append(want, {"", "    Editor", "      Program file       vi",
                "      \xC3"
                "Switches          ",
                "      \xC3"
                "Memory            128 kB",
                "      \xC0"
                "New task          No",
                "      Disable rescan     No", "      Freeze ZenoPost    Yes",
                "      Create semaphore   ", "      Minimum diskspace  500 kB",
                "      \xC0"
                "Check drives      CEP"});
  for (const char* name : {"Toss mail", "Scan mail", "Toss files", "Import mail", "Upd nodelist",
                           "Session start", "Session end", "Caller in", "Caller out"}) {
    Append(want, EmptyUtility(name));
  }
  Append(want, {"",
                "  Options",
                "    Swap method     XMS/EMS/Disk",
                "    Output visible  No",
                "",
                "Miscellaneous",
                "",
                "  Global options",
                "    Your country code  0",
                "    Screen blanking    No",
                "    Time format        12 hrs",
                "    Enable bright BG     No",
                "    \xC0"
                "Reset bright BG     No",
                "    Mailer version     ZenoPost 2.29",
                "    BBS software       Disabled",
                "    Active nodes       2",
                "    \xC0"
                "Display info      No",
                "    Announce users     No",
                "    Inst'l to the BBS  Disabled",
                "",
                "  Multitasker options",
                "    Multitasker       Detect",
                "",
                "  Function keys",
                "    Shift-F2",
                "      Description    Mail reader",
                "      Program file   GOLDED",
                "      \xC3"
                "Switches      -c",
                "      \xC3"
                "Swap          Anywhere",
                "      \xC0"
                "New task      Yes",
                "",
                "  Audio control",
                "    Clock             Yes",
                "    BBS caller        No",
                "    Session started   No",
                "    Session ended     No",
                "    Mail waiting      No",
                "    Fax waiting       No",
                "    Fatal error       No",
                "    Audio start time  00:00",
                "    Audio end time    22:30",
                "",
                "  Colors",
                "    Header            30"});
  // Colour 0 is the Header, set to 30 above; the remaining colours were not set and print as 0.
  for (const char* label :
       {"Highlight         ", "Data entry        ", "Error             ", "Normal text       ",
        "Frame             ", "Titles            ", "Window text       ", "Window frames     ",
        "Window select     ", "Window highlight  "}) {
    want.push_back("    " + std::string(label) + "0");
  }
  Append(want, {"", "  Log options"});
  for (const char* label :
       {"! Fatal errors             ", "? Other errors             ", "$ Accounting info          ",
        "* Received files           ", "+ Brief messages           ", "- Trivial messages         ",
        ": Existing semaphores      ", "% Transfer messages        ", "# Password errors          ",
        "~ Session information      "}) {
    want.push_back("    " + std::string(label) + "No");
  }
  Append(want,
         {"      DEBUG: All of the above  Yes", "", "  Protection", "    Password          Yes"});
  // "Setup" is protected and so breaks the run of "No" lines; it is appended after the loop with
  // the two entries that follow it.
  for (const char* label :
       {"Quit              ", "DOS shell         ", "Function keys     ", "Request files     ",
        "Forced poll       ", "Nodelist          ", "Editor            "}) {
    want.push_back("    " + std::string(label) + "No");
  }
  Append(want, {"    Setup             Yes", "    Utilities         No", "    Fax viewer        No",
                "", "// end of file //"});

  Export(1);
  ExpectLines(Lines(dir.Read("SETUP.TXT")), want);
  // Making the listing also corrects the configuration record itself: the malformed "7:00" is
  // replaced there, not just in the printed line.
  EXPECT_EQ(config.Get(cfg::kAudioStartTime), "00:00");
}

// Calls SystemDataBody directly, without the menu or an output file. No SEMAFORE.MGR is written,
// so the line right under the first status heading has to report it, in place of the names and
// texts.
TEST_F(ExportTest, SystemDataWithoutSemaforeMgrSaysSo) {
  config.Set(cfg::kMaxBps, 2400);
  ListingLines body = SystemDataBody(config, session.home);
  EXPECT_NE(std::find(body.begin(), body.end(), "    Max BPS       2400 BPS"), body.end());
  auto heading = std::find(body.begin(), body.end(), "    Task status (default)");
  ASSERT_NE(heading, body.end());
  EXPECT_EQ(*(heading + 1), "      File not found");
}

// The fixed values appear in the listing as 02:05, 00:30, 100 and 300. A delay of 300 does not fit
// in one byte, so it also shows that the field is read at its full width.
EventRecord Event(char tag, uint8_t days, const std::string& filename) {
  EventRecord event;
  event.Set(event_field::kTag, static_cast<uint8_t>(tag));
  event.Set(event_field::kDays, days);
  event.Set(event_field::kStartHour, 2);
  event.Set(event_field::kStartMinute, 5);
  event.Set(event_field::kLengthMinutes, 30);
  event.Set(event_field::kErrorlevel, 100);
  event.Set(event_field::kDelay, 300);
  event.Set(event_field::kFilename, filename);
  return event;
}

// Writes the raw bytes of the records one after another with no header, as the record files have
// them. Taking plain ByteRecords lets event and nodelist records share it. The print tests pass an
// empty list to get a nodelist file without entries.
void WriteRecords(const TempDir& dir, const std::string& name,
                  const std::vector<ByteRecord>& records) {
  std::vector<uint8_t> bytes;
  for (const ByteRecord& record : records) {
    bytes.insert(bytes.end(), record.raw().begin(), record.raw().end());
  }
  dir.WriteBytes(name, bytes);
}

// The record with the unknown tag '?' is left out but still counts, so the third one is listed as
// "Event 3". Days 0x7F sets the seven weekdays, "MTWTFSS-", and 0x80 the last column, "-------A".
// The X event has an empty filename and gets no Filename line.
TEST_F(ExportTest, EventManagerListsEveryValidRecord) {
  WriteRecords(dir, "EVENT.MGR",
               {Event('@', 0x7F, "/bin/true"), Event('?', 0, ""), Event('X', 0x80, "")});
  Export(2);
  ExpectLines(Lines(dir.Read("EVENT.TXT")), {Header("Event manager"),
                                             kDashes,
                                             "",
                                             "Event manager",
                                             "",
                                             "  Event 1",
                                             "    Tag         @  Default",
                                             "    Days        MTWTFSS-",
                                             "    Start time  02:05",
                                             "    Length      00:30",
                                             "    Errorlevel  100",
                                             "    Delay       300",
                                             "    Filename    /bin/true",
                                             "",
                                             "  Event 3",
                                             "    Tag         X  Exit with errorlevel",
                                             "    Days        -------A",
                                             "    Start time  02:05",
                                             "    Length      00:30",
                                             "    Errorlevel  100",
                                             "    Delay       300",
                                             "",
                                             "// end of file //"});
}

// One of the two names is enough for an entry to be listed, as the third shows with only its
// Nodediff. The blank entry is skipped and keeps its number, so the listing goes from 1 to 3.
TEST_F(ExportTest, NodelistManagerListsNamedEntries) {
  NodelistListEntry first, empty, second;
  first.Set(nodelist_field::kNodelistName, "NODELIST");
  first.Set(nodelist_field::kNodediffName, "NODEDIFF");
  second.Set(nodelist_field::kNodediffName, "POINTS");
  WriteRecords(dir, "NODELIST.MGR", {first, empty, second});
  Export(3);
  ExpectLines(Lines(dir.Read("NODELIST.TXT")),
              {Header("Nodelist manager"), kDashes, "", "Nodelist manager", "", "  Nodelist 1",
               "    Nodelist  NODELIST", "    Nodediff  NODEDIFF", "", "  Nodelist 3",
               "    Nodelist  ", "    Nodediff  POINTS", "", "// end of file //"});
}

// No key is queued to answer the message, so ExportData has to come back by itself, with its
// windows closed and no listing begun.
TEST_F(ExportTest, AMissingEventFileIsReportedAndLeavesNoListing) {
  Export(2);
  EXPECT_FALSE(dir.Exists("EVENT.TXT"));
  EXPECT_EQ(screen.windows().size(), 0);
}

TEST_F(ExportTest, TheMessageNamesTheFileThatCouldNotBeOpened) {
  keyboard.Type("{Down}{Enter}{Enter}");
  // The hook runs while the program waits for a key, which is when the message can be read from
  // the screen. It removes itself after typing, so the message gets one key however often the
  // screen is idle.
  screen.hooks().idle = [&] {
    if (Row(10).find("EVENT.MGR': Access denied") != std::string::npos) {
      keyboard.Type("x");
      screen.hooks().idle = nullptr;
    }
  };
  ExportData(session);
  EXPECT_EQ(keyboard.pending_keys(), 0);
  EXPECT_FALSE(dir.Exists("EVENT.TXT"));
}

TEST_F(ExportTest, EscAnEmptyNameOrNoAnswerWriteNothing) {
  keyboard.Type("{Esc}");
  ExportData(session);
  // Ctrl-Y clears the proposed name, so this Enter confirms an empty field and not the default
  // file.
  keyboard.Type("{Enter}{CtrlY}{Enter}");
  ExportData(session);
  keyboard.Type("{Enter}");  // the file name is left alone until its field times out
  ExportData(session);
  // Checked once for all three visits, as nothing in between removes a file.
  EXPECT_TRUE(dir.List().empty());
  EXPECT_EQ(keyboard.pending_keys(), 0);
}

TEST_F(ExportTest, AFileThatCannotBeCreatedIsReported) {
  std::string seen;
  // "seen" keeps the message for the check below and also stops the hook from typing a second key.
  screen.hooks().idle = [&] {
    if (seen.empty() && Row(10).find("Unable to create '") != std::string::npos) {
      seen = Row(10);
      keyboard.Type("x");
    }
  };
  // The path leads into a folder that does not exist. The export has to report this under the full
  // name and must not create the folder, which the last check confirms.
  keyboard.Type("{Enter}{CtrlY}" + dir.Path("missing/SETUP.TXT") + "{Enter}");
  ExportData(session);
  EXPECT_NE(seen.find("missing/SETUP.TXT': Access denied"), std::string::npos) << seen;
  EXPECT_FALSE(dir.Exists("missing"));
}

TEST_F(ExportTest, F1OpensTheManualAtExportData) {
  // The heading occurs twice, as in the real manual: once in the contents and once at the section.
  // The view should open one line above the second, so "Above" tells the section from the contents
  // entry.
  dir.Write("ZPMGR.DOC", "          4.8 Export data\r\n    Above\r\n          4.8 Export data\r\n");
  dir.MakeDir("elsewhere");
  // Leaves the directory that holds the manual, so it cannot be found through the current
  // directory.
  ScopedCwd cwd(dir.Path("elsewhere"));
  std::string first_row;
  keyboard.Type("{F1}");
  screen.hooks().idle = [&] {
    // Waits until F1 has been read, then takes the row once. The first Esc is for the manual and
    // the second for the menu beneath it.
    if (!first_row.empty() || keyboard.pending_keys() != 0) return;
    first_row = Row(2, 2, 30);
    keyboard.Type("{Esc}{Esc}");
  };
  ExportData(session);
  EXPECT_EQ(first_row, "Above                        ");
  // The bottom line must show the menu's own text again and not the key line of the manual viewer.
  EXPECT_EQ(Row(25, 1, 48), "Export miscellaneous data to text file / printer");
}

class PrintTest : public ExportTest {
 protected:
  // Puts a shell script named lp in a directory of its own; each test then points PATH there, so
  // no real printer is used. The script needs its execute bit, hence the chmod.
  void InstallPrinter(const std::string& script) {
    dir.MakeDir("bin");
    dir.Write("bin/lp", script);
    chmod(dir.Path("bin/lp").c_str(), 0755);
  }
};

TEST_F(PrintTest, PrnHandsTheListingToThePrintCommand) {
  InstallPrinter("#!/bin/sh\ncat \"$1\" > " + dir.Path("printed") + "\n");
  ScopedEnv path("PATH", dir.Path("bin") + ":/bin:/usr/bin");
  // The printer name is accepted in lower case. These keys are only queued, so the nodelist file
  // can still be written before ExportData reads them.
  keyboard.Type("{Down}{Down}{Enter}{CtrlY}prn{Enter}");
  WriteRecords(dir, "NODELIST.MGR", {});
  ExportData(session);
  std::vector<std::string> printed = Lines(dir.Read("printed"));
  ASSERT_FALSE(printed.empty());
  EXPECT_EQ(printed[3], "Nodelist manager");
  EXPECT_FALSE(dir.Exists("ZPMPRINT.$$$"));
  EXPECT_FALSE(dir.Exists("prn"));
}

TEST_F(PrintTest, AFailingOrMissingPrintCommandIsReported) {
  // The first pass finds a command that fails with status 3, the second finds none. The script
  // from the first pass stays on disk, but PATH no longer leads to it.
  for (bool installed : {true, false}) {
    if (installed) InstallPrinter("#!/bin/sh\nexit 3\n");
    ScopedEnv path("PATH", installed ? dir.Path("bin") : dir.Path("nowhere"));
    std::string seen;
    // Set again on each pass because it refers to that pass's own "seen", which is gone once the
    // pass ends.
    screen.hooks().idle = [&] {
      if (seen.empty() && Row(10).find("Unable to print") != std::string::npos) {
        seen = Row(10);
        keyboard.Type("x");
      }
    };
    keyboard.Type("{Down}{Down}{Enter}{CtrlY}LPT1{Enter}");
    WriteRecords(dir, "NODELIST.MGR", {});
    ExportData(session);
    EXPECT_NE(seen.find(installed ? "errorlevel 3" : "no print command"), std::string::npos)
        << seen;
  }
}

}  // namespace
}  // namespace zpm::test
