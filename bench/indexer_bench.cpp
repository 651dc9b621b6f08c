// The index builder over 10,000 list files, against merely reading the first two lines of each: a
// run into an empty index and a second run over the same files should each cost at most three times
// the plain read. Prints both ratios after the runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "indexer/index_builder.h"
#include "platform/files.h"

namespace velmor {
namespace {

namespace fs = std::filesystem;

constexpr int list_count = 10000;

struct BenchDirs {
  fs::path root, lists, index;
};

BenchDirs& dirs() {
  static BenchDirs d;
  return d;
}

// Ten thousand list files of about 700 bytes each: a title, a second line and ten entries.
void make_lists() {
  std::string pattern = (fs::temp_directory_path() / "velidx-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
  dirs() = {pattern, fs::path(pattern) / "lists", fs::path(pattern) / "tentrix.idx"};
  fs::create_directory(dirs().lists);
  for (int n = 1; n <= list_count; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "tt%05d.lst", n);
    std::ofstream out(dirs().lists / name, std::ios::binary);
    out << "  Top Ten Reasons To Call Board Number " << n << "  \r\n   compiled by the sysop   \r\n";
    for (int entry = 10; entry >= 1; --entry) out << entry << ". A reason that fills most of a line on the screen\r\n";
  }
}

std::ostream& discarded() {
  static std::ostream sink(nullptr);
  return sink;
}

void build() { build_index(dirs().lists.string(), dirs().index.string(), {discarded(), discarded()}); }

void BM_ReadFirstTwoLines(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& name : list_directory(dirs().lists.string()))
      benchmark::DoNotOptimize(split_lines(read_file_start((dirs().lists / name).string(), 2)));
  }
}

void BM_FirstRunIntoEmptyIndex(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(dirs().index);
    state.ResumeTiming();
    build();
  }
}

void BM_SecondRunOverTheSameFiles(benchmark::State& state) {
  fs::remove(dirs().index);
  build();
  for (auto _ : state) build();
}

BENCHMARK(BM_ReadFirstTwoLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstRunIntoEmptyIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SecondRunOverTheSameFiles)->Unit(benchmark::kMillisecond);

// Shows the runs as usual and keeps each one's time per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_None) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace
}  // namespace velmor

int main(int argc, char** argv) {
  using namespace velmor;
  benchmark::Initialize(&argc, argv);
  make_lists();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  fs::remove_all(dirs().root);

  const double read = reporter.seconds["BM_ReadFirstTwoLines"];
  if (read > 0) {
    std::printf("first run into an empty index / plain read: %.2f (goal: at most 3)\n",
                reporter.seconds["BM_FirstRunIntoEmptyIndex"] / read);
    std::printf("second run over the same files / plain read: %.2f (goal: at most 3)\n",
                reporter.seconds["BM_SecondRunOverTheSameFiles"] / read);
  }
  benchmark::Shutdown();
  return 0;
}
