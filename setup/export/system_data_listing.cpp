// The System data listing: every labelled field of the configuration record.
#include <array>
#include <utility>

#include "foundation/records/external_program.h"
#include "foundation/records/task_status_record.h"
#include "setup/export/export_listings.h"

namespace zpm {
namespace {

// A label (leading blanks included) and the field whose text follows it.
template <typename Field>
using Labelled = std::pair<std::string_view, Field>;

// The record type is a parameter because both the configuration and the task status records return
// text for a StringField. Lines follow the order of the items, and an empty field still yields its
// label. The labels bring their own trailing blanks, so the column of the values depends on them
// alone.
template <typename Record>
void AddTexts(ListingLines& lines, const Record& record,
              std::initializer_list<Labelled<StringField>> items) {
  for (const auto& [label, field] : items) lines.push_back(std::string(label) + record.Get(field));
}

// The counterpart of AddTexts for yes-or-no fields, with the same rule that the labels carry the
// alignment.
void AddFlags(ListingLines& lines, const ConfigRecord& config,
              std::initializer_list<Labelled<FlagField>> items) {
  for (const auto& [label, field] : items) {
    lines.push_back(std::string(label) + std::string(YesNo(config.Get(field))));
  }
}

// Copies both parts into a new string, so a caller may pass a temporary as the value; it has to
// live only until the call is over.
std::string Line(std::string_view label, std::string_view value) {
  return std::string(label) + std::string(value);
}

// A name from a table by a stored value; out of range gives fallback.
template <size_t N>
std::string_view Named(const std::array<std::string_view, N>& names, unsigned value,
                       std::string_view fallback) {
  // The value is unsigned, so one comparison covers the whole range: with three names, 2 gives the
  // last one and 3 gives the fallback. The result is a view into the table or of the fallback, so
  // both have to outlive its use.
  return value < N ? names[value] : fallback;
}

void AddSiteInformation(ListingLines& lines, const ConfigRecord& config) {
  namespace c = cfg;
  lines.push_back("  Site information");
  AddTexts(lines, config,
           {{"    Name          ", c::kName},
            {"    Location      ", c::kLocation},
            {"    SysOp         ", c::kSysOp},
            {"    Co-SysOp      ", c::kCoSysOp},
            {"    Phone 1       ", c::kPhone1},
            {"    Phone 2       ", c::kPhone2},
            {"    Phone 3       ", c::kPhone3},
            {"    Flags         ", c::kFlags}});
  // Zero is a setting of its own here and prints as words; 19200 prints as "19200 BPS".
  int32_t bps = config.Get(c::kMaxBps);
  lines.push_back(
      Line("    Max BPS       ", bps == 0 ? "Local only" : std::to_string(bps) + " BPS"));
}

// Fills up with blanks but does not shorten, so a text of the full width or more runs straight
// into what follows it.
std::string Padded(std::string text, size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

void AddSystemUsers(ListingLines& lines, const ConfigRecord& config) {
  static constexpr std::array<std::string_view, 3> kLevels = {"Normal", "Supervisor", "Remote"};
  lines.push_back("  System users");
  for (int i = 0; i < kUserCount; ++i) {
    FieldRecord user = config.User(i);
    std::string name = user.Get(user_field::kName);
    // Unnamed users are skipped but still counted, so the number printed is the place in the
    // record: if only the third has a name, the block shows User 3.
    if (name.empty()) continue;
    // The nine characters before the number and the nine it is padded to put the name at offset
    // 18, level with the values of the site information. The access level follows 36 characters
    // later, and a stored level of 3 or more prints as "Normal".
    lines.push_back("    User " + Padded(std::to_string(i + 1), 9) + Padded(name, 36) +
                    std::string(Named(kLevels, user.Get(user_field::kAccessLevel), "Normal")));
  }
}

// Paths are listed as stored, without a check that they exist; an unset one leaves its label with
// nothing behind it.
void AddPathnames(ListingLines& lines, const ConfigRecord& config) {
  namespace c = cfg;
  lines.push_back("  Pathnames");
  AddTexts(lines, config,
           {{"    System        ", c::kSystem},
            {"    Netmail       ", c::kNetmail},
            {"    Nodelist      ", c::kNodelist},
            {"    Inbound       ", c::kInbound},
            {"    SecInbound    ", c::kSecInbound},
            {"    AltInbound    ", c::kAltInbound},
            {"    FaxInbound    ", c::kFaxInbound},
            {"    Packets       ", c::kPackets},
            {"    Common        ", c::kCommon},
            {"    Temporary     ", c::kTemporary},
            {"    Swapping      ", c::kSwapping},
            {"    Semaphore 1   ", c::kSemaphore1},
            {"    Semaphore 2   ", c::kSemaphore2}});
}

void AddFilenames(ListingLines& lines, const ConfigRecord& config) {
  lines.push_back("  Filenames");
  AddTexts(lines, config,
           {{"    Reply msg     ", cfg::kReplyMsg},
            {"    USERNET       ", cfg::kUsernet},
            {"    PCBSTATS      ", cfg::kPcbstats},
            {"    Log file      ", cfg::kLogFile}});
}

// Prints the body of one task, without a heading, which AddTaskStatusFile supplies. The label
// "User on-line" occurs in both groups but reads different fields: the semaphore in the first
// group and the status in the second.
void AddTaskStatus(ListingLines& lines, const TaskStatusRecord& record) {
  namespace t = task_status_field;
  AddTexts(lines, record,
           {{"      Mailer alive   ", t::kMailerAlive},
            {"      Mailer asleep  ", t::kMailerAsleep},
            {"      Mail session   ", t::kMailSession},
            {"      User on-line   ", t::kUserOnlineSemaphore}});
  lines.push_back("");
  AddTexts(lines, record,
           {{"      Logging in     ", t::kLoggingIn},
            {"      Task inactive  ", t::kTaskInactive},
            {"      User on-line   ", t::kUserOnline},
            {"      Waiting call   ", t::kWaitingCall},
            {"      Task asleep    ", t::kTaskAsleep},
            {"      Session        ", t::kSession},
            {"      ZPTerminal     ", t::kZpTerminal}});
}

void AddTaskStatusFile(ListingLines& lines, const std::string& home) {
  lines.push_back("    Task status (default)");
  // The name is joined to home without a separator, so home has to end in one.
  std::optional<std::vector<TaskStatusRecord>> records =
      ReadTaskStatusFile(home + std::string(kTaskStatusFileName));
  // Any failed read is reported as a missing file, and the rest of the listing goes on after this
  // line.
  if (!records) {
    lines.push_back("      File not found");
    return;
  }
  for (size_t i = 0; i < records->size(); ++i) {
    // The first record belongs under the default heading written above, so headings start with the
    // second record, which is numbered task 2.
    if (i > 0) {
      lines.push_back("");
      lines.push_back("    Task status (task " + std::to_string(i + 1) + ")");
    }
    AddTaskStatus(lines, (*records)[i]);
  }
}

// The task status comes from its own file under home, while the names after it come from the
// configuration record; the empty lines here separate the heading, the file's part and the
// record's part.
void AddSemaphores(ListingLines& lines, const ConfigRecord& config, const std::string& home) {
  namespace c = cfg;
  lines.push_back("  Semaphores");
  lines.push_back("");
  AddTaskStatusFile(lines, home);
  lines.push_back("");
  AddTexts(lines, config,
           {{"    Toss mail     ", c::kTossMail},
            {"    Scan msgbase  ", c::kScanMsgbase},
            {"    Process .TIC  ", c::kProcessTic},
            {"    Force toss    ", c::kForceToss},
            {"    Force .TIC    ", c::kForceTic},
            {"    New local     ", c::kNewLocal},
            {"    New echomail  ", c::kNewEchomail},
            {"    New netmail   ", c::kNewNetmail},
            {"    ECHOMAIL.JAM  ", c::kEchomailJam},
            {"    NETMAIL.JAM   ", c::kNetmailJam},
            {"    Received      ", c::kReceived},
            {"    ZPMGR online  ", c::kZpmgrOnline}});
}

// Shared by all the external utilities. The caller writes the name above the entry, and the whole
// entry is printed even when no program is set.
void AddProgramEntry(ListingLines& lines, const ExternalProgram& program) {
  namespace p = program_field;
  lines.push_back(Line("      Program file       ", program.Get(p::kProgramFile)));
  // The byte C3h is a branch in code page 437 and C0h is the last branch, so the lines so marked
  // hang below the one before them. Each takes the place of one blank in the label, which keeps
  // the values in line.
  lines.push_back(
      Line("      \xC3"
           "Switches          ",
           program.Get(p::kSwitches)));
  lines.push_back(
      Line("      \xC3"
           "Memory            ",
           std::to_string(program.Get(p::kMemory)) + " kB"));
  lines.push_back(
      Line("      \xC0"
           "New task          ",
           YesNo(program.Get(p::kNewTask))));
  lines.push_back(Line("      Disable rescan     ", YesNo(program.Get(p::kDisableRescan))));
  lines.push_back(Line("      Freeze ZenoPost    ", YesNo(program.Get(p::kFreezeZenoPost))));
  lines.push_back(Line("      Create semaphore   ", program.Get(p::kCreateSemaphore)));
  int32_t space = program.Get(p::kMinimumDiskspace);
  // One stored number steers two lines: at zero both this one and the drives line say "Disabled",
  // whatever drives are stored.
  lines.push_back(
      Line("      Minimum diskspace  ", space == 0 ? "Disabled" : std::to_string(space) + " kB"));
  // The literal is split after the escape because a hexadecimal escape takes in as many hex digits
  // as follow, and the C of "Check" would become part of it.
  lines.push_back(
      Line("      \xC0"
           "Check drives      ",
           space == 0 ? "Disabled" : CheckDriveLetters(program)));
}

void AddExternalUtilities(ListingLines& lines, const ConfigRecord& config) {
  namespace c = cfg;
  // The table sets the order of the listing. The count is part of the type, so it has to grow with
  // a new row or the code will not compile.
  static const std::array<std::pair<std::string_view, ProgramSlot>, 14> kUtilities = {{
      {"Mail reader", c::kMailReader},
      {"Msg editor", c::kMsgEditor},
      {"Node manager", c::kNodeManager},
      {"Fax viewer", c::kFaxViewer},
      {"Editor", c::kEditor},
      {"Toss mail", c::kTossMailProgram},
      {"Scan mail", c::kScanMail},
      {"Toss files", c::kTossFiles},
      {"Import mail", c::kImportMail},
      {"Upd nodelist", c::kUpdNodelist},
      {"Session start", c::kSessionStart},
      {"Session end", c::kSessionEnd},
      {"Caller in", c::kCallerIn},
      {"Caller out", c::kCallerOut},
  }};
  lines.push_back("  External utilities");
  for (const auto& [name, slot] : kUtilities) {
    // The empty line goes before each utility, which also parts the first one from the heading;
    // the line after the last comes from SystemDataBody.
    lines.push_back("");
    lines.push_back("    " + std::string(name));
    AddProgramEntry(lines, config.Get(slot));
  }
}

void AddOptions(ListingLines& lines, const ConfigRecord& config) {
  // The position in the table is the stored value, so the order may not be changed for looks: 0 is
  // "XMS/EMS/Disk" and 4 is "XMS/Disk". Both 9 and anything above it print "None".
  static constexpr std::array<std::string_view, 10> kSwapMethods = {
      "XMS/EMS/Disk", "EMS/XMS/Disk", "XMS/EMS", "EMS/XMS", "XMS/Disk",
      "EMS/Disk",     "XMS",          "EMS",     "Disk",    "None"};
  lines.push_back("  Options");
  lines.push_back(
      Line("    Swap method     ", Named(kSwapMethods, config.Get(cfg::kSwapMethod), "None")));
  lines.push_back(Line("    Output visible  ", YesNo(config.Get(cfg::kOutputVisible))));
}

void AddGlobalOptions(ListingLines& lines, const ConfigRecord& config) {
  namespace c = cfg;
  // Indexed by the stored value, 0 to 3; any higher one prints "Disabled".
  static constexpr std::array<std::string_view, 4> kBbs = {"RemoteAccess 2.0x", "Concord 0.01",
                                                           "ProBoard 2.0x", "PCBoard 15.x"};
  lines.push_back("  Global options");
  lines.push_back(Line("    Your country code  ", std::to_string(config.Get(c::kYourCountryCode))));
  lines.push_back(Line("    Screen blanking    ", YesNo(config.Get(c::kScreenBlanking))));
  lines.push_back(
      Line("    Time format        ", config.Get(c::kTimeFormat24Hrs) ? "24 hrs" : "12 hrs"));
  lines.push_back(Line("    Enable bright BG     ", YesNo(config.Get(c::kEnableBrightBg))));
  lines.push_back(
      Line("    \xC0"
           "Reset bright BG     ",
           YesNo(config.Get(c::kResetBrightBg))));
  // Fixed text: no field of the record is read for this line.
  lines.push_back("    Mailer version     ZenoPost 2.29");
  lines.push_back(
      Line("    BBS software       ", Named(kBbs, config.Get(c::kBbsSoftware), "Disabled")));
  lines.push_back(Line("    Active nodes       ", std::to_string(config.Get(c::kActiveNodes))));
  // Split after the escape for the D of "Display", which is a hex digit too.
  lines.push_back(
      Line("    \xC0"
           "Display info      ",
           YesNo(config.Get(c::kDisplayInfo))));
  lines.push_back(Line("    Announce users     ", YesNo(config.Get(c::kAnnounceUsers))));
  // Zero means disabled. std::to_string promotes the byte to int, so 5 prints as the digit and not
  // as a character with that code.
  uint8_t bbs_node = config.Get(c::kInstlToTheBbs);
  lines.push_back(
      Line("    Inst'l to the BBS  ", bbs_node == 0 ? "Disabled" : std::to_string(bbs_node)));
}

void AddMultitasker(ListingLines& lines, const ConfigRecord& config) {
  // The fallback equals the first name, so a stored value of 4 or more is listed just like 0.
  static constexpr std::array<std::string_view, 4> kKinds = {"Detect", "BIOS", "DESQview", "OS/2"};
  lines.push_back("  Multitasker options");
  lines.push_back(
      Line("    Multitasker       ", Named(kKinds, config.Get(cfg::kMultitasker), "Detect")));
}

// Twelve keys to a group: index 0 is F1, 11 is F12, 12 is Shift-F1 and 23 is Shift-F12. From 24 on
// the Shift names would repeat, so the numbering holds for two groups.
std::string FunctionKeyName(int index) {
  std::string name = "F" + std::to_string(index % 12 + 1);
  return index < 12 ? name : "Shift-" + name;
}

void AddFunctionKeys(ListingLines& lines, const ConfigRecord& config) {
  namespace p = program_field;
  static constexpr std::array<std::string_view, 5> kSwap = {"Disabled", "XMS", "EMS", "Disk",
                                                            "Anywhere"};
  lines.push_back("  Function keys");
  for (int i = 0; i < kFunctionKeyCount; ++i) {
    ExternalProgram key = config.Get(cfg::FunctionKey(i));
    std::string description = key.Get(p::kProgramTitle);
    // The description decides whether a key counts as used: without one the key is left out even
    // if it has a program file. The name comes from the index, so skipped keys do not shift those
    // after them.
    if (description.empty()) continue;
    lines.push_back("    " + FunctionKeyName(i));
    lines.push_back(Line("      Description    ", description));
    lines.push_back(Line("      Program file   ", key.Get(p::kProgramFile)));
    lines.push_back(
        Line("      \xC3"
             "Switches      ",
             key.Get(p::kSwitches)));
    // A stored swap value outside the five names prints as "Disabled", the same as 0.
    lines.push_back(
        Line("      \xC3"
             "Swap          ",
             Named(kSwap, key.Get(p::kSwap), "Disabled")));
    lines.push_back(
        Line("      \xC0"
             "New task      ",
             YesNo(key.Get(p::kNewTask))));
  }
}

// The one block that needs the record writable, which is why SystemDataBody takes it without
// const.
void AddAudioControl(ListingLines& lines, ConfigRecord& config) {
  namespace c = cfg;
  lines.push_back("  Audio control");
  AddFlags(lines, config,
           {{"    Clock             ", c::kClock},
            {"    BBS caller        ", c::kBbsCaller},
            {"    Session started   ", c::kSessionStarted},
            {"    Session ended     ", c::kSessionEnded},
            {"    Mail waiting      ", c::kMailWaiting},
            {"    Fax waiting       ", c::kFaxWaiting},
            {"    Fatal error       ", c::kFatalError}});
  // Has to run before the times are listed, so the lines show the corrected values. The test looks
  // at the length alone: "7:30" has four characters and becomes "00:00", while any five characters
  // stay. The change is made in the caller's record and remains there after the export.
  for (StringField time : {c::kAudioStartTime, c::kAudioEndTime}) {
    if (config.Get(time).size() != 5) config.Set(time, "00:00");
  }
  AddTexts(lines, config,
           {{"    Audio start time  ", c::kAudioStartTime},
            {"    Audio end time    ", c::kAudioEndTime}});
}

void AddColors(ListingLines& lines, const ConfigRecord& config) {
  // Pairs each label with its colour slot. The rows stand in listing order and not in slot order,
  // so the number must move with its label.
  static constexpr std::array<std::pair<std::string_view, int>, 11> kColors = {{
      {"    Header            ", 0},
      {"    Highlight         ", 7},
      {"    Data entry        ", 6},
      {"    Error             ", 9},
      {"    Normal text       ", 10},
      {"    Frame             ", 13},
      {"    Titles            ", 1},
      {"    Window text       ", 12},
      {"    Window frames     ", 14},
      {"    Window select     ", 15},
      {"    Window highlight  ", 16},
  }};
  lines.push_back("  Colors");
  for (const auto& [label, slot] : kColors) {
    // The stored attribute is printed as a decimal number: 1Fh appears as 31.
    lines.push_back(Line(label, std::to_string(config.Get(cfg::Colour(slot)))));
  }
}

// The mark before each label is plain text of the listing. The DEBUG line shows its own flag, and
// the flags above it are listed as stored even when that one is set.
void AddLogOptions(ListingLines& lines, const ConfigRecord& config) {
  namespace c = cfg;
  lines.push_back("  Log options");
  AddFlags(lines, config,
           {{"    ! Fatal errors             ", c::kFatalErrors},
            {"    ? Other errors             ", c::kOtherErrors},
            {"    $ Accounting info          ", c::kAccountingInfo},
            {"    * Received files           ", c::kReceivedFiles},
            {"    + Brief messages           ", c::kBriefMessages},
            {"    - Trivial messages         ", c::kTrivialMessages},
            {"    : Existing semaphores      ", c::kExistingSemaphores},
            {"    % Transfer messages        ", c::kTransferMessages},
            {"    # Password errors          ", c::kPasswordErrors},
            {"    ~ Session information      ", c::kSessionInformation},
            {"      DEBUG: All of the above  ", c::kDebugAllOfTheAbove}});
}

void AddProtection(ListingLines& lines, const ConfigRecord& config) {
  namespace c = cfg;
  lines.push_back("  Protection");
  // Tells only whether a password value is set; the value itself does not go into the listing.
  lines.push_back(Line("    Password          ", YesNo(config.Get(c::kPassword) != 0)));
  AddFlags(lines, config,
           {{"    Quit              ", c::kProtectQuit},
            {"    DOS shell         ", c::kProtectDosShell},
            {"    Function keys     ", c::kProtectFunctionKeys},
            {"    Request files     ", c::kProtectRequestFiles},
            {"    Forced poll       ", c::kProtectForcedPoll},
            {"    Nodelist          ", c::kProtectNodelist},
            {"    Editor            ", c::kProtectEditor},
            {"    Setup             ", c::kProtectSetup},
            {"    Utilities         ", c::kProtectUtilities},
            {"    Fax viewer        ", c::kProtectFaxViewer}});
}

}  // namespace

// The order of the calls is the order of the listing, and each helper appends to the same vector.
// The record is passed on as it is, so the change AddAudioControl may make reaches the caller.
ListingLines SystemDataBody(ConfigRecord& config, const std::string& home) {
  ListingLines lines = {"System data", ""};
  // Runs one section and closes it with an empty line, so the helpers need no knowledge of what
  // follows them. It holds lines by reference and works only while this function runs.
  auto block = [&](auto add) {
    add();
    lines.push_back("");
  };
  block([&] { AddSiteInformation(lines, config); });
  block([&] { AddSystemUsers(lines, config); });
  block([&] { AddPathnames(lines, config); });
  block([&] { AddFilenames(lines, config); });
  block([&] { AddSemaphores(lines, config, home); });
  block([&] { AddExternalUtilities(lines, config); });
  block([&] { AddOptions(lines, config); });
  // A title without indentation, like "System data" at the top: the sections from here to the end
  // belong under it.
  lines.push_back("Miscellaneous");
  lines.push_back("");
  block([&] { AddGlobalOptions(lines, config); });
  block([&] { AddMultitasker(lines, config); });
  block([&] { AddFunctionKeys(lines, config); });
  block([&] { AddAudioControl(lines, config); });
  block([&] { AddColors(lines, config); });
  block([&] { AddLogOptions(lines, config); });
  // Called outside block because FramedListing adds the empty line before the end mark; a second
  // one would show up here otherwise.
  AddProtection(lines, config);
  return lines;
}

}  // namespace zpm
