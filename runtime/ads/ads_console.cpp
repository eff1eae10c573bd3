/*
 * Registers the console commands that steer the installed local ads service, and the reads that
 * report its counts. Each command goes through withAds(), which looks the service up again at
 * every call, so commands can be registered before a service exists and follow a replacement.
 * Arguments are checked here, and a bad one answers with the usage text. The setters of LocalAds
 * then clamp what gets through.
 */
#include <string>
#include <vector>

#include "runtime/ads/ads_module.h"
#include "runtime/ads/local_ads.h"
#include "runtime/core/console.h"
#include "runtime/core/console/words.h"

namespace sw::rt {
namespace {

using console_words::parseFloat;
using console_words::parseInt;

const char* kNoAds = "ads: no local ads service is installed";

// Runs `f` on the installed stand-in, or answers that there is none.
template <class F>
CommandResult withAds(F&& f) {
  // Null both when no ads service is installed and when the installed one is of another type;
  // either way the command answers kNoAds.
  LocalAds* ads = LocalAds::installed();
  if (!ads) return CommandResult::unresolved(kNoAds);
  return f(*ads);
}

// Shared by "ads delay" and "ads play", which differ in the setter passed as `set`. There is no
// upper bound here: "ads delay 5000" answers ok and the setter clamps it to 3600.
CommandResult seconds(const std::vector<std::string>& a, const char* usage, void (LocalAds::*set)(float)) {
  return withAds([&](LocalAds& ads) {
    float s = 0;
    if (!parseFloat(a[0], s) || s < 0) return CommandResult::unresolved(usage);
    (ads.*set)(s);
    return CommandResult::ok();
  });
}

CommandResult count(const std::vector<std::string>& a, const char* usage, void (LocalAds::*set)(int)) {
  return withAds([&](LocalAds& ads) {
    // Stays 1 when no number is given, so "ads fail next" fails one load. Zero is accepted and
    // cancels what was left, because the setters replace the count.
    int n = 1;
    if (!a.empty() && (!parseInt(a[0], n) || n < 0)) return CommandResult::unresolved(usage);
    (ads.*set)(n);
    return CommandResult::ok();
  });
}

// Takes a plain function pointer, so the lambdas passed in cannot capture. Without a service the
// read has no value, which keeps that case apart from a count of 0.
std::optional<Value> readCount(int (*read)(LocalAds&)) {
  LocalAds* ads = LocalAds::installed();
  if (!ads) return std::nullopt;
  return Value(read(*ads));
}

}  // namespace

void registerAdsConsole() {
  Console::addCommand({"ads fill", "RATE", "share of ad loads that fill, 0..1", [](Console&, const std::vector<std::string>& a) {
                         return withAds([&](LocalAds& ads) {
                           float r = 0;
                           // Unlike the times, a rate beyond its range is refused instead of
                           // clamped: 1.5 gives the usage text.
                           if (!parseFloat(a[0], r) || r < 0 || r > 1) return CommandResult::unresolved("usage: ads fill RATE (0..1)");
                           ads.setFillRate(r);
                           return CommandResult::ok();
                         });
                       }});
  Console::addCommand({"ads delay", "SECONDS", "time from an ad load to its outcome", [](Console&, const std::vector<std::string>& a) {
                         return seconds(a, "usage: ads delay SECONDS", &LocalAds::setLoadSeconds);
                       }});
  Console::addCommand({"ads play", "SECONDS", "time an interstitial or video is on screen", [](Console&, const std::vector<std::string>& a) {
                         return seconds(a, "usage: ads play SECONDS", &LocalAds::setPlaySeconds);
                       }});
  Console::addCommand({"ads fail next", "[N]", "the next N ad loads fail", [](Console&, const std::vector<std::string>& a) {
                         return count(a, "usage: ads fail next [N]", &LocalAds::failNext);
                       }});
  Console::addCommand({"ads skip next", "[N]", "the next N videos are closed before the reward", [](Console&, const std::vector<std::string>& a) {
                         return count(a, "usage: ads skip next [N]", &LocalAds::skipNext);
                       }});
  Console::addCommand({"ads thread", "own|main", "the thread the ad events arrive on", [](Console&, const std::vector<std::string>& a) {
                         return withAds([&](LocalAds& ads) {
                           if (a[0] != "own" && a[0] != "main") return CommandResult::unresolved("usage: ads thread own|main");
                           // The test above leaves two possible words, so whatever is not "own" is
                           // "main".
                           ads.setOwnThread(a[0] == "own");
                           return CommandResult::ok();
                         });
                       }});
  Console::addCommand({"ads log", "", "print what the ads service did", [](Console&, const std::vector<std::string>&) {
                         return withAds([](LocalAds& ads) {
                           std::string out;
                           // log() returns a copy, so the service is not locked while the text is
                           // joined. The newline goes before each line but the first, leaving none
                           // at the end.
                           for (const auto& line : ads.log()) out += (out.empty() ? "" : "\n") + line;
                           return CommandResult::ok(out);
                         });
                       }});
  // The kind words given to readyCount() must match the ones Ad::name() starts with.
  Console::addGlobal("Ads.readyVideos", [] { return readCount([](LocalAds& a) { return a.readyCount("rewarded"); }); });
  Console::addGlobal("Ads.readyInterstitials", [] { return readCount([](LocalAds& a) { return a.readyCount("interstitial"); }); });
  Console::addGlobal("Ads.visibleBanners", [] { return readCount([](LocalAds& a) { return a.visibleBanners(); }); });
}

}  // namespace sw::rt
