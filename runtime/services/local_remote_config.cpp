/*
 * Serves configuration values from an active set and replaces it in two steps: fetch() obtains a
 * new set, then activate() puts it in force and writes it to disk. Normally fetch() settles an
 * outcome or picks a place to read and hands the work to TimedAnswers, whose answer ends in
 * deliver(). With an answer source installed, the fetch is parked in waiting_ until takeAnswers()
 * matches it by number. animate() and joinFetches() drive both routes. mutex_ guards the shared
 * values and request state, and is released before a caller's callback runs.
 */
#include "runtime/services/local_remote_config.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/services.h"
#include "runtime/core/content_json.h"
#include "runtime/core/profile_file.h"
#include "runtime/services/http_get.h"

namespace sw::rt {

namespace {

// Success clears `error` and failure fills it, so callers tell an empty set from a failed read by
// the error text alone.
std::map<std::string, std::string> valuesOf(const JsonRead& read, const std::string& source, std::string* error) {
  std::map<std::string, std::string> out;
  if (!read.ok()) {
    if (error) *error = read.error;
    return out;
  }
  if (!read.doc.is_object()) {
    if (error) *error = source + ": not a JSON object of values";
    return out;
  }
  for (auto& [key, value] : read.doc.items()) {
    // Strings are copied directly because dump() would add quotes. 7 becomes the text 7, true
    // becomes true, and null becomes an empty text, so its key still exists.
    if (value.is_string())
      out[key] = value.get<std::string>();
    else if (value.is_null())
      out[key] = "";
    else  // the service holds texts: numbers, booleans and nested values travel as their JSON text
      out[key] = value.dump();
  }
  if (error) error->clear();
  return out;
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::string activePath, std::string publishedSource, std::string defaultsPath)
    : activePath_(std::move(activePath)),
      publishedSource_(std::move(publishedSource)),
      defaultsPath_(std::move(defaultsPath)) {
  std::error_code ec;
  // Here active_ just stays empty; writeValues() makes the same test again before each write.
  if (std::string problem = notAFileProblem(activePath_); !problem.empty()) {
    log::error("remote config: {}; no active values in force, none kept for the next run", problem);
  } else if (std::filesystem::exists(activePath_, ec)) {
    // Existence is tested first because readValues() reports a missing file as an error, and a
    // first run has none.
    std::string error;
    active_ = readValues(activePath_, &error);
    if (!error.empty()) log::warning("remote config: active values not read, none in force: {}", error);
  }
  // Gives even an empty object a computed digest instead of the initial 0. No lock is needed, as
  // no other thread has the object yet.
  refreshDigest();
}

LocalRemoteConfig::~LocalRemoteConfig() {
  if (Services::remoteConfig() == this) Services::setRemoteConfig(nullptr);
  // The answers capture `this`, so they must be dropped before the fields go.
  abandonFetches();
}

LocalRemoteConfig* LocalRemoteConfig::installed() {
  return dynamic_cast<LocalRemoteConfig*>(Services::remoteConfig());
}

std::map<std::string, std::string> LocalRemoteConfig::readValues(const std::string& path, std::string* error) {
  return valuesOf(readJsonFile(path, JsonLimits{kMaxBytes, kMaxDepth}), path, error);
}

std::map<std::string, std::string> LocalRemoteConfig::parseValues(const std::string& text, const std::string& source,
                                                                   std::string* error) {
  return valuesOf(parseJsonText(text, source, JsonLimits{kMaxBytes, kMaxDepth}), source, error);
}

std::map<std::string, std::string> LocalRemoteConfig::readSource(const std::string& source, std::string* error,
                                                                 HttpGetLimits limits) {
  if (!isHttpUrl(source)) return readValues(source, error);
  // The size limit passed in is overridden, which holds a server's text to the same bound as a
  // file.
  limits.maxBytes = kMaxBytes;
  HttpGetResult got = httpGet(source, limits);
  if (!got.ok()) {
    if (error) *error = got.error;
    return {};
  }
  // Error texts reach the log, so the source is named by its redacted form.
  return parseValues(got.body, redactUrl(source), error);
}

bool LocalRemoteConfig::writeValues(const std::string& path, const std::map<std::string, std::string>& values) {
  // An explicit object makes an empty map come out as {}; a default JSON value would be written as
  // null, which valuesOf() refuses.
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values) doc[k] = v;
  const std::string tmp = path + ".tmp";
  if (std::string problem = notAFileProblem(tmp) + notAFileProblem(path); !problem.empty()) {
    log::error("remote config: {}", problem);
    return false;
  }
  {
    // This block closes the stream before the rename, which some platforms refuse for an open
    // file.
    std::ofstream out(tmp, std::ios::trunc);
    out << doc.dump(2) << '\n';
    out.flush();
    if (!out) {
      log::error("remote config: {} cannot be written", tmp);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    log::error("remote config: {} cannot be replaced: {}", path, ec.message());
    return false;
  }
  return true;
}

bool LocalRemoteConfig::publishValue(const std::string& path, const std::string& key,
                                     const std::optional<std::string>& value, std::string* error,
                                     const std::string& defaultsPath) {
  if (isHttpUrl(path)) {
    if (error) *error = redactUrl(path) + " is a server: publish the values there";
    return false;
  }
  std::map<std::string, std::string> values;
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  // A fetch reads one file, not a merge of both, so the first publication must carry the defaults
  // along. With defaults a=1 and b=2, publishing b=3 writes a=1 and b=3. Once the file exists, the
  // defaults are no longer consulted.
  const std::string& from = exists ? path : defaultsPath;
  if (!from.empty() && std::filesystem::exists(from, ec)) {
    std::string readError;
    values = readValues(from, &readError);
    if (!readError.empty()) {
      if (error) *error = readError + " (left as it is)";
      return false;
    }
  }
  // An empty text is stored as a value; only nullopt removes the key, and removing an absent key
  // is no error.
  if (value) values[key] = *value;
  else values.erase(key);
  // A file the service would refuse to read is not written.
  if (nlohmann::json(values).dump(2).size() + 1 > kMaxBytes) {
    if (error) *error = fmt::format("{} would be larger than the {} bytes a fetch reads", path, kMaxBytes);
    return false;
  }
  if (!writeValues(path, values)) {
    if (error) *error = path + " cannot be written";
    return false;
  }
  if (error) error->clear();
  return true;
}

// Returns a copy, because activate() on another thread may replace the set once the lock is
// released.
std::optional<std::string> LocalRemoteConfig::activeValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  auto it = active_.find(std::string(key));
  if (it == active_.end()) return std::nullopt;
  return it->second;
}

std::map<std::string, std::string> LocalRemoteConfig::activeValues() const {
  std::lock_guard lock(mutex_);
  return active_;
}


// The cases are tried in a fixed order: an installed source, an outcome set by failNextFetch(), a
// fresh cache, a missing network, and last a real read. A fresh cache therefore answers even
// offline.
void LocalRemoteConfig::fetch(double cacheExpirySeconds, std::function<void(RemoteFetchOutcome)> done) {
  // The clock and the network are read here, on the caller's thread, where they are set.
  Request request;
  request.cacheExpirySeconds = cacheExpirySeconds;
  request.time = App::now().toString();
  request.utcSeconds = double(App::utcNow().toSeconds());
  request.networkReachable = App::isNetworkReachable();
  double delay = 0;
  std::optional<std::pair<RemoteFetchOutcome, RemoteFetchStatus>> decided;
  std::string source;
  // The worker's answer and the timeout closure both need this one callback, so they share it.
  auto shared = std::make_shared<std::function<void(RemoteFetchOutcome)>>(std::move(done));
  long number = 0;
  {
    std::lock_guard lock(mutex_);
    status_ = RemoteFetchStatus::Pending;
    number = fetches_++;
    if (source_.next) {
      // The answer comes from the source, as it came when it was given first.
      forced_.reset();
      // The time of asking is kept with the caller, so that values arriving later are stamped with
      // it.
      waiting_[number] = Waiting{shared, request.time, request.utcSeconds};
      return;
    }
    delay = answerSeconds_;
    if (forced_) {
      decided = *forced_;
      forced_.reset();
    } else if (fetchUtcSeconds_ && request.utcSeconds >= *fetchUtcSeconds_ &&
               request.utcSeconds - *fetchUtcSeconds_ < request.cacheExpirySeconds) {
      // The cached set is still fresh: the server is not asked.
      decided = std::make_pair(RemoteFetchOutcome::Completed, RemoteFetchStatus::Success);
    } else if (!request.networkReachable) {
      log::warning("remote config: fetch failed: no network");
      decided = std::make_pair(RemoteFetchOutcome::Failed, RemoteFetchStatus::Failure);
    } else {
      std::error_code ec;
      // The defaults replace only an absent published file. One that exists but does not read
      // fails the fetch, and a URL has no fallback.
      const bool useDefaults = !isHttpUrl(publishedSource_) && !defaultsPath_.empty() &&
                               !std::filesystem::exists(publishedSource_, ec);
      source = useDefaults ? defaultsPath_ : publishedSource_;
    }
  }
  // The worker reads the source and nothing of this object: it may outlive it (a server that
  // never answers). What it found is applied here, on the game thread, by the answer.
  TimedAnswers::Work work = [this, number, decided, source, request = std::move(request), shared,
                             limits = HttpGetLimits{kMaxBytes, 5, 10, deadlineSeconds()}]() -> std::function<void()> {
    // `limits` was filled when the closure was made, after the lock above was released:
    // deadlineSeconds() takes the same non-recursive mutex.
    FetchAnswer answer;
    answer.fetch = number;
    // A settled outcome still travels through TimedAnswers, so its callback obeys the delay like
    // that of a real read. It carries no values, so deliver() ignores the blank time.
    if (decided) {
      answer.outcome = decided->first;
      answer.status = decided->second;
      return [this, answer, shared] { deliver(answer, {}, 0, shared); };
    }
    std::string error;
    // readSource() is static and works on the closure's own copies; `this` is captured only for
    // the closures returned to the game thread.
    auto values = readSource(source, &error, limits);
    if (!error.empty()) {
      answer.outcome = RemoteFetchOutcome::Failed;
      answer.status = RemoteFetchStatus::Failure;
      answer.failure = std::move(error);
    } else {
      answer.values = std::move(values);
    }
    return [this, answer = std::move(answer), time = request.time, utc = request.utcSeconds, shared] {
      deliver(answer, time, utc, shared);
    };
  };
  // Carries no values, so a set fetched earlier and its cache time survive the timeout.
  auto timedOut = [this, number, shared] {
    FetchAnswer answer;
    answer.fetch = number;
    answer.outcome = RemoteFetchOutcome::Failed;
    answer.status = RemoteFetchStatus::Failure;
    answer.failure = fmt::format("no answer within {} s", deadlineSeconds());
    deliver(std::move(answer), {}, 0, shared);
  };
  const bool remote = isHttpUrl(source);
  answers_.start(std::move(work), delay, std::move(timedOut), "the remote configuration fetch", remote);
}

// Both routes end here. The values are stored before the tap and the caller hear of them, so a
// callback can call activate() at once.
void LocalRemoteConfig::deliver(FetchAnswer answer, const std::string& time, double utcSeconds, const Done& done) {
  if (!answer.failure.empty()) log::warning("remote config: fetch failed: {}", answer.failure);
  // Only an answer with values renews the cache time; after a failure the next fetch is not held
  // back by it.
  if (answer.values) {
    std::lock_guard lock(mutex_);
    fetched_ = *answer.values;
    fetchTime_ = time;
    fetchUtcSeconds_ = utcSeconds;
    refreshDigest();
  }
  // Set here for both routes, replacing whatever a source put in it, before the tap sees the
  // answer.
  answer.inFrame = !joining_;
  if (tap_) tap_(answer);
  finishFetch(answer.outcome, answer.status, done);
}

void LocalRemoteConfig::takeAnswers(bool inFrame) {
  while (std::optional<FetchAnswer> answer = source_.next(inFrame)) {
    // The entry is moved out and erased under the lock, then delivered without it: deliver() locks
    // again, and a callback may start another fetch that adds to waiting_. Each number can thus be
    // answered once.
    std::optional<Waiting> waiting;
    {
      std::lock_guard lock(mutex_);
      if (auto it = waiting_.find(answer->fetch); it != waiting_.end()) {
        waiting = std::move(it->second);
        waiting_.erase(it);
      }
    }
    if (!waiting) {
      log::error("remote config: an answer for fetch {}, which is not under way", answer->fetch);
      if (source_.unmatched) source_.unmatched(*answer);
      continue;
    }
    deliver(std::move(*answer), waiting->time, waiting->utcSeconds, waiting->done);
  }
}

void LocalRemoteConfig::refreshDigest() {
  // FNV-1a over each set's presence, keys and values, each text ended by its length.
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto add = [&h](std::string_view text) {
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    // The length goes in low byte first, so 300 adds 44 and then 1. Without it the pairs ab, c and
    // a, bc would feed identical bytes.
    for (std::size_t n = text.size(); ; n >>= 8) {
      h = (h ^ (n & 0xff)) * 0x100000001b3ull;
      if (n < 256) break;
    }
  };
  auto addSet = [&add](const std::map<std::string, std::string>* values) {
    // Tells a fetched but empty set from no fetched set, which activate() also treats differently.
    add(values ? "set" : "none");
    if (values)
      for (const auto& [key, value] : *values) add(key), add(value);
  };
  addSet(fetched_ ? &*fetched_ : nullptr);
  addSet(&active_);
  // Relaxed order is enough because readers use the number alone and reach no other data through
  // it.
  digest_.store(h, std::memory_order_relaxed);
}

std::size_t LocalRemoteConfig::fetchesUnderWay() const {
  std::size_t waiting = 0;
  {
    std::lock_guard lock(mutex_);
    waiting = waiting_.size();
  }
  // A fetch is in one place or the other: parked for a source, or started with a worker.
  return answers_.pending() + waiting;
}

void LocalRemoteConfig::setAnswerTap(std::function<void(const FetchAnswer&)> tap) { tap_ = std::move(tap); }

void LocalRemoteConfig::answerFrom(AnswerSource source) {
  std::lock_guard lock(mutex_);
  source_ = std::move(source);
}

void LocalRemoteConfig::finishFetch(RemoteFetchOutcome outcome, RemoteFetchStatus status, const Done& done) {
  {
    std::lock_guard lock(mutex_);
    status_ = status;
  }
  // The status is already set, so lastFetchStatus() inside the callback shows this fetch. The
  // pointer comes from fetch() and is set, but the function in it may be empty.
  if (*done) (*done)(outcome);
}

void LocalRemoteConfig::setAnswerSeconds(double seconds) {
  std::lock_guard lock(mutex_);
  answerSeconds_ = std::max(0.0, seconds);
}

void LocalRemoteConfig::setDeadlineSeconds(double seconds) {
  // The lower bound keeps the deadline at one whole millisecond or more: 0 becomes 1 ms and 2.5
  // becomes 2500 ms.
  const double bounded = std::clamp(seconds, 0.001, 3600.0);
  {
    std::lock_guard lock(mutex_);
    deadlineSeconds_ = bounded;
  }
  TimedAnswers::Limits limits;
  limits.deadline = std::chrono::milliseconds(static_cast<long long>(bounded * 1000.0));
  // A deadline shorter than the default grace shortens the grace as well.
  limits.grace = std::min(limits.grace, limits.deadline);
  answers_.setLimits(limits);
}

double LocalRemoteConfig::deadlineSeconds() const {
  std::lock_guard lock(mutex_);
  return deadlineSeconds_;
}

void LocalRemoteConfig::animate(float, float unscaledDt) {
  // Unscaled time keeps answers coming while game time is slowed or paused.
  if (source_.next) takeAnswers(true);
  else answers_.advance(unscaledDt);
}

bool LocalRemoteConfig::activate() {
  std::lock_guard lock(mutex_);
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  // Moving the map out leaves the optional engaged, so without this a second call would activate a
  // moved-from map. fetchUtcSeconds_ stays, so a fetch within the expiry still completes from the
  // cache with nothing new to activate.
  fetched_.reset();
  refreshDigest();
  // The set in force now is also the one of the next run; a failed write is said, not hidden.
  if (!writeValues(activePath_, active_)) log::error("remote config: activated values not kept for the next run");
  // True even when the write failed, since the values are in force for this run.
  return true;
}

RemoteFetchStatus LocalRemoteConfig::lastFetchStatus() const {
  std::lock_guard lock(mutex_);
  return status_;
}

std::string LocalRemoteConfig::lastFetchTime() const {
  std::lock_guard lock(mutex_);
  return fetchTime_;
}

void LocalRemoteConfig::failNextFetch(RemoteFetchOutcome outcome, RemoteFetchStatus status) {
  std::lock_guard lock(mutex_);
  // Only one outcome is held; a second call before the next fetch replaces the first.
  forced_ = std::make_pair(outcome, status);
}

void LocalRemoteConfig::joinFetches() {
  // Lets deliver() mark these answers as given outside a frame. With a source, only what it offers
  // now is taken, and other fetches stay parked.
  joining_ = true;
  if (source_.next) takeAnswers(false);
  else answers_.releaseAll();
  joining_ = false;
}

void LocalRemoteConfig::abandonFetches() { answers_.abandonAll(); }

}  // namespace sw::rt
