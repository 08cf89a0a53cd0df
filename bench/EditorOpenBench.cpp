// SPDX-License-Identifier: GPL-3.0-or-later
// Opening texts into the real main window's editor (offscreen), a run on them,
// and how soon the window answers a key afterwards: one line without a break
// beside the same bytes in 80-byte lines. bench/long_lines.sh runs it
// interleaved and prints the ratios of the medians.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "Unit1.h"
#include "files/DiskSync.h"

namespace {

struct Window {
  QTemporaryDir dir;
  std::unique_ptr<TForm1> form;
  std::map<std::pair<std::int64_t, std::int64_t>, QString> files;

  Window() {
    QDir::setCurrent(dir.path());
    std::filesystem::copy_file(SORVEL_EXAMPLES "/tab.txt", "tab.txt");
    form = std::make_unique<TForm1>();
    form->show();
    QApplication::processEvents();
  }

  // `size` bytes of "a": one line when `lineLength` is 0, else lines of
  // `lineLength` bytes with their LF.
  const QString& File(std::int64_t size, std::int64_t lineLength) {
    QString& file = files[{size, lineLength}];
    if (file.isEmpty()) {
      std::string text(static_cast<std::size_t>(size), 'a');
      for (std::int64_t i = lineLength - 1; lineLength > 0 && i < size; i += lineLength)
        text[static_cast<std::size_t>(i)] = '\n';
      file = dir.filePath(QStringLiteral("in-%1-%2.txt").arg(size).arg(lineLength));
      std::ofstream(file.toStdString(), std::ios::binary) << text;
    }
    return file;
  }

  QPlainTextEdit* Memo() const { return form->findChild<QPlainTextEdit*>(QStringLiteral("Memo1")); }

  void Open(const QString& file) {
    form->OpenDialog1CanClose(file);
    QApplication::processEvents();
  }
  void Run() {
    form->Button1Click();
    QApplication::processEvents();
  }
  // A key the user presses next, answered and painted.
  void Answer() {
    QTest::keyClick(Memo(), Qt::Key_PageDown);
    QTest::keyClick(Memo(), Qt::Key_End, Qt::ControlModifier);
    Memo()->viewport()->repaint();
    QApplication::processEvents();
  }
};

Window& TheWindow() {
  static Window window;
  return window;
}

void BM_Open(benchmark::State& state) {
  Window& w = TheWindow();
  const QString& file = w.File(state.range(0), state.range(1));
  for (auto _ : state) w.Open(file);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Times `step` after the text is opened (and, with `runFirst`, run) untimed.
void TimeAfterOpen(benchmark::State& state, bool runFirst, void (Window::*step)()) {
  Window& w = TheWindow();
  const QString& file = w.File(state.range(0), state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    w.Open(file);
    if (runFirst) w.Run();
    state.ResumeTiming();
    (w.*step)();
  }
}

void BM_Run(benchmark::State& state) {
  TimeAfterOpen(state, false, &Window::Run);
  state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The same run with fsync(2) answered at once: what the run costs beside the
// wait for the disk, which a shared machine's other work makes vary widely.
void BM_RunWithoutDiskWait(benchmark::State& state) {
  const sorvel::SyncFunction sync = sorvel::ReplaceSyncFunction([](int) { return 0; });
  BM_Run(state);
  sorvel::ReplaceSyncFunction(sync);
}

void BM_AnswerAfterOpen(benchmark::State& state) { TimeAfterOpen(state, false, &Window::Answer); }

void BM_AnswerAfterRun(benchmark::State& state) { TimeAfterOpen(state, true, &Window::Answer); }

constexpr std::int64_t kMiB = 1 << 20;

void Measured(benchmark::internal::Benchmark* b) {
  b->ArgNames({"bytes", "line"})->Unit(benchmark::kMillisecond)->Iterations(3);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (std::int64_t size : {kMiB, 16 * kMiB})
    for (std::int64_t line : {80, 0}) b->Args({size, line});
  Measured(b);
}

void LargeShortLines(benchmark::internal::Benchmark* b) {
  b->Args({16 * kMiB, 80});
  Measured(b);
}

BENCHMARK(BM_Open)->Apply(Sizes);
BENCHMARK(BM_Run)->Apply(Sizes);
BENCHMARK(BM_RunWithoutDiskWait)->Apply(LargeShortLines);
BENCHMARK(BM_AnswerAfterOpen)->Apply(Sizes);
BENCHMARK(BM_AnswerAfterRun)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  TheWindow().form.reset();
  return 0;
}
