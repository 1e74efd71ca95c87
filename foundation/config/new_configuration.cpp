#include "foundation/config/new_configuration.h"

#include <string>

#include "foundation/config/config_loader.h"
#include "foundation/records/task_status_record.h"
#include "platform/base/environment.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

void SetNodeDefaults(ConfigRecord& r) {
  r.Set(cfg::kBlackoutTimer, 0);
  r.Set(cfg::kOutputVisible, 1);
  r.Set(cfg::kActiveNodes, 1);
  r.Set(cfg::kDisplayInfo, 1);
  r.Set(cfg::kInstlToTheBbs, 2);
  r.Set(cfg::kMultitasker, 1);
  r.Set(cfg::kMailerVersion, 0);
  r.Set(cfg::kBbsSoftware, 0);
  r.Set(cfg::kSwapMethod, 0);
  r.Set(cfg::kLogOptions, 0);
  r.Set(cfg::kDebugAllOfTheAbove, true);
  r.Set(cfg::kAudioStartTime, "00:00");
  r.Set(cfg::kAudioEndTime, "00:00");
}

void SetSemaphoreDefaults(ConfigRecord& r) {
  r.Set(cfg::kNewEchomail, "FMNEWCNF.*");
  r.Set(cfg::kNewNetmail, "FMNEWNET.*");
  r.Set(cfg::kReceived, "RECEIVED.*");
  r.Set(cfg::kZpmgrOnline, "RABUSY.$NODE$");
  r.Set(cfg::kEchomailJam, "ECHOMAIL.JAM");
  r.Set(cfg::kNetmailJam, "NETMAIL.JAM");
}

std::string TemporaryDefault() {
  std::string temp = GetEnv("TEMP");
  if (temp.empty()) return ".\\";
  if (!IsSeparator(temp.back())) temp += '\\';
  return temp;
}

void SetPathDefaults(ConfigRecord& r) {
  r.Set(cfg::kTemporary, TemporaryDefault());
  r.Set(cfg::kSwapping, ".\\");
  r.Set(cfg::kSemaphore1, "$[ZP]\\");
  r.Set(cfg::kSystem, "$[ZPMGR]\\");
  r.Set(cfg::kNetmail, "$[ZP]\\NETMAIL\\");
  r.Set(cfg::kNodelist, "$[ZP]\\NODELIST\\");
  r.Set(cfg::kSecInbound, "$[ZP]\\IN\\");
  r.Set(cfg::kInbound, "$[ZP]\\IN\\");
  r.Set(cfg::kReplyMsg, "$[ZPMGR]\\MSGREPLY.MGR");
  r.Set(cfg::kLogFile, "$[ZPMGR]\\ZPMGR.LOG");
}

void SetProgramFile(ConfigRecord& r, ProgramSlot slot, std::string_view file) {
  ExternalProgram program = r.Get(slot);
  program.Set(program_field::kProgramFile, file);
  r.Set(slot, program);
}

void SetProgramDefaults(ConfigRecord& r) {
  SetProgramFile(r, cfg::kScanMail, "$[ZPMGR]\\BATCH\\SCANMAIL.BAT");
  SetProgramFile(r, cfg::kTossMailProgram, "$[ZPMGR]\\BATCH\\TOSSMAIL.BAT");
  SetProgramFile(r, cfg::kTossFiles, "$[ZPMGR]\\BATCH\\TOSSFILE.BAT");
  // The nodelist compiler of this suite, found along PATH; without arguments it
  // takes its directories from this configuration.
  SetProgramFile(r, cfg::kUpdNodelist, "zpmnlc");
  SetProgramFile(r, cfg::kMailReader, "$[ZP]\\ZE.EXE");
  SetProgramFile(r, cfg::kNodeManager, "$[ZP]\\ZPNC.EXE");
}

void SetColourDefaults(ConfigRecord& r) {
  r.Set(cfg::kHeader, 2);
  r.Set(cfg::kTitles, 30);
  r.Set(cfg::kDataEntry, 3);
  r.Set(cfg::kHighlight, 14);
  r.Set(cfg::kClockColour, 7);
  r.Set(cfg::kError, 12);
  r.Set(cfg::kNormalText, 3);
  r.Set(cfg::kFrame, 1);
  r.Set(cfg::kWindowText, 113);
  r.Set(cfg::kWindowFrames, 116);
  r.Set(cfg::kWindowSelect, 14);
  r.Set(cfg::kWindowHighlight, 127);
}

}  // namespace

ConfigRecord DefaultConfiguration() {
  // Function keys, the other utilities, the users (no name, no password, level
  // Normal) and the rules stay all zero.
  ConfigRecord record;
  StampSignature(record);
  SetNodeDefaults(record);
  SetSemaphoreDefaults(record);
  SetPathDefaults(record);
  SetProgramDefaults(record);
  SetColourDefaults(record);
  return record;
}

ConfigRecord NewConfiguration(std::string_view home_directory) {
  ConfigRecord record = DefaultConfiguration();
  CreateDefaultTaskStatusFile(std::string(home_directory) + std::string(kTaskStatusFileName),
                              record.Get(cfg::kSemaphore1));
  return record;
}

}  // namespace zpm
