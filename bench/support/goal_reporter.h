#pragma once
// The console table, then each comparison of the project's side against its peer from the same
// run: both absolute figures, their ratio and the goal the ratio is held to. With
// --benchmark_repetitions the median of each case stands for it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Comparison {
  std::string label;
  std::string ours;  // a benchmark's name, with its argument: "BM_X" or "BM_X/100"
  std::string peer;
  // A counter to compare (its value times `scale`), or empty for the real time per iteration.
  std::string counter;
  double scale = 1;
  std::string unit;
  double goal = 1;  // the largest ratio that meets it
};

class GoalReporter : public benchmark::ConsoleReporter {
 public:
  explicit GoalReporter(std::vector<Comparison> comparisons)
      : ConsoleReporter(OO_Tabular), comparisons_(std::move(comparisons)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      std::string name = r.run_name.function_name;
      if (!r.run_name.args.empty()) name += "/" + r.run_name.args;
      if (!median && medians_.count(name)) continue;
      if (median) medians_.insert(name);
      realTime_[name] = r.GetAdjustedRealTime();
      for (const auto& [key, counter] : r.counters) counters_[name][key] = counter.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-40s %12s %12s %8s %8s\n", "ours against its peer", "ours", "peer", "ratio", "goal");
    for (const Comparison& c : comparisons_) {
      const double* ours = figure(c, c.ours);
      const double* peer = figure(c, c.peer);
      if (ours == nullptr || peer == nullptr || *peer == 0) continue;
      const double ratio = *ours / *peer;
      std::printf("%-40s %9.2f %-2s %9.2f %-2s %7.3fx <=%5.2fx %s\n", c.label.c_str(), *ours * c.scale,
                  c.unit.c_str(), *peer * c.scale, c.unit.c_str(), ratio, c.goal, ratio <= c.goal ? "met" : "not met");
    }
  }

 private:
  const double* figure(const Comparison& c, const std::string& name) const {
    if (c.counter.empty()) {
      auto it = realTime_.find(name);
      return it == realTime_.end() ? nullptr : &it->second;
    }
    auto it = counters_.find(name);
    if (it == counters_.end()) return nullptr;
    auto value = it->second.find(c.counter);
    return value == it->second.end() ? nullptr : &value->second;
  }

  std::vector<Comparison> comparisons_;
  std::map<std::string, double> realTime_;
  std::map<std::string, std::map<std::string, double>> counters_;
  std::set<std::string> medians_;
};

// Runs the benchmarks named on the command line with the comparisons printed after them.
inline int runWithGoals(int argc, char** argv, std::vector<Comparison> comparisons) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  GoalReporter reporter(std::move(comparisons));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace bench
