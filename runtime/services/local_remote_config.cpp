#include "runtime/services/local_remote_config.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "platform/app.h"
#include "platform/log.h"
#include "platform/services.h"
#include "runtime/core/content_json.h"

namespace sw::rt {

namespace {

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

LocalRemoteConfig::LocalRemoteConfig(std::string activePath, std::string publishedPath)
    : activePath_(std::move(activePath)), publishedPath_(std::move(publishedPath)) {
  std::error_code ec;
  if (std::filesystem::exists(activePath_, ec)) {
    std::string error;
    active_ = readValues(activePath_, &error);
    if (!error.empty()) log::warning("remote config: active values not read, none in force: {}", error);
  }
}

LocalRemoteConfig::~LocalRemoteConfig() {
  if (Services::remoteConfig() == this) Services::setRemoteConfig(nullptr);
  joinFetches();
}

LocalRemoteConfig* LocalRemoteConfig::installed() {
  return dynamic_cast<LocalRemoteConfig*>(Services::remoteConfig());
}

std::map<std::string, std::string> LocalRemoteConfig::readValues(const std::string& path, std::string* error) {
  JsonRead read = readJsonFile(path, JsonLimits{kMaxBytes, kMaxDepth});
  std::map<std::string, std::string> out;
  if (!read.ok()) {
    if (error) *error = read.error;
    return out;
  }
  if (!read.doc.is_object()) {
    if (error) *error = path + ": not a JSON object of values";
    return out;
  }
  for (auto& [key, value] : read.doc.items()) {
    if (value.is_string())
      out[key] = value.get<std::string>();
    else if (value.is_number() || value.is_boolean())
      out[key] = value.dump();
    else if (value.is_null())
      out[key] = "";
    else  // the service holds texts: a nested value travels as its JSON text
      out[key] = value.dump();
  }
  if (error) error->clear();
  return out;
}

bool LocalRemoteConfig::writeValues(const std::string& path, const std::map<std::string, std::string>& values) {
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [k, v] : values) doc[k] = v;
  const std::string tmp = path + ".tmp";
  {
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

void LocalRemoteConfig::fetch(double cacheExpirySeconds, std::function<void(RemoteFetchOutcome)> done) {
  // The request's time is taken here, on the caller's thread, where the clock is read.
  std::string requestTime = App::now().toString();
  std::lock_guard lock(mutex_);
  status_ = RemoteFetchStatus::Pending;
  workers_.emplace_back([this, cacheExpirySeconds, requestTime, done = std::move(done)]() mutable {
    runFetch(cacheExpirySeconds, std::move(requestTime), std::move(done));
  });
}

void LocalRemoteConfig::runFetch(double cacheExpirySeconds, std::string requestTime,
                                 std::function<void(RemoteFetchOutcome)> done) {
  RemoteFetchOutcome outcome = RemoteFetchOutcome::Completed;
  {
    std::unique_lock lock(mutex_);
    if (forced_) {
      auto [o, s] = *forced_;
      forced_.reset();
      status_ = s;
      outcome = o;
    } else if (fetchSteadySeconds_ >= 0 && steadySeconds() - fetchSteadySeconds_ < cacheExpirySeconds) {
      status_ = RemoteFetchStatus::Success;  // the cached set is still fresh
    } else {
      lock.unlock();
      std::string error;
      auto values = readValues(publishedPath_, &error);
      lock.lock();
      if (!error.empty()) {
        log::warning("remote config: fetch failed: {}", error);
        status_ = RemoteFetchStatus::Failure;
        outcome = RemoteFetchOutcome::Failed;
      } else {
        fetched_ = std::move(values);
        status_ = RemoteFetchStatus::Success;
        fetchTime_ = std::move(requestTime);
        fetchSteadySeconds_ = steadySeconds();
      }
    }
  }
  if (done) done(outcome);
}

bool LocalRemoteConfig::activate() {
  std::lock_guard lock(mutex_);
  if (!fetched_) return false;
  active_ = std::move(*fetched_);
  fetched_.reset();
  // The set in force now is also the one of the next run; a failed write is said, not hidden.
  if (!writeValues(activePath_, active_)) log::error("remote config: activated values not kept for the next run");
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
  forced_ = std::make_pair(outcome, status);
}

void LocalRemoteConfig::joinFetches() {
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& t : workers) t.join();
}

}  // namespace sw::rt
