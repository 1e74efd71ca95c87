// What every screen of the setup program works with: the screen, the launcher, the
// configuration record being edited and the run's directories and switches. One
// object, made by the startup and passed by reference to every menu and screen.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/config/config_record.h"
#include "foundation/ui/screen.h"

namespace zpm {

class Launcher;

struct SetupSession {
  Screen& screen;
  Launcher& launcher;
  ConfigRecord& config;  // edited in place; only the exit writes it

  std::string home;         // the manager's home directory, DOS form, ending in "\"
  std::string mailer;       // the mailer directory (ZP), ending in "\", or empty
  std::string config_file;  // SETUP.MGR, or what -C: named

  bool no_timer = false;           // -Notimer: the GoBackTimer never runs out
  bool new_configuration = false;  // the record was made in this run
  bool changed = false;            // set by edits the exit question must offer to save

  // CRC-32 of the record as it was when the main menu opened: a record that differs
  // from it at the exit counts as changed.
  uint32_t loaded_crc = 0;

  std::string last_edited_file{};  // F3/Alt-E offers the file edited last
};

}  // namespace zpm
