// The logo cache from a terminal and from hostile files.
//   ListProcess: `vexilo-make hpk list` of a busy server's cache (4 MB, 250 logos), the
//   whole process: start, read, check every logo and its MD5, print. Goal: under 50 ms.
//   CheckProcess: `vexilo-make hpk check` of the same.
//   Hostile: reading and checking every entry of a hostile cache in the process: 32768
//   entries of garbage, and a 2 GB file of holes whose directory claims 16384 lumps of
//   128 KiB. Goal: under 1 s and 100 MB (max_rss_mb, the process's peak).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "bench/hpk/bench_cache.h"
#include "hpk/logo_cache.h"
#include "tests/support/process.h"
#include "tests/support/scratch_drive.h"

namespace {

const std::string kTool = std::string(VEXILO_BIN_DIR) + "/vexilo-make";

void CacheProcess(benchmark::State& state, const char* command) {
  const ScratchDrive drive;
  const std::string cache = drive.Base() + "/custom.hpk";
  WriteHostFile(cache, BusyServerCache());
  for (auto _ : state) {
    const ProcessResult r = RunProcess(kTool, {"hpk", command, cache});
    if (r.exitStatus != 0) state.SkipWithError(r.err.c_str());
  }
  state.counters["cache_mb"] = static_cast<double>(BusyServerCache().size()) / 1e6;
}
void ListProcess(benchmark::State& state) { CacheProcess(state, "list"); }
void CheckProcess(benchmark::State& state) { CacheProcess(state, "check"); }
BENCHMARK(ListProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CheckProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

double PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Every entry read and checked, as `hpk check` does.
size_t CheckAll(const CacheBytes& bytes) {
  size_t broken = 0;
  try {
    const LogoCache cache = ReadLogoCache(bytes);
    for (const CacheEntry& entry : cache.entries) broken += InspectCacheEntry(bytes, entry).Ok() ? 0 : 1;
  } catch (const ELogoCacheRefused&) {
    return 1;
  }
  return broken;
}

void HostileGarbage(benchmark::State& state) {
  const std::string bytes = GarbageCache(32768, 65536);
  const ScratchDrive drive;
  const std::string path = drive.Base() + "/custom.hpk";
  WriteHostFile(path, bytes);
  for (auto _ : state) benchmark::DoNotOptimize(CheckAll(CacheFileBytes(path)));
  state.counters["max_rss_mb"] = PeakMegabytes();
}
BENCHMARK(HostileGarbage)->Unit(benchmark::kMillisecond)->UseRealTime();

void HostileSparse(benchmark::State& state) {
  const ScratchDrive drive;
  const std::string path = drive.Base() + "/custom.hpk";
  constexpr uint32_t kLumps = 16384, kLump = 131072;
  if (!WriteSparseCache(path, kLumps, kLump, 12 + uint64_t{kLumps} * kLump)) {
    state.SkipWithError("cannot write the sparse file");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(CheckAll(CacheFileBytes(path)));
  state.counters["max_rss_mb"] = PeakMegabytes();
}
BENCHMARK(HostileSparse)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
