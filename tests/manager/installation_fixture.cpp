#include "tests/manager/installation_fixture.h"

#include <sstream>

#include "foundation/config/config_loader.h"
#include "foundation/config/config_writer.h"
#include "foundation/config/new_configuration.h"
#include "foundation/records/bl_sys.h"
#include "foundation/records/event_record.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_path.h"
#include "platform/terminal/cp437.h"

namespace zpm::test {
namespace {

// Configured paths are upper case, as the setup program stores them; the path layer
// finds the lower-case directories of the temporary tree.
std::string Upper(const std::string& path) { return UpperAscii(path); }

}  // namespace

Installation::Installation() {
  for (const char* sub : {"zp", "mgr", "sem", "sem2", "in", "netmail", "nodelist", "tmp"}) {
    dir_.MakeDir(sub);
  }
  config_ = NewConfiguration(Upper(ManagerDir()));
  config_.Set(cfg::kSemaphore1, Upper(SemaphoreDir()));
  config_.Set(cfg::kSemaphore2, Upper(Semaphore2Dir()));
  config_.Set(cfg::kInbound, Upper(dir_.Path("in/")));
  config_.Set(cfg::kNetmail, Upper(dir_.Path("netmail/")));
  config_.Set(cfg::kNodelist, Upper(dir_.Path("nodelist/")));
  config_.Set(cfg::kTemporary, Upper(dir_.Path("tmp/")));
  config_.Set(cfg::kSwapping, Upper(dir_.Path("tmp/")));
  config_.Set(cfg::kLogFile, Upper(ManagerDir() + "ZPMGR.LOG"));
  config_.Set(cfg::kLogOptions, 0x07FF);
  config_.Set(cfg::kDisplayInfo, 1);
  config_.Set(cfg::kVisibleNodes, 3);
  config_.Set(cfg::kActiveNodes, 3);
  config_.Set(cfg::kBbsSoftware, 255);
  config_.Set(cfg::kBlackoutTimer, 0);
  config_.Set(cfg::kOptionBits, 0);
  config_.Set(cfg::kAudioControl, 0);
  WriteConfig();
  WriteEvents(true);
  WriteBlSys();
}

void Installation::WriteConfig() const { WriteConfiguration(ManagerDir() + "SETUP.MGR", config_); }

void Installation::WriteEvents(bool with_default_event) const {
  EventRecord event;
  // Both variants write one record; they differ in the tag alone.
  event.Set(event_field::kTag, static_cast<uint8_t>(with_default_event ? '@' : 'E'));
  event.Set(event_field::kDays, 0x80);
  event.Set(event_field::kLengthHours, 23);
  event.Set(event_field::kLengthMinutes, 59);
  dir_.WriteBytes("mgr/EVENT.MGR", event.raw());
}

void Installation::WriteBlSys(bool with_main_aka) const {
  ByteRecord r(kBlSysSize);
  // The length is given because the literal holds a NUL, at which the string would otherwise end
  // after four characters.
  r.SetChars(0, 5, std::string("XaLu\0", 5));
  r.SetU16(5, 0x0100);
  r.SetChars(0x24BE, 71, Upper(MailerDir()));
  // Without a main address this word is zero, while the two after it keep their values.
  r.SetU16(0x26F8, with_main_aka ? 2 : 0);
  r.SetU16(0x26FA, 280);
  r.SetU16(0x26FC, 4711);
  dir_.WriteBytes("zp/BL.SYS", r.raw());
}

std::vector<std::pair<std::string, std::string>> Installation::Environment() const {
  return {{"ZP", MailerDir()}, {"ZPMGR", ManagerDir()},    {"ZPMGROPT", ""},
          {"PROMPT", "$p$g"},  {"TERM", "xterm-256color"}, {"LANG", "C.UTF-8"}};
}

std::vector<std::string> Installation::LogLines() const {
  std::vector<std::string> lines;
  if (!dir_.Exists("mgr/ZPMGR.LOG")) return lines;
  std::istringstream in(Utf8TextToCp437(dir_.Read("mgr/ZPMGR.LOG")));
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace zpm::test
