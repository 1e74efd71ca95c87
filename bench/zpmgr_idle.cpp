// How much CPU zpmgr uses while it idles on the demo installation: the program runs
// for a minute (or the seconds given) with no key and no work coming, then is asked
// to end; its CPU time is read from the kernel.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/demo_root.h"

int main(int argc, char** argv) {
  int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  std::string zpmgr = argc > 2 ? argv[2] : BesideThisProgram("../manager/zpmgr");
  std::string root = InstallDemoRoot("zpmgr-idle");
  if (root.empty()) return 1;
  int input[2];
  if (pipe(input) != 0) return 1;
  pid_t child = fork();
  if (child == 0) {
    dup2(input[0], 0);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir((root + "/mgr").c_str()) != 0) _exit(127);
    execl(zpmgr.c_str(), zpmgr.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  sleep(static_cast<unsigned>(seconds));
  kill(child, SIGTERM);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
               usage.ru_stime.tv_usec / 1e6;
  std::printf(
      "zpmgr idled %d s on the demo installation: CPU %.3f s (%.2f%% of one core), "
      "ended with errorlevel %d\n",
      seconds, cpu, 100.0 * cpu / seconds, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  std::string cleanup = "rm -rf '" + root + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
