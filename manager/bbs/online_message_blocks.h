// The on-line message drop formats of RemoteAccess (NODE<n>.RA) and Concord
// (TOLINE.<n>), and the two files the message editor is started with (DORINFO1.DEF
// and MSGINF). Lines end with CR LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/config/config_record.h"

namespace zpm {

inline constexpr std::string_view kMessageSenderName = "ZenoPost Task Manager";
inline constexpr size_t kMessageLineLength = 80;

// "Inst'l to the BBS" when it is set, otherwise the line after the last active one.
int MessageSenderNode(const ConfigRecord& record);

// Removes bytes below 20h and 7Fh, so that names and places read from the BBS's
// files cannot carry the BBS's own control codes into a message.
std::string StripControlCharacters(std::string_view text);

// The lines of a text file's contents (CR LF or LF ends a line; a final line without
// an end counts), each cut to 80 characters.
std::vector<std::string> MessageLines(std::string_view contents);

std::string RemoteAccessMessageBlock(int sender_node, const std::vector<std::string>& lines);
std::string ConcordMessageBlock(int sender_node, std::string_view recipient,
                                const std::vector<std::string>& lines);

// What a non-interactive send carries: a file's lines, or one text.
struct BroadcastBody {
  bool from_file = false;
  std::vector<std::string> lines;  // a text is its one line
};
// RemoteAccess: the file's lines, or the text without a line end.
std::string RemoteAccessBroadcast(const BroadcastBody& body);
std::string ConcordBroadcast(const BroadcastBody& body);

std::string DoorInfoFile(std::string_view sender_name);
std::string MessageInfoFile(std::string_view sender_name, std::string_view recipient,
                            int recipient_node);

}  // namespace zpm
