// Where everything of a demo installation lives. The installation's root directory
// is mapped to drive D: (ZPM_DRIVE_D), so every path stored in its files is a short
// DOS name such as D:\ZP\IN\, whatever the length of the root's host path.
#pragma once

#include <string>
#include <string_view>

namespace zpm::demo {

inline constexpr char kDemoDrive = 'D';
inline constexpr std::string_view kDriveVariable = "ZPM_DRIVE_D";

// DOS names of the installation's directories and files, on the demo drive.
namespace path {
inline constexpr std::string_view kMailer = "D:\\ZP\\";
inline constexpr std::string_view kInbound = "D:\\ZP\\IN\\";
inline constexpr std::string_view kSemaphore1 = "D:\\ZP\\SEM\\";
inline constexpr std::string_view kSemaphore2 = "D:\\ZP\\SEM2\\";
inline constexpr std::string_view kNetmail = "D:\\ZP\\NETMAIL\\";
inline constexpr std::string_view kNodelist = "D:\\ZP\\NODELIST\\";
inline constexpr std::string_view kPackets = "D:\\ZP\\PACKETS\\";
inline constexpr std::string_view kManager = "D:\\MGR\\";
inline constexpr std::string_view kTemporary = "D:\\MGR\\TMP\\";
inline constexpr std::string_view kSwapping = "D:\\MGR\\SWAP\\";
inline constexpr std::string_view kLogFile = "D:\\MGR\\ZPMGR.LOG";
inline constexpr std::string_view kBbs = "D:\\BBS\\";
inline constexpr std::string_view kBatch = "D:\\BIN\\";
inline constexpr std::string_view kSamples = "D:\\SAMPLES\\";
}  // namespace path

// The host directories below the root, in the order they are created.
inline constexpr std::string_view kHostDirectories[] = {
    "zp",  "zp/in",   "zp/sem",   "zp/sem2", "zp/netmail", "zp/nodelist", "zp/packets",
    "mgr", "mgr/tmp", "mgr/swap", "bbs",     "bin",        "tossed",      "samples",
};

// The demo's main address, and the node that has the BBS line.
inline constexpr std::string_view kMainAka = "2:280/4711";
inline constexpr int kDemoNodes = 4;
inline constexpr int kBbsNode = 1;

// The root as an absolute host path without a trailing slash; empty when it cannot
// be made absolute.
std::string AbsoluteRoot(std::string_view root);

// Sets, for this process, the drive map and the variables the task manager reads:
// ZPM_DRIVE_D = root, ZP = root/zp, ZPMGR = root/mgr, RA = root/bbs.
void UseDemoEnvironment(const std::string& root);

}  // namespace zpm::demo
