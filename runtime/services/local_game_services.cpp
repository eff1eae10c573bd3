/*
 * Answers sign-in, score and progress requests from a record held in memory and written to a JSON
 * file whenever a best value changes. A request settles its result at once, updates the record,
 * logs a line through note() and queues the caller's callback through answer(). The callback runs
 * when deliver() is called, which animate() does in the frame's slot. The constructor loads the
 * record and decides whether later saves may touch the disk. submitScore() and reportProgress()
 * change nothing until signIn() has succeeded.
 */
#include "runtime/services/local_game_services.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/services.h"
#include "runtime/core/content_json.h"
#include "runtime/core/profile_file.h"

namespace sw::rt {

LocalGameServices::LocalGameServices(std::string recordPath, bool signInSucceeds)
    : path_(std::move(recordPath)), signInSucceeds_(signInSucceeds) {
  std::string error;
  // An unusable path turns saving off for the life of the object; scores and progress still work
  // on an empty record.
  if (std::string problem = notAFileProblem(path_); !problem.empty()) {
    log::error("game services: {}; the leaderboard and achievements are kept in memory only", problem);
    keepInMemory_ = true;
    return;
  }
  record_ = readRecord(path_, &error);
  // A missing file also leaves `error` empty, so a first run ends here with an empty record.
  if (error.empty()) return;
  // The next save replaces the file: what it held is kept beside it first.
  std::string copyError;
  const std::string copy = keepDamagedFile(path_, copyError);
  if (!copy.empty()) {
    log::warning("game services: the profile's record is not read ({}); kept it as {} and started a new one", error, copy);
  } else {
    log::warning("game services: the profile's record is not read, none kept: {}", error);
    // Saving stops only when the copy itself failed, because the next save would replace the sole
    // copy of that data.
    if (!copyError.empty()) keepInMemory_ = true;
  }
}

LocalGameServices::~LocalGameServices() {
  // Only its own registration is withdrawn; a service installed in its place stays.
  if (Services::gameServices() == this) Services::setGameServices(nullptr);
}

LocalGameServices* LocalGameServices::installed() {
  return dynamic_cast<LocalGameServices*>(Services::gameServices());
}

GameServicesRecord LocalGameServices::readRecord(const std::string& path, std::string* error) {
  GameServicesRecord r;
  if (error) error->clear();
  JsonRead read = readJsonFile(path, JsonLimits{kMaxBytes, 4});
  if (read.missing) return r;
  // Refusing returns a fresh record instead of `r`, so one bad entry also discards the good
  // entries read before it.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return GameServicesRecord{};
  };
  if (!read.ok()) return fail(read.error);
  if (!read.doc.is_object()) return fail(path + ": not a JSON object");
  for (const char* part : {"leaderboards", "achievements"})
    if (read.doc.contains(part) && !read.doc[part].is_object()) return fail(path + ": \"" + part + "\" is not an object");
  if (auto it = read.doc.find("leaderboards"); it != read.doc.end())
    for (auto& [id, v] : it->items()) {
      // 12 is accepted but 12.0 is refused, since the parser holds the latter as a floating-point
      // number.
      if (!v.is_number_integer()) return fail(path + ": the score of " + id + " is not a whole number");
      r.leaderboards[id] = v.get<std::int64_t>();
    }
  if (auto it = read.doc.find("achievements"); it != read.doc.end())
    for (auto& [id, v] : it->items()) {
      if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 100))
        return fail(path + ": the progress of " + id + " is not 0 to 100");
      r.achievements[id] = v.get<double>();
    }
  return r;
}

// Writes the whole record to a temporary file and renames it over the target, so a failed write
// leaves the old file intact. A failure is only logged: record_ keeps the new value, and the next
// save writes everything again.
void LocalGameServices::save() {
  nlohmann::json doc = {{"leaderboards", record_.leaderboards}, {"achievements", record_.achievements}};
  if (keepInMemory_) return;
  const std::string tmp = path_ + ".tmp";
  if (std::string problem = notAFileProblem(tmp) + notAFileProblem(path_); !problem.empty()) {
    log::error("game services: {}; the record is kept in memory only", problem);
    return;
  }
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << doc.dump(2) << '\n';
    // Flushing brings buffered write errors into the stream's state before the test below; the
    // destructor could not report them.
    out.flush();
    if (!out) {
      log::error("game services: {} cannot be written; the record is kept in memory only", tmp);
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path_, ec);
  if (ec) log::error("game services: {} cannot be replaced: {}", path_, ec.message());
}

void LocalGameServices::note(std::string line) {
  log::info("game services: {}", line);
  log_.push_back(std::move(line));
}

// The result is fixed here, so a sign-out before delivery does not alter it.
void LocalGameServices::answer(std::function<void(bool)> done, bool success) {
  if (done) answers_.push_back([done = std::move(done), success] { done(success); });
}

void LocalGameServices::deliver() {
  // Answers given while answering wait for the next frame.
  std::vector<std::function<void()>> now;
  // Swapping also keeps this loop's vector from growing under it when a callback makes another
  // request.
  now.swap(answers_);
  for (auto& a : now) a();
}

std::vector<std::string> LocalGameServices::log(std::size_t from) const {
  // A caller can pass the logSize() it last saw to get only newer lines: with 5 entries, 3 returns
  // the last two.
  if (from >= log_.size()) return {};
  return {log_.begin() + static_cast<std::ptrdiff_t>(from), log_.end()};
}

void LocalGameServices::initialize() {
  initialized_ = true;
  note("initialize");
}

void LocalGameServices::activate() {
  active_ = true;
  note("activate");
}

void LocalGameServices::signIn(std::function<void(bool)> done) {
  if (!App::isNetworkReachable()) {
    note("sign in failed: no network");
    answer(std::move(done), false);
    return;
  }
  // A failed attempt also ends an earlier sign-in, whereas the no-network return above leaves
  // signedIn_ as it was.
  signedIn_ = signInSucceeds_;
  note(signedIn_ ? "sign in succeeded" : "sign in failed");
  answer(std::move(done), signedIn_);
}

void LocalGameServices::signOut() {
  signedIn_ = false;
  note("sign out");
}

void LocalGameServices::submitScore(std::string_view leaderboardId, std::int64_t score, std::function<void(bool)> done) {
  const std::string id(leaderboardId);
  if (!signedIn_ || id.empty()) {
    note("score " + std::to_string(score) + " to " + id + " refused: " + (id.empty() ? "no leaderboard id" : "not signed in"));
    answer(std::move(done), false);
    return;
  }
  // try_emplace leaves an existing score alone, so `it` holds the old best. The first score counts
  // as best even if negative. With 100 stored, 120 is saved, while 100 or 80 writes nothing and
  // still answers true.
  auto [it, added] = record_.leaderboards.try_emplace(id, score);
  const bool best = added || score > it->second;
  if (best) {
    it->second = score;
    save();
  }
  note("score " + std::to_string(score) + " to " + id + (best ? " (best)" : " (best stays " + std::to_string(it->second) + ")"));
  answer(std::move(done), true);
}

void LocalGameServices::reportProgress(std::string_view achievementId, double percent, std::function<void(bool)> done) {
  const std::string id(achievementId);
  // Clamping would turn infinity into 100 and let NaN through, hence the test before it.
  if (!signedIn_ || id.empty() || !std::isfinite(percent)) {
    note(fmt::format("achievement {} at {}% refused: {}", id, percent,
                     !signedIn_ ? "not signed in" : id.empty() ? "no achievement id" : "not a number"));
    answer(std::move(done), false);
    return;
  }
  percent = std::clamp(percent, 0.0, 100.0);
  auto [it, added] = record_.achievements.try_emplace(id, percent);
  // Progress never goes down: 40 reported after 60 keeps 60, yet is answered with true and logged
  // as 40%.
  if (added || percent > it->second) {
    it->second = percent;
    save();
  }
  note(fmt::format("achievement {} at {}%", id, percent));
  answer(std::move(done), true);
}

void LocalGameServices::showAchievements() { note("screen achievements"); }

void LocalGameServices::showLeaderboard(std::string_view leaderboardId) {
  note("screen leaderboard " + std::string(leaderboardId));
}

}  // namespace sw::rt
