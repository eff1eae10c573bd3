#pragma once
// The game's sounds, synthesized from their clip names: the engine a low saw and square whose
// tone follows the engine's pitch, clicks, coins, hits, rising win and falling fail jingles, and
// music loops of four chords (an arpeggio over a bass, chosen by the clip's name). The build
// writes every clip the content names with these (tools/sounds, `stuntway-clipgen`); a name
// with no synthesis stops the build.
#include <string>
#include <vector>

namespace sw::snd {

// Whether the name says what the clip is (engine, music/bg, click/button, coin, complete/win,
// failed/fail/die, punch/kick/crash/hit).
bool clipSynthesized(const std::string& clip);

// One sample `seconds` into the clip, -1..1; 0 for a name with no synthesis.
float synthesizedSample(const std::string& clip, double seconds);

// A loop's period in seconds (the clip repeats itself exactly after it: music, the engine), 0 for
// a clip that is a sound with an end.
double loopPeriod(const std::string& clip);

// The clip names the content uses: the lengths list (clips.json) and every audio source of the
// scenes and the interface's files, sorted, each once. Files that do not read go in `problems`.
std::vector<std::string> clipNamesIn(const std::string& contentDir, std::vector<std::string>* problems);

}  // namespace sw::snd
