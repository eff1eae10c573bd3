// stuntway analytics tail: the last records of a profile's analytics log (events, user
// properties, crash reports, the crash-reporting user id and keys).
#include <iostream>

#include "commands.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/profile_file.h"
#include "runtime/services/analytics_record.h"

namespace {

// A record without a game time gets a dash padded to eight characters, the width of "%8.2f", so
// the bracketed column stays aligned: 12.5 is printed as three spaces and "12.50".
std::string gameTimeText(const sw::rt::AnalyticsRecord& r) {
  if (!r.gameTime) return "       -";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%8.2f", *r.gameTime);
  return buf;
}

class AnalyticsTailCommand : public Command {
 public:
  void define(CLI::App& sub) override {
    // The range keeps the count positive, which the casts to an unsigned size in run() rely on.
    sub.add_option("-n,--lines", count_, "How many records")->check(CLI::Range(1, 1000000))->capture_default_str();
    sub.add_flag("--json", json_, "The records as the log holds them, one JSON object a line");
    addCommonOptions(sub, common_);
  }
  int run() override {
    std::size_t bad = 0;
    const std::string path = common_.profile + "/analytics.jsonl";
    if (std::string problem = sw::rt::notAFileProblem(path); !problem.empty())
      return fail(2, "cannot read the analytics log: " + problem);
    auto records = sw::rt::readAnalyticsLog(path, &bad);
    // The sizes are compared before subtracting because the difference is unsigned and would wrap:
    // with a count of 20, 50 records start at index 30 and 5 records at index 0.
    const std::size_t from = records.size() > std::size_t(count_) ? records.size() - std::size_t(count_) : 0;
    for (std::size_t i = from; i < records.size(); ++i) {
      const auto& r = records[i];
      if (json_) std::cout << sw::rt::toJsonLine(r) << "\n";
      else std::cout << r.wallClock << " [" << gameTimeText(r) << "] " << sw::rt::summaryLine(r) << "\n";
    }
    // Written to stderr so that --json output on stdout stays one object a line; skipped lines do
    // not change the exit code.
    if (bad > 0) std::cerr << "stuntway analytics: " << bad << " unreadable line(s) of " << path << " skipped\n";
    return 0;
  }

 private:
  CommonOptions common_;
  int count_ = 20;
  bool json_ = false;
};

}  // namespace

void addAnalyticsCommand(CLI::App& app, CommandSet& set) {
  auto* analytics = app.add_subcommand("analytics", "Read a profile's analytics and crash-reporting log");
  analytics->require_subcommand(1);
  // Runs before the subcommand's own arguments are parsed, so log echo is already off when run()
  // prints.
  analytics->preparse_callback([](std::size_t) { sw::rt::setLogEcho(false, false); });
  set.add<AnalyticsTailCommand>(*analytics, "tail", "The last records, oldest first");
}
