// A SETUP.MGR whose paths, drive letters and macros are hostile: each input line is
// one path or file field of an otherwise sound configuration, written by the
// configuration writer and taken through the task manager's startup. ".." chains,
// absolute paths, unmapped and missing drives and macros that expand to any of them
// (the $[ZPMFUZZ1] .. $[ZPMFUZZ4] below, nested and self-referring) all stay inside
// the tree. The macros' values are fixed, so that no input changes the environment.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/fuzz/support/fuzz_manager.h"

namespace {

using namespace zpm;

constexpr StringField kFields[] = {
    cfg::kSemaphore1, cfg::kLogFile,  cfg::kInbound,    cfg::kNetmail,    cfg::kNodelist,
    cfg::kTemporary,  cfg::kSwapping, cfg::kSemaphore2, cfg::kSecInbound, cfg::kAltInbound,
    cfg::kFaxInbound, cfg::kUserbase, cfg::kSystem,     cfg::kCommon,     cfg::kPackets,
    cfg::kUsernet,    cfg::kReplyMsg, cfg::kPcbstats,   cfg::kReceived,   cfg::kForceToss,
};

constexpr const char* kMacros[][2] = {
    {"ZPMFUZZ1", "..\\..\\..\\..\\"},
    {"ZPMFUZZ2", "/etc/"},
    {"ZPMFUZZ3", "$[ZPMFUZZ1]$[ZPMFUZZ2]$[HOME]"},
    {"ZPMFUZZ4", "$[ZPMFUZZ4]Q:\\"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::FuzzManager m;
  ConfigRecord config = fuzz::FuzzTree::Configuration();
  std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& [name, value] : kMacros) fuzz::SetEnvironment(name, value);
  std::string line;
  for (const StringField& field : kFields) {
    if (!std::getline(lines, line)) break;
    config.Set(field, line);
  }
  m.tree.WriteInstallation(config);
  m.RunStartup();
  return 0;
}
