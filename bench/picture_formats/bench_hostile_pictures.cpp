// Every hostile file of tests/support/hostile_pictures.h through every command that reads
// one (check, preview, build, copy), each a whole vexilo-make process: the wall time
// from its start to its end, and its peak resident memory (the child's getrusage) as
// the counter peak_rss_mb. Each should be answered in well under 2 s and 200 MB.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/hostile_pictures.h"

namespace fs = std::filesystem;

namespace {

// Registration at static initialization writes the files into one scratch folder and creates a
// benchmark for each pair of file and command. A benchmark run builds one command line, then for
// each iteration starts a child process, waits for its end and reports the wall time itself. The
// folder is shared by all the runs, so the outputs of one are there for the next to overwrite.
const std::string kTool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";

struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("vexilo-bench-hostile-" + std::to_string(::getpid()));
  std::vector<std::string> files;
  // Anything a dead process with the same pid left under this name goes first. The names kept in
  // files are relative to the files folder, where ArgumentsOf looks them up.
  Scratch() {
    fs::remove_all(dir);
    fs::create_directories(dir / "files");
    fs::create_directories(dir / "drive_c");
    fs::create_directories(dir / "game" / "cstrike");
    std::ofstream(dir / "game" / "hl.exe") << "";
    files = hostile::WriteHostileFiles((dir / "files").string());
  }
  ~Scratch() { fs::remove_all(dir); }
};

Scratch& TheScratch() {
  static Scratch scratch;
  return scratch;
}

// The first element serves both as argv[0] and as the path given to execve. A check takes nothing
// beyond the picture.
std::vector<std::string> ArgumentsOf(const Scratch& s, const std::string& command,
                                     const std::string& file) {
  std::vector<std::string> args = {kTool, command, (s.dir / "files" / file).string()};
  if (command == "build")
    args.insert(args.end(), {"--game", (s.dir / "game").string(), "--cs", "--size", "96x128",
                             "--wait"});
  else if (command == "preview")
    args.push_back((s.dir / "out.png").string());
  else if (command == "copy")
    args.push_back((s.dir / "out.bmp").string());
  return args;
}

// Runs the program with its output thrown away; returns its peak resident set in KiB.
long RunMeasured(const std::vector<std::string>& args, const Scratch& s) {
  // This is the child's whole environment; nothing of the benchmark's own is passed on.
  const std::vector<std::string> env = {"VEXILO_DRIVE_C=" + (s.dir / "drive_c").string(),
                                        "HOME=" + (s.dir / "home").string(),
                                        "XDG_DATA_HOME=" + (s.dir / "data").string(),
                                        "PATH=/usr/bin:/bin"};
  // These pointers borrow from args and env, which must stay alive and unchanged until execve.
  std::vector<char*> argv, envp;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const pid_t child = ::fork();
  // If execve fails, _exit ends the child without running static destructors; a plain exit could
  // run ~Scratch and delete the folder under the parent.
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  // wait4 reports on this child, where getrusage with RUSAGE_CHILDREN would give the largest of
  // all the children so far.
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  return usage.ru_maxrss;
}

void HostileFile(benchmark::State& state, const std::string& command, const std::string& file) {
  Scratch& s = TheScratch();
  const std::vector<std::string> args = ArgumentsOf(s, command, file);
  // The largest of the iterations, not their mean: 81920 KiB is shown as 80.
  long peakKiB = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    peakKiB = std::max(peakKiB, RunMeasured(args, s));
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["peak_rss_mb"] = static_cast<double>(peakKiB) / 1024;
}

// Runs before main, since the benchmark names need the file names. The lambda copies file and
// command because it is called long after the loops end.
const bool kRegistered = [] {
  for (const std::string& file : TheScratch().files)
    for (const char* command : {"check", "preview", "build", "copy"})
      benchmark::RegisterBenchmark(("Hostile/" + std::string(command) + "/" + file).c_str(),
                                   [command, file](benchmark::State& state) {
                                     HostileFile(state, command, file);
                                   })
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
  return true;
}();

}  // namespace
