/*
 * Identifies the multitasker and derives its version, name and label. DetectHost fills a HostInfo
 * from the probe; AnnounceHost then sets the label through HostName. ApplyHostToConfiguration and
 * RestoreSessionTitle go by the label, not the kind, so they have no effect until AnnounceHost has
 * named a host.
 */
#include "manager/state/host.h"

#include <optional>

namespace zpm {

HostInfo DetectHost(HostProbe& probe) {
  HostInfo host;
  // DESQview before 2.26 does not count; the TopView check may still find it.
  HostProbe::DesqviewAnswer desqview = probe.Desqview();
  // The major number is in the high byte and the minor in the low: 021Ah is 2 and 26.
  if (desqview.al != 0xFF && desqview.bx >= 0x021A) {
    host.kind = HostKind::kDesqview;
    host.desqview_version = desqview.bx;
    return host;
  }
  if (probe.TopViewBx() != 0) {
    host.kind = HostKind::kTopView;
    return host;
  }
  host.dos = probe.Dos();
  if (host.dos.major == 20) {
    host.kind = HostKind::kOs2;
    return host;
  }
  host.windows = probe.WindowsEnhanced();
  uint8_t al = host.windows.al;
  // These four values mean no enhanced mode; with any other, HostVersion takes AL as the major
  // number and AH as the minor.
  if (al != 0x00 && al != 0x01 && al != 0x80 && al != 0xFF) {
    host.kind = HostKind::kWindowsEnhanced;
    return host;
  }
  uint8_t double_dos = probe.DoubleDosAl();
  if (double_dos == 1 || double_dos == 2) {
    host.kind = HostKind::kDoubleDos;
  } else if (probe.WindowsStandardAx() == 0) {
    host.kind = HostKind::kWindowsStandard;
  } else if (HostProbe::SwitcherAnswer s = probe.TaskSwitcher(); s.es_di != 0 && s.ax == 0) {
    host.kind = HostKind::kTaskSwitcher;
  } else if (probe.BytesBeforeInt21Entry() == "MDOS+") {
    host.kind = HostKind::kMdosPlus;
  } else if (probe.Int15Dx() == 0x0798) {
    host.kind = HostKind::kInt15Host;
  } else if (host.dos.major == 30) {
    // Tested last, so a host found by any check above takes precedence over this DOS number.
    host.kind = HostKind::kWindowsNt;
  }
  return host;
}

uint16_t HostVersion(const HostInfo& host) {
  switch (host.kind) {
    case HostKind::kDesqview: return host.desqview_version;
    case HostKind::kWindowsEnhanced:
      return static_cast<uint16_t>((host.windows.al << 8) | host.windows.ah);
    case HostKind::kOs2:  // DOS 20.30 is OS/2 2.30 / 10 = 0203h
      // One division serves both bytes: 20.10 gives (5120 + 10) / 10 = 513 = 0201h, major 2 and
      // minor 1.
      return static_cast<uint16_t>((host.dos.major * 256 + host.dos.minor) / 10);
    default: return 0;
  }
}

void ReleaseTimeSlice(Keyboard& keyboard) { keyboard.WaitForInput(kTimeSliceMs); }

namespace {

std::string VersionText(uint16_t version) {
  // The minor number is not padded: 0203h reads "2.3" and 020Ah reads "2.10".
  return std::to_string(version >> 8) + "." + std::to_string(version & 0xFF);
}

// The host's name for the report, and the label it gets; no value for a host that
// goes unnamed.
std::optional<std::string> HostName(HostInfo& host, HostProbe& probe) {
  uint16_t version = HostVersion(host);
  switch (host.kind) {
    case HostKind::kOs2:
      host.label = HostLabel::kOs2;
      probe.SetSessionTitle(kSessionTitle);
      return version == 0x0203 ? std::string("OS/2 WARP") : "OS/2 " + VersionText(version);
    case HostKind::kDesqview:
      host.label = HostLabel::kDesqview;
      return "DESQview " + VersionText(version);
    case HostKind::kWindowsEnhanced:
      host.label = HostLabel::kWindows;
      return std::string((version >> 8) == 4 ? "Windows '95 " : "Windows ") + VersionText(version);
    case HostKind::kWindowsNt: host.label = HostLabel::kWindowsNt; return std::string("Windows NT");
    // The label stays kNone here, so such a host gets the generic report and keeps its screen
    // blanking setting.
    default: return std::nullopt;
  }
}

}  // namespace

void AnnounceHost(HostInfo& host, bool no_detection, HostProbe& probe, const HostReport& report) {
  // Leaves the label unset too, so the blanking setting and the session title are not touched
  // later.
  if (no_detection) return;
  if (std::optional<std::string> name = HostName(host, probe)) {
    report('+', "Running under " + *name);
  } else {
    report(' ', "Generic time slicing support detected");
  }
}

void ApplyHostToConfiguration(const HostInfo& host, ConfigRecord& config) {
  if (host.label != HostLabel::kNone) config.Set(cfg::kScreenBlanking, false);
}

void RestoreSessionTitle(const HostInfo& host, HostProbe& probe) {
  if (host.label == HostLabel::kOs2) probe.SetSessionTitle(kExitSessionTitle);
}

}  // namespace zpm
