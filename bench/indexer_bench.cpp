// velidx against `head -qn2` over the same list files, at 1,000, 10,000 and 50,000 lists: a run
// into an empty index (new lists) and a rerun that finds nothing new, both with a warm cache. Each
// figure is the median of several runs, interleaved with the floor's runs, and printed as a ratio to
// it; the time per list at each size shows whether the runs stay linear. Every run is made on the
// processor the benchmark starts on, so that the floor and velidx meet the same caches and the same
// share of the machine: spread over the processors of a shared machine, runs of one program
// differed by a third and more with where they ran.
//
//   indexer_bench <velidx binary>
#include <fcntl.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int runs = 11;

// List files of about 700 bytes each: a title, a second line and ten entries, as the lists come.
void make_lists(const fs::path& dir, int count) {
  fs::create_directories(dir);
  for (int n = 1; n <= count; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "tt%05d.lst", n);
    std::ofstream out(dir / name, std::ios::binary);
    out << "  Top Ten Reasons To Call Board Number " << n << "  \r\n   compiled by the sysop   \r\n";
    for (int entry = 10; entry >= 1; --entry) out << entry << ". A reason that fills most of a line on the screen\r\n";
  }
}

// Milliseconds that the program takes, run in `dir` with its output thrown away.
double run_ms(const fs::path& dir, const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <velidx binary>\n", argv[0]);
    return 2;
  }
  const std::string velidx = fs::absolute(argv[1]).string();
  cpu_set_t here;
  CPU_ZERO(&here);
  CPU_SET(sched_getcpu(), &here);
  if (sched_setaffinity(0, sizeof here, &here) != 0) std::perror("sched_setaffinity");
  std::string pattern = (fs::temp_directory_path() / "velidx-bench-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) return 1;
  const fs::path root = pattern;

  for (const int count : {1000, 10000, 50000}) {
    const fs::path lists = root / "lists";
    fs::remove_all(lists);
    make_lists(lists, count);
    std::vector<std::string> head = {"head", "-qn2"};
    for (const auto& e : fs::directory_iterator(lists)) head.push_back(e.path().filename().string());
    const std::vector<std::string> build = {velidx, "lists"};
    std::vector<double> floor, fresh, rerun;
    run_ms(lists, head);  // the cache warmed
    for (int i = 0; i < runs; ++i) {
      floor.push_back(run_ms(lists, head));
      fs::remove(root / "tentrix.idx");
      fresh.push_back(run_ms(root, build));
      rerun.push_back(run_ms(root, build));
    }
    const double h = median(floor), n = median(fresh), r = median(rerun);
    std::printf(
        "%6d lists: head -qn2 %.1f ms; velidx new lists %.1f ms, ratio %.2f (goal: at most 1.3); "
        "rerun %.1f ms, ratio %.2f (goal: at most 1.2); %.2f us a new list\n",
        count, h, n, n / h, r, r / h, n * 1000 / count);
  }
  fs::remove_all(root);
  return 0;
}
