/*
 * Checks how the multitasker or operating system around the manager is recognised, announced and
 * acted on, with scripted answers in place of a real machine. DetectHost turns the probe's answers
 * into a HostInfo, AnnounceHost reports it and sets its label, and ApplyHostToConfiguration uses
 * that label to decide about the screen blanker. The announcement therefore has to come before the
 * configuration step. RestoreSessionTitle undoes, through the same probe, the title set while
 * announcing. The last test covers giving up a time slice, with a keyboard that records the waits
 * asked of it.
 */
#include "manager/state/host.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zpm {
namespace {

// A machine whose answers the test writes; by default it answers like plain DOS 6.22.
class ScriptedProbe : public HostProbe {
 public:
  DesqviewAnswer desqview;
  uint16_t topview_bx = 0;
  DosVersion dos{6, 22};
  WindowsAnswer windows;
  uint8_t double_dos_al = 0;
  // With this default no standard-mode Windows is found; the case below sets 0 to have one
  // reported.
  uint16_t windows_standard_ax = 0x4680;
  SwitcherAnswer switcher;
  // These bytes match no host, whereas the text "MDOS+" in the same place is recognised as one.
  std::string int21_bytes = "\xEB\x03\x90\x90\x90";
  uint16_t int15_dx = 0;
  // Keeps the titles in call order, so a test can check both the setting and the restoring.
  std::vector<std::string> titles;

  DesqviewAnswer Desqview() override { return desqview; }
  uint16_t TopViewBx() override { return topview_bx; }
  DosVersion Dos() override { return dos; }
  WindowsAnswer WindowsEnhanced() override { return windows; }
  uint8_t DoubleDosAl() override { return double_dos_al; }
  uint16_t WindowsStandardAx() override { return windows_standard_ax; }
  SwitcherAnswer TaskSwitcher() override { return switcher; }
  std::string BytesBeforeInt21Entry() override { return int21_bytes; }
  uint16_t Int15Dx() override { return int15_dx; }
  void SetSessionTitle(std::string_view title) override { titles.emplace_back(title); }
};

struct Report {
  char log_character = 0;
  std::string text;
  bool operator==(const Report&) const = default;
};

// Expected for plain DOS and also for hosts that are detected but have no label, such as DoubleDOS
// or a task switcher.
const std::string kGeneric = "Generic time slicing support detected";

// One scripted machine and what must come of it. The script changes just the answers that differ
// from plain DOS. The version holds the major number in the high byte and the minor in the low
// byte, so 2.26 is 0x021A.
struct HostCase {
  const char* name;
  std::function<void(ScriptedProbe&)> script;
  HostKind kind;
  uint16_t version;
  Report report;
  HostLabel label;
};

TEST(Host, DetectsAndAnnouncesEachHost) {
  const std::vector<HostCase> cases = {
      {"plain DOS", [](ScriptedProbe&) {}, HostKind::kNone, 0, {' ', kGeneric}, HostLabel::kNone},
      {"DESQview 2.26",
       [](ScriptedProbe& p) {
         // 0x1A is 26, the lowest version these cases accept; the next case has 0x19, which is 25,
         // and is refused.
         p.desqview = {0x02, 0x021A};
       },
       HostKind::kDesqview,
       0x021A,
       {'+', "Running under DESQview 2.26"},
       HostLabel::kDesqview},
      {"DESQview 2.25 is not DESQview",
       [](ScriptedProbe& p) {
         p.desqview = {0x02, 0x0219};
       },
       HostKind::kNone,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"DESQview 2.25 found by the TopView check",
       [](ScriptedProbe& p) {
         // The DESQview check still refuses 2.25, so the non-zero TopView answer decides. The
         // version stays 0 although BX holds one.
         p.desqview = {0x02, 0x0219};
         p.topview_bx = 0x0219;
       },
       HostKind::kTopView,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"no DESQview answer",
       [](ScriptedProbe& p) {
         // 0x0300 would be new enough, but the 0xFF beside it means there was no answer, so the
         // version must not be looked at.
         p.desqview = {0xFF, 0x0300};
       },
       HostKind::kNone,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"OS/2 Warp",
       [](ScriptedProbe& p) {
         // DOS 20.30 is expected as 0x0203 and 20.10 below as 0x0201: each half is a tenth of what
         // DOS reports.
         p.dos = {20, 30};
       },
       HostKind::kOs2,
       0x0203,
       {'+', "Running under OS/2 WARP"},
       HostLabel::kOs2},
      {"OS/2 2.1",
       [](ScriptedProbe& p) {
         p.dos = {20, 10};
       },
       HostKind::kOs2,
       0x0201,
       {'+', "Running under OS/2 2.1"},
       HostLabel::kOs2},
      {"Windows 95",
       [](ScriptedProbe& p) {
         p.windows = {0x04, 0x00};
       },
       HostKind::kWindowsEnhanced,
       0x0400,
       {'+', "Running under Windows '95 4.0"},
       HostLabel::kWindows},
      {"Windows 3.10",
       [](ScriptedProbe& p) {
         // The minor number is binary, so 0x0A is shown as 10, giving "3.10".
         p.windows = {0x03, 0x0A};
       },
       HostKind::kWindowsEnhanced,
       0x030A,
       {'+', "Running under Windows 3.10"},
       HostLabel::kWindows},
      {"Windows answer 80h is no Windows",
       [](ScriptedProbe& p) {
         p.windows = {0x80, 0x00};
       },
       HostKind::kNone,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"DoubleDOS",
       [](ScriptedProbe& p) { p.double_dos_al = 2; },
       HostKind::kDoubleDos,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"Windows standard mode",
       [](ScriptedProbe& p) { p.windows_standard_ax = 0; },
       HostKind::kWindowsStandard,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"task switcher",
       [](ScriptedProbe& p) {
         p.switcher = {0, 0x12340010};
       },
       HostKind::kTaskSwitcher,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"task switcher without an entry point",
       [](ScriptedProbe& p) {
         // The same answer as before with a zero entry point: without an address to call, the
         // switcher does not count.
         p.switcher = {0, 0};
       },
       HostKind::kNone,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"MDOS+",
       [](ScriptedProbe& p) { p.int21_bytes = "MDOS+"; },
       HostKind::kMdosPlus,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"INT 15h host",
       [](ScriptedProbe& p) { p.int15_dx = 0x0798; },
       HostKind::kInt15Host,
       0,
       {' ', kGeneric},
       HostLabel::kNone},
      {"Windows NT",
       [](ScriptedProbe& p) {
         p.dos = {30, 0};
       },
       HostKind::kWindowsNt,
       0,
       {'+', "Running under Windows NT"},
       HostLabel::kWindowsNt},
      {"first check wins",
       [](ScriptedProbe& p) {
         // Three hosts answer at once, and the DESQview check must win over Windows and OS/2.
         p.desqview = {0x02, 0x021A};
         p.windows = {0x04, 0x00};
         p.dos = {20, 30};
       },
       HostKind::kDesqview,
       0x021A,
       {'+', "Running under DESQview 2.26"},
       HostLabel::kDesqview},
  };
  for (const HostCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh probe for each case keeps one script's answers from leaking into the next.
    ScriptedProbe probe;
    c.script(probe);
    HostInfo host = DetectHost(probe);
    EXPECT_EQ(host.kind, c.kind);
    EXPECT_EQ(HostVersion(host), c.version);

    std::vector<Report> reports;
    AnnounceHost(host, false, probe, [&](char ch, const std::string& text) {
      reports.push_back({ch, text});
    });
    // Comparing the whole vector also proves that exactly one line was reported.
    EXPECT_EQ(reports, std::vector<Report>{c.report});
    EXPECT_EQ(host.label, c.label);

    // A named host keeps the screen blanker off, after every configuration load.
    ConfigRecord config;
    config.Set(cfg::kScreenBlanking, true);
    ApplyHostToConfiguration(host, config);
    // The label decides, not the kind: Windows 95 turns blanking off, while DoubleDOS, detected
    // but unlabelled, leaves it on.
    EXPECT_EQ(config.Get(cfg::kScreenBlanking), c.label == HostLabel::kNone);
  }
}

TEST(Host, Os2SessionTitleIsSetAndRestored) {
  ScriptedProbe probe;
  probe.dos = {20, 30};
  HostInfo host = DetectHost(probe);
  AnnounceHost(host, false, probe, [](char, const std::string&) {});
  RestoreSessionTitle(host, probe);
  // The restoring title is a pair of quote characters, not an empty string.
  EXPECT_EQ(probe.titles, (std::vector<std::string>{"ZPMGR 1.00", "\"\""}));

  ScriptedProbe windows;
  windows.windows = {0x04, 0x00};
  HostInfo other = DetectHost(windows);
  AnnounceHost(other, false, windows, [](char, const std::string&) {});
  RestoreSessionTitle(other, windows);
  EXPECT_TRUE(windows.titles.empty());
}

TEST(Host, NoDetectionSwitchAnnouncesNothing) {
  ScriptedProbe probe;
  probe.desqview = {0x02, 0x021A};
  HostInfo host = DetectHost(probe);
  int reports = 0;
  AnnounceHost(host, true, probe, [&](char, const std::string&) { ++reports; });
  EXPECT_EQ(reports, 0);
  // DESQview was detected, yet without the announcement the label stays kNone, so blanking
  // survives below.
  EXPECT_EQ(host.label, HostLabel::kNone);
  ConfigRecord config;
  config.Set(cfg::kScreenBlanking, true);
  ApplyHostToConfiguration(host, config);
  EXPECT_TRUE(config.Get(cfg::kScreenBlanking));
}

TEST(Host, LinuxProbeFindsNoHost) {
  LinuxHostProbe probe;
  EXPECT_EQ(DetectHost(probe).kind, HostKind::kNone);
}

// Has no keys to offer and returns from a wait at once, noting the milliseconds asked for.
class CountingKeyboard : public Keyboard {
 public:
  std::vector<int> waits;
  bool KeyWaiting() override { return false; }
  KeyEvent ReadKey() override { return {}; }
  void WaitForInput(int ms) override { waits.push_back(ms); }
};

TEST(Host, ReleasingTheSliceBlocksBriefly) {
  CountingKeyboard keyboard;
  ReleaseTimeSlice(keyboard);
  ASSERT_EQ(keyboard.waits.size(), 1u);
  // A wait of 0 would give no time away; the upper limit keeps the manager's loop responsive.
  EXPECT_GT(keyboard.waits[0], 0);
  EXPECT_LE(keyboard.waits[0], 100);
}

}  // namespace
}  // namespace zpm
