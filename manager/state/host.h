// The multitasking host the programs run under, and how they give back the time
// they do not need.
//
// DetectHost runs the classic installation checks of the DOS multitaskers in a fixed
// order against a HostProbe; on Linux the probe answers none of them. The answers
// are kept in a HostInfo that the program passes around. Waiting loops call
// ReleaseTimeSlice, which blocks on the keyboard for a short while, so an idle
// program uses next to no CPU.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/config/config_record.h"
#include "platform/terminal/keyboard.h"

namespace zpm {

enum class HostKind : uint8_t {
  kNone = 0,
  kDesqview = 1,
  kTopView = 2,  // a TopView-compatible host
  kOs2 = 3,
  kWindowsEnhanced = 4,
  kDoubleDos = 5,
  kWindowsStandard = 6,  // Windows in real or standard mode
  kTaskSwitcher = 7,     // the DOS task switcher
  kMdosPlus = 8,
  kInt15Host = 9,  // answers INT 15h, AX=0000h with DX=0798h
  kWindowsNt = 10,
};

// What AnnounceHost named; the exit routine restores the OS/2 title under kOs2.
enum class HostLabel : uint8_t { kNone = 0, kDesqview = 1, kOs2 = 2, kWindows = 3, kWindowsNt = 4 };

// The answers of the installation checks, register by register.
class HostProbe {
 public:
  virtual ~HostProbe() = default;
  struct DesqviewAnswer {  // INT 21h AX=2B01h CX=4445h DX=5351h
    uint8_t al = 0xFF;
    uint16_t bx = 0;
  };
  struct DosVersion {  // INT 21h AH=30h
    uint8_t major = 0;
    uint8_t minor = 0;
  };
  struct WindowsAnswer {  // INT 2Fh AX=1600h
    uint8_t al = 0;
    uint8_t ah = 0;
  };
  struct SwitcherAnswer {  // INT 2Fh AX=4B02h BX=0 ES:DI=0:0
    uint16_t ax = 0x4B02;
    uint32_t es_di = 0;
  };
  virtual DesqviewAnswer Desqview() = 0;
  virtual uint16_t TopViewBx() = 0;  // INT 15h AX=1022h BX=0: BX after the call
  virtual DosVersion Dos() = 0;
  virtual WindowsAnswer WindowsEnhanced() = 0;
  virtual uint8_t DoubleDosAl() = 0;         // INT 21h AX=F400h
  virtual uint16_t WindowsStandardAx() = 0;  // INT 2Fh AX=4680h: AX after the call
  virtual SwitcherAnswer TaskSwitcher() = 0;
  virtual std::string BytesBeforeInt21Entry() = 0;  // the five bytes before the handler
  virtual uint16_t Int15Dx() = 0;                   // INT 15h AX=0000h: DX after the call
  // Sets the title of an OS/2 session.
  virtual void SetSessionTitle(std::string_view title) = 0;
};

// Linux: no DOS multitasker is there, so every check fails (the host is kind 0).
class LinuxHostProbe : public HostProbe {
 public:
  DesqviewAnswer Desqview() override { return {}; }
  uint16_t TopViewBx() override { return 0; }
  DosVersion Dos() override { return {5, 0}; }
  WindowsAnswer WindowsEnhanced() override { return {}; }
  uint8_t DoubleDosAl() override { return 0; }
  uint16_t WindowsStandardAx() override { return 0x4680; }
  SwitcherAnswer TaskSwitcher() override { return {}; }
  std::string BytesBeforeInt21Entry() override { return {}; }
  uint16_t Int15Dx() override { return 0; }
  void SetSessionTitle(std::string_view) override {}
};

struct HostInfo {
  HostKind kind = HostKind::kNone;
  HostLabel label = HostLabel::kNone;
  // What the checks returned, for HostVersion.
  uint16_t desqview_version = 0;
  HostProbe::WindowsAnswer windows;
  HostProbe::DosVersion dos;
};

// Runs the checks in their order; the first that holds gives the kind.
HostInfo DetectHost(HostProbe& probe);

// Major number in the high byte, minor in the low byte, for DESQview, OS/2 and
// Windows in enhanced mode; 0 for every other host.
uint16_t HostVersion(const HostInfo& host);

// The wait of one time slice, in milliseconds.
constexpr int kTimeSliceMs = 30;

// Gives up the rest of the time slice: blocks until input arrives or kTimeSliceMs
// have passed. On Linux every kind of host is served the same way, since no host
// here notices an idle DOS session by itself.
void ReleaseTimeSlice(Keyboard& keyboard);

// The title of the task manager's OS/2 session, and what it is set to on exit.
inline constexpr std::string_view kSessionTitle = "ZPMGR 1.00";
inline constexpr std::string_view kExitSessionTitle = "\"\"";

// Where AnnounceHost reports: a log character and a text, as WriteStatus takes them.
using HostReport = std::function<void(char log_character, const std::string& text)>;

// The startup report of the task manager: names the host ("Running under ...") or
// "Generic time slicing support detected", sets host.label and, under OS/2, the
// session title. no_detection (the -Nomuld switch) reports nothing.
void AnnounceHost(HostInfo& host, bool no_detection, HostProbe& probe, const HostReport& report);

// Under a named host the screen blanker stays off: repeated after every
// configuration load.
void ApplyHostToConfiguration(const HostInfo& host, ConfigRecord& config);

// On exit: an OS/2 session gets its title back.
void RestoreSessionTitle(const HostInfo& host, HostProbe& probe);

}  // namespace zpm
