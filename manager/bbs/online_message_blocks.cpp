/*
 * Builds the bytes of messages, broadcasts and editor drop files in memory; opening and writing
 * the files is left to the callers. MessageLines cuts a text into lines without their ends, and
 * the builders put CR LF back. The two message blocks share BodyWithTagline and differ in what
 * they put around it, while the broadcasts carry no tag line. No state is kept between calls.
 */
#include "manager/bbs/online_message_blocks.h"

#include "foundation/run/version.h"
#include "foundation/text/text_trim.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr std::string_view kEol = "\r\n";

std::string Tagline() { return "--- ZPMGR " + std::string(kVersionText); }

// The message lines, the empty line that separates a non-blank last line from the
// tag line, the tag line and an empty line.
std::string BodyWithTagline(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + std::string(kEol);
  // {"Hi"} and {"Hi", ""} give the same result: the second already ends in an empty line, so none
  // is added. With no lines at all the tag line comes first.
  if (!lines.empty() && !TrimBlanks(lines.back()).empty()) out += kEol;
  out += Tagline() + std::string(kEol) + std::string(kEol);
  return out;
}

}  // namespace

int MessageSenderNode(const ConfigRecord& record) {
  // Zero means not set: with 4 active nodes the sender is then node 5.
  int own = record.Get(cfg::kInstlToTheBbs);
  return own != 0 ? own : record.Get(cfg::kActiveNodes) + 1;
}

std::string StripControlCharacters(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Compared as unsigned, because where char is signed the bytes from 80h up are negative and
    // would be dropped as if below 20h.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) out += c;
  }
  return out;
}

std::vector<std::string> MessageLines(std::string_view contents) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < contents.size()) {
    size_t end = contents.find('\n', start);
    // One past the LF, or the end of the contents, so each round moves forward. "a\r\nb" and
    // "a\r\nb\r\n" both give two lines, with no empty third one.
    size_t next = end == std::string_view::npos ? contents.size() : end + 1;
    std::string_view line = contents.substr(start, next - start);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // The line end is gone by now and does not count towards the 80; what is longer is cut off,
    // not wrapped.
    lines.emplace_back(line.substr(0, kMessageLineLength));
    start = next;
  }
  return lines;
}

std::string RemoteAccessMessageBlock(int sender_node, const std::vector<std::string>& lines) {
  std::string out = std::string(kEol) + std::string(kEol);
  out += "\x0C\x0B]497 " + std::string(kMessageSenderName) + " \x0B]496 " +
         std::to_string(sender_node) + ":" + std::string(kEol);
  out += kEol;
  out += BodyWithTagline(lines);
  out += "\x0B]258\x01\x0C";
  return out;
}

std::string ConcordMessageBlock(int sender_node, std::string_view recipient,
                                const std::vector<std::string>& lines) {
  std::string out = "/MESSAGE," + std::string(kMessageSenderName) + "," +
                    std::to_string(sender_node) + "," + std::string(recipient) + "/" +
                    std::string(kEol);
  out += kEol;
  out += BodyWithTagline(lines);
  out += "/END/" + std::string(kEol);
  return out;
}

std::string RemoteAccessBroadcast(const BroadcastBody& body) {
  // A text must not gain a CR LF here. The check for no lines comes first because front() needs at
  // least one.
  if (!body.from_file) return body.lines.empty() ? std::string() : body.lines.front();
  std::string out;
  for (const std::string& line : body.lines) out += line + std::string(kEol);
  return out;
}

std::string ConcordBroadcast(const BroadcastBody& body) {
  std::string out = "/BROADCAST/" + std::string(kEol);
  for (const std::string& line : body.lines) out += line + std::string(kEol);
  out += "/END/" + std::string(kEol);
  return out;
}

std::string DoorInfoFile(std::string_view sender_name) {
  std::string name = UpperAscii(sender_name);
  std::vector<std::string> lines = {name, "TAVIN", "QUORREL", "COM0", "0 BAUD-R,N,8,1", "0"};
  // Split at the first blank, which stays with the first part: "ANN LEE ROY" gives "ANN " and "LEE
  // ROY".
  size_t blank = name.find(' ');
  if (blank == std::string::npos) {
    lines.push_back(name);
  } else {
    lines.push_back(name.substr(0, blank + 1));
    lines.push_back(name.substr(blank + 1));
  }
  for (const char* line : {"VELKORA SYSTEMS", "1", "65535", "240"}) lines.emplace_back(line);
  std::string out;
  for (const std::string& line : lines) out += line + std::string(kEol);
  return out;
}

std::string MessageInfoFile(std::string_view sender_name, std::string_view recipient,
                            int recipient_node) {
  std::string out;
  for (const std::string& line :
       {std::string(sender_name), std::string(recipient),
        "Online message to the line " + std::to_string(recipient_node), std::string("1"),
        std::string("ZenoPost Task Manager online messages"), std::string("YES")}) {
    out += line + std::string(kEol);
  }
  return out;
}

}  // namespace zpm
