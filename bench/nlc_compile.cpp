// Times zpmnlc compiling a generated nodelist of 200,000 entries, just under the 16 MB
// the index can address, against a plain pass that reads the same file and splits it
// into lines and fields, and reports the peak memory of each. The compile syncs its
// index files as it must; the time it waits in those syncs is measured (this program
// stands in for the C library's fsync and sync_file_range) and shown apart, so the
// compile's own work can be told from the disk's.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/temp_root.h"
#include "utilities/zpmnlc/index_update.h"
#include "utilities/zpmnlc/nodelist_crc.h"

namespace {

constexpr size_t kEntries = 200000;
constexpr size_t kNodesPerNet = 400;
constexpr int kRounds = 5;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

// The time spent waiting for the disk in the calls below. A stand-in for a C library
// function can only reach its caller through a variable of the program's own.
static double disk_wait_ms = 0;

// The real calls, made directly, timed. These definitions take the place of the C
// library's for the whole program, the compile's platform code included.
extern "C" int fsync(int fd) {
  Clock::time_point start = Clock::now();
  int result = static_cast<int>(syscall(SYS_fsync, fd));
  disk_wait_ms += MillisecondsSince(start);
  return result;
}

extern "C" int sync_file_range(int fd, off64_t offset, off64_t count, unsigned int flags) {
  Clock::time_point start = Clock::now();
  int result = static_cast<int>(syscall(SYS_sync_file_range, fd, offset, count, flags));
  disk_wait_ms += MillisecondsSince(start);
  return result;
}

namespace {

// Calls emit with the nodelist body in pieces of about 1 MB (the same every time).
template <typename Emit>
void GenerateBody(Emit emit) {
  std::string body = "Zone,2,Zone_Two,Europe,Zone_Sysop,00-0-000,9600,CM\r\n";
  for (size_t i = 0; i < kEntries; ++i) {
    if (i % kNodesPerNet == 0) {
      body += "Host," + std::to_string(1000 + i / kNodesPerNet) +
              ",Generated_Net,Somewhere,Net_Coordinator,1-555-0000,9600,CM\r\n";
    }
    std::string node = std::to_string(i % kNodesPerNet + 1);
    body += "," + node + ",System_" + std::to_string(i) + ",Some_Big_Town,Sysop_" +
            std::to_string(i) + ",1-555-" + node + ",33600,CM,XA,V34,IBN,INA\r\n";
    if (body.size() > (1 << 20)) {
      emit(body);
      body.clear();
    }
  }
  emit(body);
}

// Writes the nodelist in two passes (the CRC first), so the benchmark holds no copy.
size_t WriteNodelist(const std::string& path) {
  uint16_t crc = 0;
  GenerateBody([&](const std::string& piece) { crc = zpm::Crc16Xmodem(crc, piece); });
  std::string crc_text = std::to_string(crc);
  std::ofstream out(path, std::ios::binary);
  out << ";A Friday, December 18, 2026 -- Day number 352 : "
      << std::string(5 - crc_text.size(), '0') << crc_text << "\r\n";
  GenerateBody([&](const std::string& piece) { out << piece; });
  out << '\x1a';
  return static_cast<size_t>(out.tellp());
}

// The peak resident memory of a child that runs job (it starts with this program's
// pages, so compare children with each other); -1 when the job failed.
template <typename Job>
long ChildPeakKilobytes(Job job) {
  pid_t child = fork();
  if (child == 0) _exit(job() ? 0 : 1);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

// The floor: read the file in 1 MB blocks and cut it into lines and fields.
size_t ReadAndSplit(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> block(1 << 20);
  std::string carry;
  size_t fields = 0;
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    std::string_view data(block.data(), static_cast<size_t>(in.gcount()));
    size_t start = 0;
    for (size_t lf = data.find('\n'); lf != std::string_view::npos; lf = data.find('\n', start)) {
      std::string_view line = data.substr(start, lf - start);
      if (!carry.empty()) {
        carry.append(line);
        line = carry;
      }
      for (size_t comma = line.find(','); comma != std::string_view::npos;
           comma = line.find(',', comma + 1)) {
        ++fields;
      }
      carry.clear();
      start = lf + 1;
    }
    carry.append(data.substr(start));
  }
  return fields;
}

// One compile of the nodelist lying in the request's directory; its time with and
// without the disk waits.
struct CompileTime {
  double total_ms = 0;
  double disk_ms = 0;
};

bool CompileOnce(const zpm::UpdateRequest& request, CompileTime* time) {
  std::filesystem::remove(request.nodelist_directory + "/NODELIST.BLX");
  std::ostringstream out;
  disk_wait_ms = 0;
  Clock::time_point start = Clock::now();
  int level = zpm::UpdateNodelistIndex(request, out);
  time->total_ms = MillisecondsSince(start);
  time->disk_ms = disk_wait_ms;
  if (level != 0) std::fprintf(stderr, "%s", out.str().c_str());
  return level == 0;
}

}  // namespace

int main() {
  const std::string directory = MakeTempRoot("zpmnlcbench");
  if (directory.empty()) return 1;
  const std::string nodelist = directory + "/NODELIST.352";
  size_t bytes = WriteNodelist(nodelist);
  std::printf("nodelist: %zu entries, %zu bytes (limit 16777215)\n",
              kEntries + kEntries / kNodesPerNet + 1, bytes);
  zpm::UpdateRequest request;
  request.nodelist_directory = directory;
  // Measured first, while this program holds no more than the generator left.
  long floor_kb = ChildPeakKilobytes([&] { return ReadAndSplit(nodelist) > 0; });
  long compile_kb = ChildPeakKilobytes([&] {
    CompileTime time;
    return CompileOnce(request, &time);
  });

  // The two alternate, so that a busy moment of the machine meets both alike.
  double floor_ms = 1e9;
  CompileTime best;
  best.total_ms = 1e9;
  double best_without_disk_ms = 1e9;
  size_t fields = 0;
  for (int round = 0; round < kRounds; ++round) {
    Clock::time_point start = Clock::now();
    fields = ReadAndSplit(nodelist);
    double round_floor_ms = MillisecondsSince(start);
    floor_ms = std::min(floor_ms, round_floor_ms);
    CompileTime time;
    if (!CompileOnce(request, &time)) {
      std::filesystem::remove_all(directory);
      return 1;
    }
    std::printf(
        "round %d: read and split %.1f ms; compile %.1f ms, of it %.1f ms waiting for "
        "the disk\n",
        round + 1, round_floor_ms, time.total_ms, time.disk_ms);
    if (time.total_ms < best.total_ms) best = time;
    best_without_disk_ms = std::min(best_without_disk_ms, time.total_ms - time.disk_ms);
  }
  std::printf("read and split: %zu fields, best of %d: %.1f ms\n", fields, kRounds, floor_ms);
  std::printf(
      "compile: best of %d: %.1f ms (%.1f ms of it waiting for the disk), %.2f x the "
      "read-and-split pass\n",
      kRounds, best.total_ms, best.disk_ms, best.total_ms / floor_ms);
  std::printf(
      "compile without the disk waits: best of %d: %.1f ms, %.2f x the read-and-split "
      "pass\n",
      kRounds, best_without_disk_ms, best_without_disk_ms / floor_ms);
  std::printf("index files: NODELIST.BLX %jd bytes, USERLIST.BLX %jd bytes\n",
              static_cast<intmax_t>(std::filesystem::file_size(directory + "/NODELIST.BLX")),
              static_cast<intmax_t>(std::filesystem::file_size(directory + "/USERLIST.BLX")));
  std::printf(
      "peak memory (each in a child of this program): read and split %ld KB, compile "
      "%ld KB, %ld KB more\n",
      floor_kb, compile_kb, compile_kb - floor_kb);
  std::filesystem::remove_all(directory);
  return 0;
}
