// Times the nodelist lookup on a compiled nodelist of 50,000 entries: one walk over
// every entry and 10,000 random address searches, with the pages read from disk.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/temp_root.h"
#include "foundation/nodelist/nodelist_index.h"
#include "utilities/zpmnlc/nodelist_writer.h"

namespace {

constexpr size_t kEntries = 50000;
constexpr size_t kSearches = 10000;
// Also decides the misses: node 51 exists in no net, so a search for it finds nothing.
constexpr uint16_t kNodesPerNet = 50;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Addresses rise with the index and none repeats: index 20,050 becomes zone 2, net 2, node 1.
zpm::FidoAddress AddressOf(size_t i) {
  return zpm::FidoAddress{static_cast<uint16_t>(1 + i / 20000),
                          static_cast<uint16_t>(1 + (i % 20000) / kNodesPerNet),
                          static_cast<uint16_t>(1 + i % kNodesPerNet), 0};
}

std::vector<zpm::NodelistEntry> Entries() {
  std::vector<zpm::NodelistEntry> entries(kEntries);
  for (size_t i = 0; i < kEntries; ++i) {
    zpm::NodelistEntry& entry = entries[i];
    entry.address = AddressOf(i);
    entry.system_name = "Bench System " + std::to_string(i);
    entry.location = "Somewhere";
    // Names repeat after 977 entries, so each is shared by 51 or 52 systems.
    entry.sysop = "Sysop " + std::to_string(i % 977);
    entry.phone = "1-555-" + std::to_string(1000 + i % 9000);
    entry.speed = 33600;
    entry.flags = "CM,XA,V34";
  }
  return entries;
}

}  // namespace

int main() {
  const std::string directory = MakeTempRoot("zpmbench");
  if (directory.empty()) return 1;

  Clock::time_point start = Clock::now();
  std::string error;
  // The entries are built inside this call's argument list, so the time printed for the write
  // includes generating them.
  if (!zpm::WriteNodelistIndex(directory, Entries(), {}, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    std::filesystem::remove_all(directory);
    return 1;
  }
  std::printf("write %zu entries: %.1f ms\n", kEntries, MillisecondsSince(start));

  zpm::NodelistIndex index = zpm::OpenNodelistIndex(directory);
  if (!index.usable) {
    std::fprintf(stderr, "open failed with status %d\n", index.status);
    std::filesystem::remove_all(directory);
    return 1;
  }
  start = Clock::now();
  size_t walked = 0;
  while (zpm::NextEntry(index)) ++walked;
  // The page counter runs on through the searches, so the walk's total is kept here and subtracted
  // later to leave the pages of the searches alone.
  uint64_t walk_pages = index.cache.pages_read();
  std::printf("walk: %zu entries, %llu pages read, %.1f ms\n", walked,
              static_cast<unsigned long long>(walk_pages), MillisecondsSince(start));

  // The fixed seed repeats the same addresses and misses from run to run, which keeps the figures
  // comparable.
  std::mt19937 random(12345);
  // Node numbers run one past the last used one, so some searches miss.
  std::uniform_int_distribution<size_t> pick(0, kEntries - 1);
  // One value in ten turns a search into a miss, about 1,000 of the 10,000.
  std::uniform_int_distribution<int> miss(0, 9);
  size_t found = 0;
  start = Clock::now();
  for (size_t n = 0; n < kSearches; ++n) {
    zpm::FidoAddress address = AddressOf(pick(random));
    if (miss(random) == 0) address.node = kNodesPerNet + 1;
    // A hit also reads the entry's line, so that work counts in the search figure; a miss ends
    // with the search itself.
    if (zpm::FindAddress(index, address)) {
      ++found;
      zpm::ReadEntryLine(index);
    }
  }
  std::printf("search: %zu lookups (%zu found), %llu pages read, %.1f ms\n", kSearches, found,
              static_cast<unsigned long long>(index.cache.pages_read() - walk_pages),
              MillisecondsSince(start));
  // The index is closed before the directory that holds its files is deleted.
  zpm::CloseNodelistIndex(index);
  std::filesystem::remove_all(directory);
  return 0;
}
