/*
 * Turns the runs of a play into pictures: a PNG map and a CSV trace per level on disk, and one
 * HTML page with its images embedded. tracePicture draws a single drive and serves both
 * writeTraces, at 1024 px, and driveSections, at 900 px. htmlReport joins the strings of the
 * section helpers in page order; the helpers share no state and only build text. The charts are
 * SVG written by hand, with lambdas that map data to pixels. Some figures come from the report
 * JSON and some from the runs, so both have to describe the same play.
 */
#include "play/play_pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "pictures/level_map.h"
#include "pictures/map_painter.h"
#include "pictures/map_pictures.h"

namespace {

// Makes text fit for HTML content and for quoted attributes, which is why both quote marks are
// replaced. Each input character is looked at once, so the ampersand of an entity just written is
// not escaped again. Bytes of multi-byte UTF-8 characters pass through unchanged.
std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// A tick step of 1, 2 or 5 times a power of ten that cuts `span` into about four parts.
double tickStep(double span) {
  // The power of ten p lies at or just below raw, so one of p, 2p, 5p or 10p is the first to reach
  // it. A span of 105 gives raw 26.25 and p 10: 10 and 20 are too small, so the step is 50. The
  // floor of 1e-9 keeps log10 away from zero.
  double raw = std::max(span, 1e-9) / 4, p = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (m * p >= raw) return m * p;
  // Reached when raw is above 5p: a span of 240 gives raw 60 and p 10, hence 100.
  return 10 * p;
}

std::string stem(int level) { return fmt::format("level_{:03d}", level); }

// The coin balance as a step line over the play's game time, each level's span shaded and named.
std::string coinChart(const std::vector<LevelRun>& runs, const std::vector<AutoPlayer::CoinPoint>& coins,
                      double endTime) {
  constexpr double W = 900, H = 280, left = 64, right = 16, top = 16, bottom = 44;
  // At least one second, so that x never divides by zero, and stretched below to a coin point that
  // lies after endTime.
  double t1 = std::max(endTime, 1.0);
  for (const auto& c : coins) t1 = std::max(t1, c.time);
  // Starting from 100 gives a play without coins a usable scale and keeps yTop above zero.
  int most = 100;
  for (const auto& c : coins) most = std::max(most, c.coins);
  const double coinStep = tickStep(most * 1.05), timeStep = tickStep(t1);
  // Rounded up to a whole step so that the top tick sits on the upper edge. With most at 100 the
  // span is 105, the step 50 and yTop 150.
  const double yTop = std::ceil(most * 1.05 / coinStep) * coinStep;
  auto x = [&](double t) { return left + (W - left - right) * t / t1; };
  // SVG's y grows downwards, so the value is subtracted from the baseline: 0 lands at 236 and yTop
  // at 16.
  auto y = [&](double c) { return H - bottom - (H - top - bottom) * c / yTop; };
  std::string s = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" height=\"{1}\" role=\"img\" "
      "aria-label=\"coins over game time\">\n",
      W, H);
  s += "<style>text{font:12px sans-serif;fill:#333}</style>\n";
  // SVG paints in document order, so the level bands come first and stay behind the axes and the
  // coin line.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const LevelRun& r = runs[i];
    double a = x(r.startedAt), b = x(std::max(r.endedAt, r.startedAt));
    s += fmt::format("<rect x=\"{:.1f}\" y=\"{}\" width=\"{:.1f}\" height=\"{}\" fill=\"{}\"/>\n", a, top,
                     std::max(1.0, b - a), H - top - bottom, r.outcome == LevelOutcome::Completed ? "#e6f2f7" : "#fbe3d3");
    s += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", (a + b) / 2, top + 14, r.level);
  }
  // Axes with a few ticks.
  s += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#333\"/>\n", left, H - bottom, W - right);
  s += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" stroke=\"#333\"/>\n", left, top, H - bottom);
  // The small tolerance lets the top tick through when repeated adding has drifted slightly past
  // yTop.
  for (double c = 0; c <= yTop + 1e-6; c += coinStep)
    s += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\">{:g}</text>\n", left - 6, y(c) + 4, c);
  for (double t = 0; t <= t1 + 1e-6; t += timeStep)
    s += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{:g} s</text>\n", x(t), H - bottom + 18, t);
  s += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">game time (numbers: levels)</text>\n",
                   (left + W - right) / 2, H - 6);
  s += fmt::format("<text x=\"14\" y=\"{}\" transform=\"rotate(-90 14 {})\" text-anchor=\"middle\">coins</text>\n",
                   (top + H - bottom) / 2, (top + H - bottom) / 2);
  if (!coins.empty()) {
    // Each later point first goes across at the old balance to the moment of the change, then
    // straight up or down to the new one, because a balance jumps and does not slope.
    std::string d = fmt::format("M{:.1f},{:.1f}", x(coins[0].time), y(coins[0].coins));
    for (std::size_t i = 1; i < coins.size(); ++i)
      d += fmt::format(" H{:.1f} V{:.1f}", x(coins[i].time), y(coins[i].coins));
    d += fmt::format(" H{:.1f}", x(t1));
    s += "<path d=\"" + d + "\" fill=\"none\" stroke=\"#0072B2\" stroke-width=\"2.5\"/>\n";
  }
  s += "</svg>\n";
  return s;
}

// The campaign's difficulty from the generator's sweep: per level the share of drives the careful
// and the reckless driver finished, the levels of this play shaded.
std::string difficultyChart(const std::vector<sw::pic::LevelDifficulty>& levels, const std::vector<LevelRun>& runs) {
  constexpr double W = 900, H = 260, left = 64, right = 16, top = 16, bottom = 44;
  // A level is the middle of a slot 8.2 px wide: level 1 is centred at 68.1 and level 100 at
  // 879.9, so the slots fill the plot area exactly. The scale is fixed at 100 levels, whatever the
  // size of `levels`.
  auto x = [&](double level) { return left + (W - left - right) * (level - 0.5) / 100; };
  auto y = [&](double pct) { return H - bottom - (H - top - bottom) * pct / 100; };
  std::string s = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 {0} {1}\" width=\"{0}\" height=\"{1}\" role=\"img\" "
      "aria-label=\"difficulty over the campaign\" id=\"difficulty\">\n",
      W, H);
  s += "<style>text{font:12px sans-serif;fill:#333}</style>\n";
  for (const LevelRun& r : runs)
    s += fmt::format("<rect x=\"{:.1f}\" y=\"{}\" width=\"{:.1f}\" height=\"{}\" fill=\"#eeeeee\"/>\n", x(r.level - 0.5),
                     top, x(1.5) - x(0.5), H - top - bottom);
  s += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#333\"/>\n", left, H - bottom, W - right);
  s += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{0}\" y2=\"{2}\" stroke=\"#333\"/>\n", left, top, H - bottom);
  for (int p = 0; p <= 100; p += 25)
    s += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"end\">{} %</text>\n", left - 6, y(p) + 4, p);
  for (int l = 10; l <= 100; l += 10)
    s += fmt::format("<text x=\"{:.1f}\" y=\"{}\" text-anchor=\"middle\">{}</text>\n", x(l), H - bottom + 18, l);
  s += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">level (shaded: played here)</text>\n",
                   (left + W - right) / 2, H - 6);
  // Draws one driver's curve; the pointer to member picks the rate that is read. Levels with a
  // negative rate are skipped, so the line runs straight across the gap, and a driver without a
  // single rate gets no path. Points are joined in the order of `levels`.
  auto line = [&](double sw::pic::LevelDifficulty::*rate, const char* colour, const char* name) {
    std::string d;
    for (const auto& l : levels)
      if (l.*rate >= 0) d += fmt::format("{}{:.1f},{:.1f}", d.empty() ? "M" : " L", x(l.level), y(l.*rate));
    if (d.empty()) return;
    s += fmt::format("<path d=\"{}\" fill=\"none\" stroke=\"{}\" stroke-width=\"2\"><title>{}</title></path>\n", d,
                     colour, name);
  };
  line(&sw::pic::LevelDifficulty::careful, "#0072B2", "careful driver");
  line(&sw::pic::LevelDifficulty::reckless, "#D55E00", "reckless driver");
  // The inline style is what gives the colour: the sheet's text rule sets fill and takes
  // precedence over a fill attribute.
  s += fmt::format("<text x=\"{}\" y=\"{}\" fill=\"#0072B2\" style=\"fill:#0072B2\">careful driver</text>\n", W - 230,
                   top + 14);
  s += fmt::format("<text x=\"{}\" y=\"{}\" style=\"fill:#D55E00\">reckless driver</text>\n", W - 120, top + 14);
  s += "</svg>\n";
  return s;
}

}  // namespace

// An empty result is the sign of failure, and both `why` and `unreadable` may be null.
// `unreadable` is written on success too, so a caller can tell a level without a readable template
// from one whose drawing failed.
std::string tracePicture(const std::string& contentDir, const LevelRun& run, int size, std::string* why, bool* unreadable) {
  auto map = sw::pic::loadLevelMap(contentDir, run.level);
  if (unreadable) *unreadable = !map;
  if (!map) {
    if (why) *why = "the level's template cannot be read";
    return {};
  }
  sw::pic::MapOptions o;
  o.size = size;
  o.trace = &run.trace;
  o.title = fmt::format("Level {}: {}", run.level, outcomeText(run.outcome));
  o.driveSeconds = run.gameSeconds;  // the time the report and the timeline give
  return sw::pic::mapPng(*map, o, why).value_or(std::string());
}

// Stops at the first failure and leaves what was already written. File names hold the level alone,
// so a second run of the same level would replace the first one's files.
bool writeTraces(const std::string& dir, const std::string& contentDir, const std::vector<LevelRun>& runs,
                 std::string* error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    if (error) *error = "cannot create " + dir + ": " + ec.message();
    return false;
  }
  for (const LevelRun& r : runs) {
    const std::string png = dir + "/" + stem(r.level) + ".png", csv = dir + "/" + stem(r.level) + ".csv";
    std::string why;
    bool unreadable = false;
    std::string bytes = tracePicture(contentDir, r, 1024, &why, &unreadable);
    // An unreadable template costs the level only its PNG: the loop goes on to the CSV, which
    // needs nothing but the trace. A picture that is empty although the template could be read is
    // reported and ends the work.
    if (bytes.empty() && !unreadable) {
      if (error) *error = "cannot draw " + png + ": " + why;
      return false;
    }
    if (!bytes.empty()) {
      std::ofstream out(png, std::ios::binary);
      out << bytes;
      if (!out) {
        if (error) *error = "cannot write " + png;
        return false;
      }
    }
    std::ofstream out(csv);
    sw::pic::writeTraceCsv(r.trace, out);
    if (!out) {
      if (error) *error = "cannot write " + csv;
      return false;
    }
  }
  return true;
}

// "level +100, double +100": the coins of each cause, in the ledger's words.
std::string causesText(const std::map<std::string, coinledger::CauseTotal>& totals) {
  // The map iterates in key order, so the causes come out sorted by name, whatever order the coins
  // moved in. The format prints the sign of gains as well as of losses, and an empty map gives an
  // empty string.
  std::string s;
  for (const auto& [cause, t] : totals) s += fmt::format("{}{} {:+}", s.empty() ? "" : ", ", cause, t.coins);
  return s;
}

namespace {

// The page's head and the play's summary.
std::string reportSummary(const nlohmann::json& report, const std::vector<LevelRun>& runs) {
  // `report` is const, so operator[] may only be used on keys that exist, and get throws on a
  // wrong type: the keys read here have to stay in step with those reportJson writes.
  const auto& p = report["progress"];
  const int completed = static_cast<int>(
      std::count_if(runs.begin(), runs.end(), [](const LevelRun& r) { return r.outcome == LevelOutcome::Completed; }));
  std::string h = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>stuntway play report</title>\n";
  h += "<style>\nbody{font-family:sans-serif;margin:2em;color:#222;max-width:1100px}\n"
       "table{border-collapse:collapse;margin:1em 0}th,td{border:1px solid #bbb;padding:4px 10px;text-align:right}\n"
       "th{background:#eee}td.text{text-align:left}tr.failed td{background:#fbe3d3}\n"
       "img{max-width:100%;height:auto;border:1px solid #ccc}section{margin:2em 0}\n</style>\n</head>\n<body>\n";
  h += fmt::format("<h1>Play of levels {} to {}</h1>\n", report["firstLevel"].get<int>(), report["lastLevel"].get<int>());
  h += "<ul id=\"summary\">\n";
  // The total is the report's whole range, not the levels reached: a play of 1 to 3 that stops in
  // level 2 reads 1 of 3.
  h += fmt::format("<li>{}: {} of {} levels completed</li>\n", report["completed"].get<bool>() ? "done" : "stopped",
                   completed, report["lastLevel"].get<int>() - report["firstLevel"].get<int>() + 1);
  if (!report["stopReason"].get<std::string>().empty())
    h += "<li>reason: " + escape(report["stopReason"].get<std::string>()) + "</li>\n";
  h += fmt::format("<li>coins {}, unlocked levels {}</li>\n", p["coins"].get<int>(), p["unlockedLevels"].get<int>());
  h += fmt::format("<li>{:.1f} s of game time in {:.2f} s of real time</li>\n</ul>\n", report["gameSeconds"].get<double>(),
                   report["wallSeconds"].get<double>());

  return h;
}

// One row per level played.
std::string levelsTable(const std::vector<LevelRun>& runs) {
  std::string h;
  h += "<h2>Levels</h2>\n<table id=\"levels\">\n<thead><tr><th>level</th><th>vehicle</th><th>outcome</th><th>reason</th>"
       "<th>time (s)</th><th>save points</th><th>falls</th><th>revives</th><th>retries</th><th>holds</th>"
       "<th>hold time (s)</th><th>coins before</th><th>coins after</th><th>coins by cause</th></tr></thead>\n<tbody>\n";
  // The row links to the section id level-N that driveSections writes. Outcome, reason and causes
  // are text and have to be escaped. The class colours failed rows through the tr.failed rule of
  // the page's head.
  for (const LevelRun& r : runs)
    h += fmt::format(
        "<tr class=\"{}\"><td><a href=\"#level-{}\">{}</a></td><td>{}</td><td class=\"text\">{}</td><td class=\"text\">{}</td>"
        "<td>{:.1f}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{}</td><td>{:.1f}</td><td>{}</td><td>{}</td>"
        "<td class=\"text\">{}</td></tr>\n",
        r.outcome == LevelOutcome::Completed ? "completed" : "failed", r.level, r.level, r.vehicle, escape(outcomeText(r.outcome)),
        escape(r.reason), r.gameSeconds, r.savePoints, r.falls, r.revives, r.retries, r.holds, r.holdSeconds,
        r.coinsBefore, r.coinsAfter, escape(causesText(r.coinsByCause)));
  h += "</tbody>\n</table>\n";

  return h;
}

// The coins the play moved, by cause.
std::string coinsTable(const nlohmann::json& report) {
  std::string h;
  h += "<h2>Coins by cause</h2>\n<table id=\"coins\">\n<thead><tr><th>cause</th><th>changes</th><th>coins</th></tr>"
       "</thead>\n<tbody>\n";
  if (const auto& coins = report["coins"]; coins.is_object())
    for (const auto& [cause, t] : coins["byCause"].items())
      h += fmt::format("<tr><td class=\"text\">{}</td><td>{}</td><td>{:+}</td></tr>\n", escape(cause),
                       t["entries"].get<int>(), t["coins"].get<std::int64_t>());
  h += "</tbody>\n</table>\n";

  return h;
}

// Each level's map of its drive, its replay and its 3D shot.
std::string driveSections(const std::vector<LevelRun>& runs, const std::string& contentDir,
                          const std::map<int, std::string>& shots, double shotSeconds) {
  std::string h;
  h += "<h2>Drives</h2>\n<p>The vehicle's path coloured by speed (viridis, dark slow to yellow fast); a cross where it "
       "fell, a triangle where it was revived, a yellow square where it stood still for a hazard, an open square "
       "where it finished.</p>\n";
  for (const LevelRun& r : runs) {
    h += fmt::format("<section id=\"level-{}\">\n<h3>Level {}: {}</h3>\n", r.level, r.level, escape(outcomeText(r.outcome)));
    // Filled by writeReplays, which has to run before the page is built; a level whose replay was
    // not written gets no link.
    if (!r.replay.empty())
      h += fmt::format("<p class=\"replay\">Its replay: <a href=\"{}\">{}</a> (<code>stuntway replay {}</code>)</p>\n",
                       escape(r.replay), escape(r.replay), escape(r.replay));
    std::string why;
    std::string png = tracePicture(contentDir, r, 900, &why);
    if (png.empty())
      h += "<p>No map: " + escape(why) + ".</p>\n";
    else
      h += fmt::format("<img alt=\"level {} drive\" width=\"900\" height=\"900\" src=\"data:image/png;base64,{}\">\n", r.level,
                       sw::pic::base64(png));
    if (auto shot = shots.find(r.level); shot != shots.end())
      h += fmt::format("<figure><img class=\"shot\" alt=\"level {} in 3D\" width=\"640\" height=\"360\" "
                       "src=\"data:image/png;base64,{}\">\n<figcaption>Level {} in 3D: vehicle {}, {:.1f} s into an "
                       "autopilot drive (the end of a shorter one)</figcaption></figure>\n",
                       r.level, sw::pic::base64(shot->second), r.level, r.vehicle, shotSeconds);
    h += "</section>\n";
  }
  return h;
}

}  // namespace

std::string htmlReport(const nlohmann::json& report, const std::vector<LevelRun>& runs,
                       const std::vector<AutoPlayer::CoinPoint>& coins, const std::string& contentDir,
                       const std::map<int, std::string>& shots, double shotSeconds) {
  std::string h = reportSummary(report, runs) + levelsTable(runs) + coinsTable(report);
  h += "<h2>Coins over the play</h2>\n" + coinChart(runs, coins, report["gameSeconds"].get<double>());

  const auto difficulty = sw::pic::campaignDifficulty(contentDir);
  // Negative rates are not plotted, so the chart appears only when at least one level has a
  // reckless rate to show.
  if (std::any_of(difficulty.begin(), difficulty.end(), [](const auto& l) { return l.reckless >= 0; }))
    h += "<h2>Difficulty over the campaign</h2>\n<p>The share of the level generator's sweep drives (every vehicle, "
         "four entry moments, no revive) that finished, per level: the careful driver waits for each lane hazard's "
         "window, the reckless one never does. Each map below gives every lane hazard's narrowest window.</p>\n" +
         difficultyChart(difficulty, runs);

  h += driveSections(runs, contentDir, shots, shotSeconds);
  h += "</body>\n</html>\n";
  return h;
}
