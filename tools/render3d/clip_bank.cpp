/*
 * Parses the clip bank's bytes into named clips and plays a clip back at any moment in time.
 * Reading goes through a cursor that checks bounds and remembers a failure, so the parser can read
 * several fields and test once. A bank is handed out only if every byte was accounted for.
 */
#include "render3d/clip_bank.h"

#include <cmath>

namespace sw::view {

float BankClip::at(double seconds) const {
  // Written as a negated comparison so that NaN is silent too.
  if (samples.empty() || rate == 0 || !(seconds >= 0)) return 0;
  const double n = double(samples.size());
  double x = seconds * rate;
  if (loop) x = std::fmod(x, n);
  else if (x >= n) return 0;
  const auto i = static_cast<std::size_t>(x);
  // In a loop of 4 samples, x = 3.25 mixes 0.75 of the last with 0.25 of the first; a sound with
  // an end holds its last sample instead.
  const std::size_t j = i + 1 < samples.size() ? i + 1 : (loop ? 0 : i);
  const float k = float(x - double(i));
  return (samples[i] * (1 - k) + samples[j] * k) / 32767.0f;
}

namespace {

struct Reader {
  std::string_view bytes;
  std::size_t at = 0;
  bool ok = true;
  std::uint32_t u32() {
    // Compares with what is left rather than adding to `at`, which a huge length could overflow.
    if (bytes.size() - at < 4) return ok = false, 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    at += 4;
    return v;
  }
  std::string_view take(std::size_t n) {
    if (bytes.size() - at < n) return ok = false, std::string_view{};
    std::string_view s = bytes.substr(at, n);
    at += n;
    return s;
  }
};

}  // namespace

std::unique_ptr<ClipBank> ClipBank::read(std::string_view bytes, std::string* error) {
  Reader r{bytes};
  if (r.take(8) != "SWCLIPS1") {
    if (error) *error = "the clip bank does not start as one";
    return nullptr;
  }
  auto bank = std::make_unique<ClipBank>();
  const std::uint32_t count = r.u32();
  for (std::uint32_t c = 0; c < count && r.ok; ++c) {
    const std::string name(r.take(r.u32()));
    BankClip clip;
    clip.rate = r.u32();
    const std::uint32_t samples = r.u32();
    clip.loop = r.u32() != 0;
    const std::string_view data = r.take(std::size_t(samples) * 2);
    // Leaves before the resize, so a sample count the bytes cannot back allocates nothing.
    if (!r.ok) break;
    clip.samples.resize(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
      clip.samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(data[2 * i]) |
                                                                               static_cast<unsigned char>(data[2 * i + 1]) << 8));
    // A repeated name keeps its first clip, as emplace does not overwrite.
    bank->clips_.emplace(name, std::move(clip));
  }
  if (!r.ok || r.at != bytes.size()) {
    if (error) *error = "the clip bank is cut short or has bytes after its clips";
    return nullptr;
  }
  return bank;
}

const BankClip* ClipBank::find(const std::string& name) const {
  auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace sw::view
