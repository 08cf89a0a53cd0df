// Guards the window program's run against opening the same file: both move
// 16 MiB through the real main window on the offscreen platform.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>

#include "Unit1.h"

namespace {

constexpr std::size_t kTextSize = std::size_t{16} << 20;

struct Fixture {
  QTemporaryDir dir;
  std::unique_ptr<TForm1> form;
  QString file;

  Fixture() {
    // The copy below names its target relative to the current directory, so this must come first
    // for it to land in the temporary directory.
    QDir::setCurrent(dir.path());
    std::filesystem::copy_file(SORVEL_EXAMPLES "/tab.txt", "tab.txt");
    std::string text;
    const std::string line = "\xf3\xd2\xc5\xc4\xce\xd1\xd1 \xd3\xd4\xd2\xcf\xcb\xc1 text 0123\n";
    while (text.size() < kTextSize) text += line;
    // The line is 25 bytes long, so the loop stops at 671089 lines or 16777225 bytes; cutting 9
    // bytes leaves exactly 16 MiB, the last line without its line break.
    text.resize(kTextSize);
    std::ofstream(dir.filePath("in.txt").toStdString(), std::ios::binary) << text;
    file = dir.filePath("in.txt");
    form = std::make_unique<TForm1>();
  }
};

Fixture& TheFixture() {
  static Fixture fixture;
  return fixture;
}

void BM_OpenIntoEditor(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    f.form->OpenDialog1CanClose(f.file);
    QApplication::processEvents();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}

void BM_RunOnEditorText(benchmark::State& state) {
  Fixture& f = TheFixture();
  for (auto _ : state) {
    // Each run starts from freshly opened text. The events of opening are handled while the clock
    // is stopped, so they are not charged to the run.
    state.PauseTiming();
    f.form->OpenDialog1CanClose(f.file);
    QApplication::processEvents();
    state.ResumeTiming();
    f.form->Button1Click();
    QApplication::processEvents();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kTextSize));
}

BENCHMARK(BM_OpenIntoEditor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RunOnEditorText)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a platform already set in the environment. QApplication reads the variable
  // when constructed, so it must be set before.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The fixture is static and outlives main's QApplication, but widgets must be destroyed while
  // the application exists.
  TheFixture().form.reset();
  return 0;
}
