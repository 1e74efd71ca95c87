// The real zpmcfg's User functions: a rule left without statement data turns
// Inactive, Beep needs no data, the action steps through all twelve and wraps, the
// list shows the summaries, and SETUP.MGR holds the rules as edited.
#include <gtest/gtest.h>

#include "foundation/config/config_record.h"
#include "tests/setup/zpmcfg_tmux.h"

namespace zpm::test {
namespace {

// Drives the setup program in a tmux pane, pairing each key with the text to wait for, so that a
// key is not sent into a screen that is still being drawn. Three rules are edited in turn, and
// each edit ends at the list, recognised by its help line. The captured list is then compared with
// lines built by ListLine. Last comes the save, after which the bytes of SETUP.MGR are read, so
// the file checks depend on every earlier step.
constexpr char kListHelp[] = "User definable functions";

// The order matters: an action's index here is also the number stored in the rule. Beep is
// kActions[3] and is saved as word 3, and Create semaphore is kActions[0] and is saved as word 0.
const char* const kActions[] = {"Create semaphore",    "Exit with an errorlevel",
                                "Forced poll",         "Beep",
                                "Log entry",           "Display",
                                "Scan NetMail folder", "Send an online message",
                                "Freeze mailer",       "Execute an external utility",
                                "Change node status",  "Force mailer to exit with an errorlevel"};

// A rule's line in the list: its number from column 4, the statement summary from
// column 16 and the action summary from column 47.
std::string ListLine(int number, const std::string& statement, const std::string& action) {
  // The text must not be longer than width, as the unsigned subtraction would wrap round. The
  // longest statement used here has 30 characters for a width of 31.
  auto pad = [](std::string text, size_t width) { return text.append(width - text.size(), ' '); };
  std::string shown = std::to_string(number);
  if (shown.size() < 2) shown = " " + shown;
  // The widths add up to the column positions: 4 + 12 = 16 for the statement and 16 + 31 = 47 for
  // the action. Padding the action to 22 also proves that nothing follows a short or empty
  // summary.
  return pad(" " + shown + " ", 12) + pad(statement, 31) + pad(action, 22);
}

TEST(ZpmcfgRules, TheRuleEditorKeepsCompleteRulesAndShowsTheirSummaries) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  // Declared before the session, so that it is destroyed after the session started with its
  // options.
  ZpmcfgOnDefaults home;
  TmuxSession session(ZpmcfgCommand(), home.Options());
  ASSERT_TRUE(session.WaitForText("Main menu")) << session.CapturePane();
  ASSERT_TRUE(PressSteps(session, ToUserFunctions()));
  // Rule 1: If exists with an action but no statement data.
  ASSERT_TRUE(PressSteps(session, {{"Enter", " User function 1 "},
                                   {"Enter", "If exists"},
                                   {"Down", ""},
                                   {"Down", ""},
                                   {"Down", "Action data"},
                                   {"Enter", kEditedField},
                                   Typed("FIRED.SEM"),
                                   Gone("Enter", kEditedField),
                                   {"Escape", kListHelp},
                                   {"Enter", " User function 1 "}}));
  // The window has to be closed and opened again to see this, because the statement changes on
  // closing. The action data typed above does not save the rule.
  EXPECT_TRUE(session.WaitForText("Statement      Inactive")) << session.CapturePane();
  // Rule 2: Beep without action data.
  ASSERT_TRUE(PressSteps(session, {{"Escape", kListHelp},
                                   {"Down", ""},
                                   {"Enter", " User function 2 "},
                                   {"Enter", "If exists"},
                                   {"Down", "Statement data"},
                                   {"Enter", kEditedField},
                                   Typed("X.SEM"),
                                   Gone("Enter", kEditedField),
                                   {"Down", ""},
                                   {"Enter", kActions[1]},
                                   {"Enter", kActions[2]},
                                   {"Enter", kActions[3]},
                                   {"Escape", kListHelp}}));
  // Rule 3: If exists NetMail, its action stepped once round all twelve.
  ASSERT_TRUE(PressSteps(session, {{"Down", ""},
                                   {"Enter", " User function 3 "},
                                   {"Enter", ""},
                                   {"Enter", ""},
                                   {"Enter", "If exists NetMail"},
                                   {"Down", ""},
                                   {"Enter", kEditedField},
                                   Typed("/F=A_USER /T=SYSOP"),
                                   Gone("Enter", kEditedField),
                                   {"Down", ""}}));
  // Step 1 shows kActions[1] and step 12 shows kActions[12 % 12], which is kActions[0]. The rule
  // therefore ends on Create semaphore, where it began. The label in front ties the name to the
  // Action item.
  for (int step = 1; step <= 12; ++step) {
    ASSERT_TRUE(
        PressSteps(session, {{"Enter", std::string("Action         ") + kActions[step % 12]}}));
  }
  ASSERT_TRUE(PressSteps(session, {{"Down", "Action data"},
                                   {"Enter", kEditedField},
                                   Typed("NETMAIL.SEM"),
                                   Gone("Enter", kEditedField),
                                   {"Escape", kListHelp}}));
  // The summaries from columns 16 and 47; the NetMail one is cut to its 30 columns.
  std::string list = session.CapturePane();
  // Rule 1 still has FIRED.SEM as action data, yet both of its summaries must be blank.
  EXPECT_NE(list.find(ListLine(1, "", "")), std::string::npos) << list;
  EXPECT_NE(list.find(ListLine(2, "Exists 'X.SEM'", "Beep")), std::string::npos) << list;
  EXPECT_NE(list.find(ListLine(3, "NetMail from A USER or to SYSO", "Create 'NETMAIL.SEM'")),
            std::string::npos)
      << list;
  // The save must come before the file is read below. The escaped bytes are the UTF-8 form of the
  // frame corner that follows the title.
  ASSERT_EQ(SaveFromSubMenuScreen(session, " User functions \xE2\x95\x95", kMiscellaneousMenu), 0)
      << session.CapturePane();

  struct Stored {
    int rule;
    size_t offset;
    std::vector<uint8_t> bytes;
  };
  // Rules count from 0 here and from 1 in the failure message. The {3, 0, 0} is the word 3, low
  // byte first, and a zero length for Beep's empty data. The NetMail argument is stored whole and
  // with its underscore, although the list cuts it and shows a blank.
  const Stored kStored[] = {
      {0, rule_field::kStatement.offset, {0, 0}},
      {1, rule_field::kStatement.offset, WordThenCounted(1, "X.SEM")},
      {1, rule_field::kAction.offset, {3, 0, 0}},
      {2, rule_field::kStatement.offset, WordThenCounted(3, "/F=A_USER /T=SYSOP")},
      {2, rule_field::kAction.offset, WordThenCounted(0, "NETMAIL.SEM")},
  };
  for (const Stored& stored : kStored) {
    EXPECT_EQ(
        FileBytes(home.dir, "mgr/SETUP.MGR",
                  cfg::kRulesOffset + kRuleSize * stored.rule + stored.offset, stored.bytes.size()),
        stored.bytes)
        << "rule " << stored.rule + 1 << " at " << stored.offset;
  }
}

}  // namespace
}  // namespace zpm::test
