// The hostile files of tests/support/hostile_files.h through their commands, each the
// whole process: start, read, refuse (or answer), end. Goal for every case: under 2 s
// and under 200 MB (max_rss_mb, the program's own peak, from wait4).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/hostile_files.h"
#include "tests/support/scratch_drive.h"

extern char** environ;

namespace {

const std::string kBin = VEXILO_BIN_DIR;

struct Run {
  int exitStatus = -1;
  double maxRssMb = 0;
};

// The program with the extra environment, its output thrown away; its own peak memory.
Run RunMeasured(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& extraEnv) {
  std::vector<std::string> env = extraEnv;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);  // ours first: they win
  std::vector<char*> argv{const_cast<char*>(program.c_str())}, envp;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  Run run;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) == pid && WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
    run.maxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
  posix_spawn_file_actions_destroy(&actions);
  return run;
}

void HostileCaseRun(benchmark::State& state, const HostileCase* c) {
  double maxRss = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const ScratchDrive drive;
    const std::vector<std::string> args = c->fixture(drive.Base());
    state.ResumeTiming();
    const Run run = RunMeasured(kBin + "/" + c->program, args, HostileCaseEnvironment(drive.Base()));
    state.PauseTiming();
    if (run.exitStatus != c->exitStatus) state.SkipWithError("unexpected exit status");
    maxRss = std::max(maxRss, run.maxRssMb);
    state.ResumeTiming();
  }
  state.counters["max_rss_mb"] = maxRss;
}

const bool kRegistered = [] {
  for (const HostileCase& c : kHostileCases)
    benchmark::RegisterBenchmark(c.name, HostileCaseRun, &c)->Unit(benchmark::kMillisecond)->UseRealTime();
  return true;
}();

}  // namespace
