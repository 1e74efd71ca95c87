// The messages the message writer leaves in the netmail folder, as the real crashmail
// reads and exports them: the text up to its closing zero byte, and a request to a
// point addressed by INTL (nodes only) and TOPT.
#include <gtest/gtest.h>

#include "manager/netmail/message_writer.h"
#include "manager/netmail/stored_message.h"
#include "tests/interop/beside_peers.h"

namespace zpm::test {
namespace {

using std::chrono::seconds;

// The text of a written message as a tosser takes it: up to the closing zero byte.
std::string TextOf(TempDir& dir, int number) {
  std::string bytes = dir.Read("netmail/" + std::to_string(number) + ".msg");
  EXPECT_GT(bytes.size(), kMessageHeaderSize);
  std::string text = bytes.substr(kMessageHeaderSize);
  EXPECT_EQ(text.find('\0'), text.size() - 1) << "one zero byte, at the end";
  return text.substr(0, text.find('\0'));
}

TEST_F(BesidePeers, CrashmailExportsThePollAndThePointsRequestAsWritten) {
  ASSERT_TRUE(WritePollMessageTo(context, kLink, kLinkSysop));
  const NodeRecord point{{2, 280, 1, 5}, "Point", "Loopback", "Joe Point", "", ""};
  ASSERT_EQ(WriteFileRequestTo(context, point, {"files"}), 1u);
  std::string poll_text = TextOf(dir(), 2);
  std::string request_text = TextOf(dir(), 3);
  EXPECT_EQ(request_text.rfind("\x01INTL 2:280/1 2:280/4711\r", 0), 0u) << request_text;
  EXPECT_NE(request_text.find("\r\x01TOPT 5\r"), std::string::npos) << request_text;

  EXPECT_EQ(RunToEnd({kCrashmail, "SCAN", "SETTINGS", prefs_}, dir().Path("mgr/cm/scan.out"),
                     seconds(20)),
            0);
  std::string said = dir().Read("mgr/cm/scan.out");
  EXPECT_NE(said.find("to \"Joe Point\" at 2:280/1.5"), std::string::npos) << said;
  std::optional<std::vector<PacketMessage>> packed =
      ReadPacketMessages(dir().Path("outb/01180001.cut"));
  ASSERT_TRUE(packed) << said;
  ASSERT_EQ(packed->size(), 2u);
  // crashmail took each text whole, up to the zero byte, and put its Via line after it.
  const std::pair<const PacketMessage&, const std::string&> kExported[] = {
      {(*packed)[0], poll_text}, {(*packed)[1], request_text}};
  for (const auto& [message, written] : kExported) {
    EXPECT_EQ(message.text.substr(0, written.size()), written);
    EXPECT_EQ(message.text.substr(written.size(), 5), "\x01Via ") << message.text;
    EXPECT_EQ(message.to, (FidoAddress{0, 280, 1, 0}));
  }
  EXPECT_EQ((*packed)[1].to_name, "Joe Point");
  EXPECT_EQ((*packed)[1].subject, "files");
}

}  // namespace
}  // namespace zpm::test
