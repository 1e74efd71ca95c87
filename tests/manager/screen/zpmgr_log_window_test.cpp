// The log window of the real zpmgr around its dialogs: whatever the window gets while
// Alt-F or Alt-G covers it (the outbound's lines, a rule that fires meanwhile) is
// there once the dialog has gone, each row a line of ZPMGR.LOG in the file's order,
// and no piece of a frame is left behind, in the log window or below it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/config/rule_record.h"
#include "platform/files/dos_path.h"
#include "tests/manager/zpmgr_session.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace zpm::test {
namespace {

constexpr int kFirstLogRow = 3;
constexpr int kLastLogRow = 12;  // three node lines below
constexpr const char* kRuleText = "Rule fired under the dialog";

// A log file line "c HH:MM.SS  text" as the log window shows it: "c HH:MM text",
// cut to the window's 76 columns.
std::string AsShown(const std::string& file_line) {
  if (file_line.size() < 12 || file_line[7] != '.') return {};
  std::string shown = file_line.substr(0, 7) + " " + file_line.substr(12);
  shown.resize(std::min<size_t>(shown.size(), 76));
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

// The text between the frame's two vertical lines, without the blank after the left one.
std::string Inside(const std::string& row) {
  const std::string bar = "║";
  if (!row.starts_with(bar) || !row.ends_with(bar) || row.size() < 2 * bar.size() + 1) {
    return row;  // not a row of the window: it can match no line
  }
  std::string text = row.substr(bar.size() + 1, row.size() - 2 * bar.size() - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

class ZpmgrLogWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    installation_.dir().MakeDir("outb");
    NodelistEntry entry;
    entry.address = FidoAddress{2, 280, 70, 0};
    entry.system_name = "Copper Circuit";
    entry.location = "Loopback";
    entry.sysop = "Anna Berg";
    std::string error;
    ASSERT_TRUE(WriteNodelistIndex(installation_.dir().Path("nodelist"), {&entry, 1}, {}, &error))
        << error;
    FieldRecord rule = installation_.config().Rule(0);
    rule.Set(rule_field::kStatement, static_cast<uint16_t>(rule_statement::kIfExists));
    rule.Set(rule_field::kStatementArgument, UpperAscii(installation_.SemaphoreDir()) + "RULE.FLG");
    rule.Set(rule_field::kAction, static_cast<uint16_t>(rule_action::kDisplay));
    rule.Set(rule_field::kActionArgument, kRuleText);
    installation_.config().SetRule(0, rule);
    installation_.WriteConfig();
  }

  std::unique_ptr<TmuxSession> Start() {
    auto session = std::make_unique<TmuxSession>(
        ZpmgrCommand(),
        ZpmgrOptions(installation_, {{"ZPM_OUTBOUND", installation_.dir().Path("outb")}}));
    EXPECT_TRUE(session->WaitForText("Waiting for new mail or files")) << session->CapturePane();
    return session;
  }

  bool Logged(const std::string& text) const {
    for (const std::string& line : installation_.LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  bool WaitForLog(const TmuxSession& session, const std::string& text) const {
    return session.WaitFor([&](const std::string&) { return Logged(text); });
  }

  // Every row of the log window is blank (only above the first line) or the next line
  // of the log file, in the file's order; each of wanted is among them. A reason
  // when it is not so.
  std::string LogWindowProblem(const std::string& screen,
                               const std::vector<std::string>& wanted) const {
    std::vector<std::string> rows = ScreenRows(screen);
    if (rows.size() < kLastLogRow) return "the screen has too few rows";
    std::vector<std::string> lines = installation_.LogLines();
    size_t next = 0;
    bool text_seen = false;
    std::vector<std::string> shown;
    for (int row = kFirstLogRow; row <= kLastLogRow; ++row) {
      std::string text = Inside(rows[row - 1]);
      if (text.empty() && !text_seen) continue;
      text_seen = true;
      while (next < lines.size() && AsShown(lines[next]) != text) ++next;
      if (next == lines.size()) return "row " + std::to_string(row) + " is no line of the log";
      ++next;
      shown.push_back(text);
    }
    for (const std::string& text : wanted) {
      bool found = false;
      for (const std::string& row : shown) found = found || row.find(text) != std::string::npos;
      if (!found) return "'" + text + "' is not in the log window";
    }
    return {};
  }

  // Waits until the log window agrees with the log file and shows every wanted text.
  void ExpectLogWindowTrue(const TmuxSession& session, const std::vector<std::string>& wanted) {
    std::string problem;
    bool agreed = session.WaitFor([&](const std::string& screen) {
      problem = LogWindowProblem(screen, wanted);
      return problem.empty();
    });
    std::string log;
    for (const std::string& line : installation_.LogLines()) log += line + "\n";
    EXPECT_TRUE(agreed) << problem << "\n" << session.CapturePane() << log;
  }

  // Rows 13 and below: the node lines, the task area and the indicators.
  static std::vector<std::string> Below(const std::string& screen) {
    std::vector<std::string> rows = ScreenRows(screen);
    return std::vector<std::string>(rows.begin() + kLastLogRow, rows.end());
  }

  Installation installation_;
};

TEST_F(ZpmgrLogWindow, LinesWrittenUnderTheDialogsShowOnceTheyClose) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
  std::unique_ptr<TmuxSession> zpmgr = Start();
  std::vector<std::string> below = Below(zpmgr->CapturePane());

  zpmgr->SendKeys({"M-f"});
  ASSERT_TRUE(zpmgr->WaitForText("Address:")) << zpmgr->CapturePane();
  installation_.dir().Write("sem/RULE.FLG", "");
  ASSERT_TRUE(WaitForLog(*zpmgr, kRuleText)) << zpmgr->CapturePane();
  EXPECT_NE(zpmgr->CapturePane().find("Address:"), std::string::npos) << zpmgr->CapturePane();
  zpmgr->SendText("2:280/70");
  zpmgr->SendKeys({"Enter"});
  ASSERT_TRUE(WaitForLog(*zpmgr, "Forced poll of 2:280/70")) << zpmgr->CapturePane();
  ExpectLogWindowTrue(
      *zpmgr, {"Semaphore '" + HostPath(UpperAscii(installation_.SemaphoreDir())), kRuleText,
               "Forced poll for 2:280/70: '", "Forced poll of 2:280/70 (Copper Circuit)"});
  EXPECT_EQ(Below(zpmgr->CapturePane()), below) << zpmgr->CapturePane();

  zpmgr->SendKeys({"M-g"});
  ASSERT_TRUE(zpmgr->WaitForText("Address:")) << zpmgr->CapturePane();
  zpmgr->SendText("2:280/70");
  zpmgr->SendKeys({"Enter"});
  ASSERT_TRUE(zpmgr->WaitForText("File(s):")) << zpmgr->CapturePane();
  // A mailer task comes up while the request window covers the node lines.
  installation_.dir().Write("zp/BLALIVE.1", "");
  ASSERT_TRUE(WaitForLog(*zpmgr, "Node 1: Waiting for a call")) << zpmgr->CapturePane();
  for (const char* line : {"files", ""}) {
    zpmgr->SendText(line);
    zpmgr->SendKeys({"Enter"});
  }
  ASSERT_TRUE(WaitForLog(*zpmgr, "File request to 2:280/70")) << zpmgr->CapturePane();
  ExpectLogWindowTrue(*zpmgr, {"File request for 2:280/70: '",
                               "File request to 2:280/70 (Copper Circuit): 1 file(s)"});
  std::string node_line = " Node 1  Waiting for a call or event";
  node_line.resize(78, ' ');
  below[1] = "║" + node_line + "║";
  EXPECT_EQ(Below(zpmgr->CapturePane()), below) << zpmgr->CapturePane();
  zpmgr->SendKeys({"M-q"});
  EXPECT_EQ(WaitForErrorlevel(*zpmgr), 10);
}

}  // namespace
}  // namespace zpm::test
