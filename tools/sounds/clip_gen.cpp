// stuntway-clipgen: writes every clip the content names, synthesized from its name, into one
// bank for the window's sound, and fails when the content names a clip with no synthesis (so
// none is left silent).
//   stuntway-clipgen --content DIR --out DIR
// writes DIR/clips.bin (the bank, see render3d/clip_bank.h) and DIR/clip_bank_data.cpp (the
// bank taken into the program).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "sounds/clip_synth.h"

namespace {

constexpr std::uint32_t kRate = 22050;
constexpr double kLongestSound = 4.0;  // a sound with an end is written this long at most
// The length in seconds of a sound that clips.json gives no number for.
constexpr double kUnlistedSound = 1.0;

// Writes the lowest byte first whatever the machine's own order: 22050 (0x5622) becomes 22 56 00
// 00.
void put32(std::ofstream& out, std::uint32_t v) {
  const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  out.write(reinterpret_cast<const char*>(b), 4);
}

}  // namespace

// Checks everything before it writes anything: a problem in the content or a clip with no
// synthesis ends the run with 1 and leaves the output untouched. The bank is written next, then
// the source file that embeds it. Bad arguments return 2.
int main(int argc, char** argv) {
  std::string content, out;
  // Options are read in pairs: an unknown one is skipped with its value, and a last one without a
  // value is ignored.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--content") == 0) content = argv[i + 1];
    else if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
  }
  if (content.empty() || out.empty()) {
    std::cerr << "usage: stuntway-clipgen --content DIR --out DIR\n";
    return 2;
  }
  std::vector<std::string> problems;
  const std::vector<std::string> names = sw::snd::clipNamesIn(content, &problems);
  for (const std::string& p : problems) std::cerr << "stuntway-clipgen: " << p << "\n";
  // Counted rather than stopping at the first, so one run reports all the missing clips.
  int missing = 0;
  for (const std::string& name : names)
    if (!sw::snd::clipSynthesized(name)) {
      std::cerr << "stuntway-clipgen: the content names the clip \"" << name
                << "\", which has no synthesis (add it to tools/sounds/clip_synth.cpp)\n";
      ++missing;
    }
  if (missing || !problems.empty()) return 1;

  std::ifstream catalogueIn(content + "/clips.json");
  // Parsing without exceptions: a missing or broken file gives a value that is no object, and the
  // sounds with an end get the default length.
  const nlohmann::json catalogue = nlohmann::json::parse(catalogueIn, nullptr, false);
  const std::string bin = out + "/clips.bin";
  std::ofstream bank(bin, std::ios::binary | std::ios::trunc);
  // Eight bytes, without the literal's closing zero, then the clip count. Each clip follows as
  // name length, name, rate, sample count, loop flag and 16-bit samples; a reader has to follow
  // the same order.
  bank.write("SWCLIPS1", 8);
  put32(bank, std::uint32_t(names.size()));
  for (const std::string& name : names) {
    // A loop is written for one period, played round; a sound with an end for its length.
    const double period = sw::snd::loopPeriod(name);
    double seconds = period;
    if (period <= 0) {
      seconds = kUnlistedSound;
      if (catalogue.is_object() && catalogue.contains(name) && catalogue[name].is_number())
        seconds = catalogue[name].get<double>();
      // A listed 10 s is cut to 4 s, and 0 becomes 0.05 s, so such a clip is never empty.
      seconds = std::clamp(seconds, 0.05, kLongestSound);
    }
    // 4 s at 22050 samples a second makes 88200 samples.
    const auto count = static_cast<std::uint32_t>(std::lround(seconds * kRate));
    put32(bank, std::uint32_t(name.size()));
    bank.write(name.data(), std::streamsize(name.size()));
    put32(bank, kRate);
    put32(bank, count);
    put32(bank, period > 0 ? 1 : 0);
    std::vector<std::int16_t> samples(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      // Clamped before scaling, so the result stays within -32767..32767 and fits 16 bits.
      const float s = std::clamp(sw::snd::synthesizedSample(name, double(i) / kRate), -1.0f, 1.0f);
      samples[i] = static_cast<std::int16_t>(std::lround(s * 32767));
    }
    for (std::int16_t s : samples) {
      const auto u = static_cast<std::uint16_t>(s);
      const unsigned char b[2] = {static_cast<unsigned char>(u), static_cast<unsigned char>(u >> 8)};
      bank.write(reinterpret_cast<const char*>(b), 2);
    }
  }
  // Closing flushes the last bytes, so the check after it also catches a write that fails only
  // then.
  bank.close();
  if (!bank) {
    std::cerr << "stuntway-clipgen: cannot write " << bin << "\n";
    return 1;
  }
  // The assembler pulls the bank in by the path built from --out, so a relative path has to
  // resolve where the generated file is compiled. The labels before and after the bytes give their
  // size by subtraction, and .previous returns to the section the compiler was in.
  std::ofstream cpp(out + "/clip_bank_data.cpp", std::ios::trunc);
  cpp << "// Written by stuntway-clipgen: the game's clips, synthesized by the build, taken into the program.\n"
      << "#include \"render3d/clip_bank.h\"\n\n"
      << "asm(\".section .rodata\\n.balign 16\\n.global sw_clip_bank_bin\\nsw_clip_bank_bin:\\n"
      << ".incbin \\\"" << bin << "\\\"\\n.global sw_clip_bank_bin_end\\nsw_clip_bank_bin_end:\\n.previous\\n\");\n"
      << "extern \"C\" const unsigned char sw_clip_bank_bin[], sw_clip_bank_bin_end[];\n\n"
      << "namespace sw::view {\n\n"
      << "std::string_view builtInClipBank() {\n"
      << "  return {reinterpret_cast<const char*>(sw_clip_bank_bin), std::size_t(sw_clip_bank_bin_end - sw_clip_bank_bin)};\n"
      << "}\n\n}  // namespace sw::view\n";
  cpp.close();
  if (!cpp) {
    std::cerr << "stuntway-clipgen: cannot write " << out << "/clip_bank_data.cpp\n";
    return 1;
  }
  std::cout << "stuntway-clipgen: " << names.size() << " clips in " << bin << "\n";
  return 0;
}
