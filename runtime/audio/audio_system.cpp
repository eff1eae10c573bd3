/*
 * Keeps a table of clip lengths and moves the playing sources on each frame. The table is filled
 * from clips.json when the system is made, and a source without a length of its own looks its clip
 * up when play() starts it. Table and playing list live in the engine context, not in AudioSystem,
 * so the sources reach them without the system.
 */
#include "runtime/audio/audio_system.h"

#include <map>

#include "platform/audio.h"
#include "platform/log.h"
#include "runtime/audio/playback.h"
#include "runtime/core/content_json.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/world.h"

namespace sw::rt {
namespace {

// Clip lengths by name, and the sources playing now.
struct AudioTables {
  static constexpr PartLifetime kLifetime = PartLifetime::Run;
  std::map<std::string, float, std::less<>> clipSeconds;
  std::vector<AudioSource*> playing;
};

std::map<std::string, float, std::less<>>& clipTable() { return context().part<AudioTables>().clipSeconds; }

void loadClipTable(const std::string& contentDir) {
  const std::string path = contentDir + "/clips.json";
  JsonRead read = readJsonFile(path, {.maxDepth = 4});
  // The table is optional, so a missing file is not logged.
  if (read.missing) return;
  if (!read.ok()) {
    log::warning("{}; clip lengths not read", read.error);
    return;
  }
  const nlohmann::json& j = read.doc;
  if (!j.is_object()) {
    log::warning("{}: not a JSON object of clip lengths", path);
    return;
  }
  for (auto& [clip, seconds] : j.items()) {
    // The type test comes first because get<float> throws on a string. Written as not greater than
    // 0, the check also refuses NaN. One bad entry is skipped and the others are still read.
    if (!seconds.is_number() || !(seconds.get<float>() > 0)) {
      log::warning("{}: length of '{}' is not a positive number of seconds", path, clip);
      continue;
    }
    setClipLength(clip, seconds.get<float>());
  }
}

}  // namespace

std::vector<AudioSource*>& playingSources() { return context().part<AudioTables>().playing; }

float clipLength(std::string_view clip) {
  auto& t = clipTable();
  auto it = t.find(clip);
  return it == t.end() ? kDefaultClipSeconds : it->second;
}

void setClipLength(std::string clip, float seconds) {
  if (!(seconds > 0)) {
    log::warning("clip '{}': length {} ignored", clip, seconds);
    return;
  }
  clipTable()[std::move(clip)] = seconds;
}

void clearClipLengths() { clipTable().clear(); }

AudioSystem::AudioSystem(const std::string& contentDir) {
  Audio::setListenerVolume(1);
  // Cleared before the file is read, so lengths set for an earlier system do not linger.
  clearClipLengths();
  if (!contentDir.empty()) loadClipTable(contentDir);
}

AudioSystem::~AudioSystem() = default;

void AudioSystem::setClipLength(std::string clip, float seconds) { rt::setClipLength(std::move(clip), seconds); }

void AudioSystem::animate(float, float unscaledDt) {
  auto& playing = playingSources();
  // From the back: a source that stops removes itself, and only itself.
  for (std::size_t i = playing.size(); i-- > 0;)
    if (i < playing.size()) playing[i]->advance(unscaledDt);
}

SystemSlot AudioSystem::slot() const { return SystemSlot::Audio; }

}  // namespace sw::rt
