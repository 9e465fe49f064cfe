// The logo cache window's first screen: from opening a busy server's cache (4 MB, 250
// logos) to the window painted with the thumbnails in view. Goal: under 300 ms. Qt's
// offscreen platform; the window is shown once, then each run opens the cache anew (the
// thumbnails are drawn again) and paints.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <cstdlib>

#include "app/logo_cache_form.h"
#include "app/logo_cache_model.h"
#include "bench/hpk/bench_cache.h"
#include "imaging/image_modules.h"
#include "platform/ui/application.h"
#include "tests/support/scratch_drive.h"

namespace {

void FirstScreen(benchmark::State& state) {
  const ScratchDrive drive;
  const std::string cache = drive.Base() + "/custom.hpk";
  WriteHostFile(cache, BusyServerCache());
  static int argc = 1;
  static char name[] = "bench_hpk_window";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication qt(argc, argv);
  const ImageModules modules;
  TApplication application;
  TLogoCacheform* form = nullptr;
  application.CreateForm(form);
  form->OpenCache(cache);
  form->Show();
  int drawn = 0;
  for (auto _ : state) {
    form->OpenCache(cache);
    benchmark::DoNotOptimize(form->Window()->grab());
    drawn = form->Model().ThumbnailsDrawn();
  }
  state.counters["thumbnails"] = drawn;
}
BENCHMARK(FirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
