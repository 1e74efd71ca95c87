// SETUP.MGR: the one 21683-byte record that holds every setting, with its fields
// named after their setup labels, and the data derived from it after a load.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "foundation/records/external_program.h"
#include "foundation/records/field_record.h"

namespace zpm {

constexpr size_t kConfigSize = 21683;
constexpr size_t kUserEntrySize = 45;
constexpr size_t kRuleSize = 415;
constexpr int kUserCount = 10;
constexpr int kRuleCount = 10;
constexpr int kFunctionKeyCount = 24;
constexpr int kFaxSpecCount = 10;
constexpr int kPaletteSize = 17;

// Where an ExternalProgram record stands in the configuration.
struct ProgramSlot {
  uint16_t offset;
};

namespace cfg {
inline constexpr uint16_t kSignatureOffset = 0x0000;  // "VKS1" and a zero byte
inline constexpr uint16_t kVersionOffset = 0x0005;    // "100SW", no length byte

inline constexpr ByteField kBlackoutTimer{0x005E};
inline constexpr ByteField kOutputVisible{0x005F};
inline constexpr ByteField kActiveNodes{0x0060};
inline constexpr ByteField kDisplayInfo{0x0061};
inline constexpr ByteField kInstlToTheBbs{0x0062};
inline constexpr ByteField kMultitasker{0x0063};
inline constexpr ByteField kMailerVersion{0x0064};
inline constexpr ByteField kBbsSoftware{0x0065};
inline constexpr ByteField kSwapMethod{0x0066};

inline constexpr WordField kAudioControl{0x0068};
inline constexpr FlagField kClock{0x0068, 0};
inline constexpr FlagField kBbsCaller{0x0068, 1};
inline constexpr FlagField kSessionStarted{0x0068, 2};
inline constexpr FlagField kSessionEnded{0x0068, 3};
inline constexpr FlagField kMailWaiting{0x0068, 4};
inline constexpr FlagField kFaxWaiting{0x0068, 5};
inline constexpr FlagField kFatalError{0x0068, 6};
inline constexpr StringField kAudioStartTime{0x006A, 5};
inline constexpr StringField kAudioEndTime{0x0070, 5};

inline constexpr WordField kLogOptions{0x0076};
inline constexpr FlagField kFatalErrors{0x0076, 0};
inline constexpr FlagField kOtherErrors{0x0076, 1};
inline constexpr FlagField kAccountingInfo{0x0076, 2};
inline constexpr FlagField kReceivedFiles{0x0076, 3};
inline constexpr FlagField kBriefMessages{0x0076, 4};
inline constexpr FlagField kTrivialMessages{0x0076, 5};
inline constexpr FlagField kExistingSemaphores{0x0076, 6};
inline constexpr FlagField kTransferMessages{0x0076, 7};
inline constexpr FlagField kPasswordErrors{0x0076, 8};
inline constexpr FlagField kSessionInformation{0x0076, 9};
inline constexpr FlagField kDebugAllOfTheAbove{0x0076, 10};

inline constexpr ByteField kAnnounceUsers{0x0078};
inline constexpr ByteField kVisibleNodes{0x0079};

// Fax file specifications: 10 x string[12], searched in FaxInbound.
inline constexpr StringField FaxFileSpec(int index) {
  return StringField{static_cast<uint16_t>(0x007C + 13 * index), 12};
}

// Colours: the 17 Palette slots; the labelled ones by name.
inline constexpr uint16_t kColoursOffset = 0x00FE;
inline constexpr ByteField Colour(int slot) {
  return ByteField{static_cast<uint16_t>(kColoursOffset + slot)};
}
inline constexpr ByteField kHeader{0x00FE};
inline constexpr ByteField kTitles{0x00FF};
inline constexpr ByteField kDataEntry{0x0104};
inline constexpr ByteField kHighlight{0x0105};
inline constexpr ByteField kClockColour{0x0106};
inline constexpr ByteField kError{0x0107};
inline constexpr ByteField kNormalText{0x0108};
inline constexpr ByteField kWindowText{0x010A};
inline constexpr ByteField kFrame{0x010B};
inline constexpr ByteField kWindowFrames{0x010C};
inline constexpr ByteField kWindowSelect{0x010D};
inline constexpr ByteField kWindowHighlight{0x010E};

inline constexpr WordField kOptionBits{0x010F};
inline constexpr FlagField kReadBlSys{0x010F, 0};
inline constexpr FlagField kScreenBlanking{0x010F, 1};
inline constexpr FlagField kTimeFormat24Hrs{0x010F, 2};
inline constexpr FlagField kEnableBrightBg{0x010F, 3};
inline constexpr FlagField kResetBrightBg{0x010F, 4};

inline constexpr WordField kYourCountryCode{0x0111};

inline constexpr WordField kProtection{0x0113};
inline constexpr FlagField kProtectQuit{0x0113, 0};
inline constexpr FlagField kProtectDosShell{0x0113, 1};
inline constexpr FlagField kProtectFunctionKeys{0x0113, 2};
inline constexpr FlagField kProtectRequestFiles{0x0113, 3};
inline constexpr FlagField kProtectForcedPoll{0x0113, 4};
inline constexpr FlagField kProtectNodelist{0x0113, 5};
inline constexpr FlagField kProtectEditor{0x0113, 6};
inline constexpr FlagField kProtectSetup{0x0113, 7};
inline constexpr FlagField kProtectUtilities{0x0113, 8};
inline constexpr FlagField kProtectFaxViewer{0x0113, 9};
// Check value of the manager password (see Crc32); 0 = none. Read it as unsigned.
inline constexpr LongField kPassword{0x0115};

// The twelve semaphore names, string[50] each, in file order.
inline constexpr int kSemaphoreNameCount = 12;
inline constexpr StringField SemaphoreName(int index) {
  return StringField{static_cast<uint16_t>(0x050F + 51 * index), 50};
}
inline constexpr StringField kForceToss = SemaphoreName(0);
inline constexpr StringField kForceTic = SemaphoreName(1);
inline constexpr StringField kTossMail = SemaphoreName(2);
inline constexpr StringField kScanMsgbase = SemaphoreName(3);
inline constexpr StringField kProcessTic = SemaphoreName(4);
inline constexpr StringField kNewEchomail = SemaphoreName(5);
inline constexpr StringField kNewNetmail = SemaphoreName(6);
inline constexpr StringField kNewLocal = SemaphoreName(7);
inline constexpr StringField kReceived = SemaphoreName(8);
inline constexpr StringField kZpmgrOnline = SemaphoreName(9);
inline constexpr StringField kEchomailJam = SemaphoreName(10);
inline constexpr StringField kNetmailJam = SemaphoreName(11);

// The fourteen paths, string[60] each, in file order.
inline constexpr int kPathCount = 14;
inline constexpr StringField PathField(int index) {
  return StringField{static_cast<uint16_t>(0x0971 + 61 * index), 60};
}
inline constexpr StringField kSystem = PathField(0);
inline constexpr StringField kTemporary = PathField(1);
inline constexpr StringField kSwapping = PathField(2);
inline constexpr StringField kSemaphore1 = PathField(3);
inline constexpr StringField kCommon = PathField(4);
inline constexpr StringField kPackets = PathField(5);
inline constexpr StringField kNetmail = PathField(6);
inline constexpr StringField kNodelist = PathField(7);
inline constexpr StringField kSecInbound = PathField(8);
inline constexpr StringField kInbound = PathField(9);
inline constexpr StringField kAltInbound = PathField(10);
inline constexpr StringField kFaxInbound = PathField(11);
inline constexpr StringField kUserbase = PathField(12);
inline constexpr StringField kSemaphore2 = PathField(13);

inline constexpr StringField kUsernet{0x0DF8, 50};
inline constexpr StringField kReplyMsg{0x0E2B, 50};
inline constexpr StringField kLogFile{0x0E5E, 50};
inline constexpr StringField kPcbstats{0x0E91, 50};

// F1..F12, then Shift-F1..Shift-F12 (index 0..23).
inline constexpr ProgramSlot FunctionKey(int index) {
  return ProgramSlot{static_cast<uint16_t>(0x0FC3 + kExternalProgramSize * index)};
}

inline constexpr uint16_t kSystemUsersOffset = 0x2ADB;

inline constexpr StringField kName{0x2C9D, 35};
inline constexpr StringField kSysOp{0x2CC1, 35};
inline constexpr StringField kCoSysOp{0x2CE5, 35};
inline constexpr StringField kLocation{0x2D09, 25};
inline constexpr StringField kPhone1{0x2D23, 35};
inline constexpr StringField kPhone2{0x2D47, 35};
inline constexpr StringField kPhone3{0x2D6B, 35};
inline constexpr StringField kFlags{0x2D8F, 50};
inline constexpr LongField kMaxBps{0x2DC2};

// The fourteen external utilities, in file order.
inline constexpr int kUtilityCount = 14;
inline constexpr ProgramSlot Utility(int index) {
  return ProgramSlot{static_cast<uint16_t>(0x314C + kExternalProgramSize * index)};
}
inline constexpr ProgramSlot kMailReader = Utility(0);
inline constexpr ProgramSlot kMsgEditor = Utility(1);
inline constexpr ProgramSlot kNodeManager = Utility(2);
inline constexpr ProgramSlot kEditor = Utility(3);
inline constexpr ProgramSlot kTossMailProgram = Utility(4);
inline constexpr ProgramSlot kScanMail = Utility(5);
inline constexpr ProgramSlot kTossFiles = Utility(6);
inline constexpr ProgramSlot kImportMail = Utility(7);
inline constexpr ProgramSlot kUpdNodelist = Utility(8);
inline constexpr ProgramSlot kSessionStart = Utility(9);
inline constexpr ProgramSlot kSessionEnd = Utility(10);
inline constexpr ProgramSlot kFaxViewer = Utility(11);
inline constexpr ProgramSlot kCallerIn = Utility(12);
inline constexpr ProgramSlot kCallerOut = Utility(13);

inline constexpr uint16_t kRulesOffset = 0x447D;
}  // namespace cfg

// A system user entry (45 bytes).
namespace user_field {
inline constexpr StringField kName{0, 35};
inline constexpr LongField kPassword{36};     // check value, 0 = none
inline constexpr ByteField kAccessLevel{40};  // 0 Normal, 1 Supervisor, 2 Remote
}  // namespace user_field

// A semaphore rule statement (415 bytes); its meaning belongs to the rules engine.
namespace rule_field {
inline constexpr WordField kStatement{0};
inline constexpr StringField kStatementArgument{2, 60};
inline constexpr WordField kAction{63};
inline constexpr StringField kActionArgument{65, 60};
inline constexpr uint16_t kProgramOffset = 126;
}  // namespace rule_field

class ConfigRecord : public FieldRecord {
 public:
  ConfigRecord() : FieldRecord(kConfigSize) {}
  explicit ConfigRecord(ByteRecord bytes) : FieldRecord(std::move(bytes)) {}
  using FieldRecord::Get;
  using FieldRecord::Set;

  ExternalProgram Get(ProgramSlot slot) const {
    return ExternalProgram(SliceFields(slot.offset, kExternalProgramSize));
  }
  void Set(ProgramSlot slot, const ExternalProgram& program) { PutFields(slot.offset, program); }

  // index 0..9
  FieldRecord User(int index) const {
    return FieldRecord(Slice(cfg::kSystemUsersOffset + kUserEntrySize * index, kUserEntrySize));
  }
  void SetUser(int index, const FieldRecord& user) {
    Put(cfg::kSystemUsersOffset + kUserEntrySize * index, user);
  }
  FieldRecord Rule(int index) const {
    return FieldRecord(Slice(cfg::kRulesOffset + kRuleSize * index, kRuleSize));
  }
  void SetRule(int index, const FieldRecord& rule) {
    Put(cfg::kRulesOffset + kRuleSize * index, rule);
  }
};

// The record with what a load derives from it.
struct Configuration {
  ConfigRecord record;
  // Common, or the BBS directory when Common is empty; always ends in "\".
  std::string node_info_directory;
  // Slots 1..22 (index 0 unused); 1..12 hold the full names of the twelve semaphore
  // names in file order, 13..22 stay empty.
  std::array<std::string, 23> primary_semaphores;
  std::array<std::string, 23> secondary_semaphores;
};

}  // namespace zpm
