#include "sounds/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

namespace sw::snd {

namespace {

constexpr double kTau = 6.283185307179586;
constexpr double kNoiseRate = 44100;  // the noise's own sample rate, whatever the clip is written at
constexpr double kEngineHz = 55.0;
constexpr double kMusicBeat = 0.25;  // eighth notes at 120 beats a minute
constexpr int kMusicSteps = 64;      // four chords of sixteen steps, then again

double note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

bool isEngine(const std::string& c) { return has(c, "engine"); }
bool isMusic(const std::string& c) { return has(c, "music") || has(c, "bg"); }
bool isClick(const std::string& c) { return has(c, "click") || has(c, "button"); }
bool isCoin(const std::string& c) { return has(c, "coin"); }
bool isWin(const std::string& c) { return has(c, "complete") || has(c, "win"); }
bool isFail(const std::string& c) { return has(c, "failed") || has(c, "fail") || has(c, "die"); }
bool isHit(const std::string& c) { return has(c, "punch") || has(c, "kick") || has(c, "crash") || has(c, "hit"); }

// White noise that is the same at the same moment: a hash of the sample's index.
float noise(double seconds) {
  std::uint32_t x = static_cast<std::uint32_t>(seconds * kNoiseRate) * 2654435761u;
  x ^= x >> 15;
  x *= 2246822519u;
  x ^= x >> 13;
  return float(x & 0xffff) / 32767.5f - 1.0f;
}

float square(double f, double t) { return std::sin(kTau * f * t) >= 0 ? 1.0f : -1.0f; }
float sine(double f, double t) { return float(std::sin(kTau * f * t)); }

// Notes one after the other, `step` seconds each, with a plucked envelope.
float jingle(const int* notes, int count, double step, double t) {
  const int i = int(t / step);
  if (i < 0 || i >= count) return 0;
  const double local = t - i * step;
  const double f = note(notes[i]);
  return float(std::exp(-local * 5)) * (0.6f * sine(f, t) + 0.25f * square(f, t));
}

// A music loop: four chords of four beats, an arpeggio over a bass, picked by the clip's name.
// Each note starts from its own beginning (a plucked lead, a bass that swells in and out with its
// chord), so the loop comes round exactly after its sixteen bars, with no seam.
float music(const std::string& clip, double t) {
  static constexpr int kProgressions[4][4] = {{0, -4, -7, -2}, {0, 5, -3, 7}, {-5, 0, -2, 3}, {2, -3, 0, -5}};
  std::uint32_t h = 2166136261u;
  for (unsigned char c : clip) h = (h ^ c) * 16777619u;
  const int* chords = kProgressions[h % 4];
  const long step = long(t / kMusicBeat);
  const int chord = chords[(step / 16) % 4];
  static constexpr int kArp[4] = {0, 4, 7, 12};
  const double local = t - step * kMusicBeat;
  const double inChord = t - (step / 16) * 16 * kMusicBeat, chordSeconds = 16 * kMusicBeat;
  const double lead = note(chord + kArp[step % 4]);
  const double bass = note(chord - 24);
  const float swell = float(std::clamp(std::min(inChord, chordSeconds - inChord) / 0.02, 0.0, 1.0));
  return float(std::exp(-local * 6)) * 0.4f * (0.3f * square(lead, local) + 0.4f * sine(lead, local)) +
         0.25f * swell * sine(bass, inChord);
}

void audioClips(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_array()) {
    for (const auto& e : j) audioClips(e, out);
  } else if (j.is_object()) {
    if (j.value("type", "") == "AudioSource" && j.contains("clip") && j["clip"].is_string() &&
        !j["clip"].get<std::string>().empty())
      out.insert(j["clip"].get<std::string>());
    for (const auto& [k, v] : j.items()) audioClips(v, out);
  }
}

}  // namespace

bool clipSynthesized(const std::string& c) {
  return isEngine(c) || isMusic(c) || isClick(c) || isCoin(c) || isWin(c) || isFail(c) || isHit(c);
}

double loopPeriod(const std::string& c) {
  // The engine's saw repeats 55 times a second and its square 27.5: both after 2 s.
  if (isEngine(c)) return 2.0;
  if (isMusic(c)) return kMusicBeat * kMusicSteps;
  return 0;
}

float synthesizedSample(const std::string& clip, double t) {
  if (t < 0) return 0;
  if (isEngine(clip)) {
    // A low saw with a square an octave under: the engine at pitch 1 idles at 55 Hz; the
    // source's pitch (the engine's revs) is applied to the time by the mixer.
    const double saw = 2 * (kEngineHz * t - std::floor(kEngineHz * t)) - 1;
    return 0.45f * float(saw) + 0.25f * square(kEngineHz / 2, t);
  }
  if (isMusic(clip)) return music(clip, t);
  if (isClick(clip)) return t < 0.06 ? float(std::exp(-t * 70)) * sine(1400, t) : 0.0f;
  if (isCoin(clip)) return float(std::exp(-t * 7)) * sine(t < 0.08 ? 988 : 1319, t);
  if (isWin(clip)) {
    static constexpr int kUp[] = {3, 7, 10, 15, 19, 22};
    return jingle(kUp, 6, 0.14, t);
  }
  if (isFail(clip)) {
    static constexpr int kDown[] = {7, 6, 5, 4, -5};
    return jingle(kDown, 5, 0.28, t);
  }
  if (isHit(clip)) {
    // A thump and a burst of noise.
    return float(std::exp(-t * 14)) * (0.5f * noise(t) + 0.4f * sine(70 + 40 * std::exp(-t * 20), t));
  }
  return 0;
}

std::vector<std::string> clipNamesIn(const std::string& contentDir, std::vector<std::string>* problems) {
  namespace fs = std::filesystem;
  std::set<std::string> names;
  auto read = [&](const fs::path& file, bool catalogue) {
    std::ifstream in(file);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
      if (problems) problems->push_back(file.string() + " does not read as JSON");
      return;
    }
    if (catalogue && j.is_object())
      for (const auto& [k, v] : j.items()) names.insert(k);
    else audioClips(j, names);
  };
  const fs::path root(contentDir);
  std::error_code ec;
  if (fs::exists(root / "clips.json", ec)) read(root / "clips.json", true);
  for (const char* folder : {"scenes", "ui"}) {
    if (!fs::is_directory(root / folder, ec)) continue;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root / folder, ec))
      if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) read(f, false);
  }
  return {names.begin(), names.end()};
}

}  // namespace sw::snd
