/*
 * Plays sounds in a simulated world and checks when they stop, how loud they are and what the log
 * says. The fixture attaches an AudioSystem to a World, and each run frame moves the playing
 * sources on by a sixtieth of a second of real time, so the tests count frames to find a clip's
 * end. Most tests make a source, play it, step the world and ask isPlaying() or time(). The later
 * ones reach the same sources through a scene file and through the console. The listener's volume
 * belongs to the static Audio and applies on top of each source's own.
 */
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "runtime/audio/audio_module.h"
#include "runtime/audio/audio_system.h"
#include "runtime/core/console.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/scene_loader.h"
#include "runtime/core/world.h"
#include "support/runtime_fixture.h"

namespace sw::test {
namespace {

class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    // The type registry is shared by the whole process while this constructor runs for each test,
    // so the flag keeps the audio types from being registered twice.
    static bool registered = false;
    if (!registered) rt::registerAudioTypes();
    registered = true;
    world.addSystem(&audio);
  }
  // A source that does not start by itself, holding a clip of `seconds`.
  AudioSource* source(const char* clip, float seconds, bool loop = false) {
    auto* s = GameObject::create(clip)->addComponent<AudioSource>();
    s->setPlayOnAwake(false);
    s->setClip(clip);
    // A length of 0 means the source does not know its own, and the system's clip table or the
    // default is used instead.
    s->setClipLength(seconds);
    s->setLoop(loop);
    return s;
  }
  void step(int n = 1) { world.runFrames(n); }

  rt::World world{rt::WorldConfig{}};
  rt::AudioSystem audio;
};

TEST_F(AudioTest, AClipStopsAfterItsLength) {
  AudioSource* click = source("click", 0.5f);  // 30 frames
  click->play();
  EXPECT_TRUE(click->isPlaying());
  step(29);
  EXPECT_TRUE(click->isPlaying());
  EXPECT_NEAR(click->time(), 29 / 60.0f, 1e-4);
  step();
  EXPECT_FALSE(click->isPlaying());
  // The position goes back to the start when a clip ends; it does not stay at 0.5.
  EXPECT_EQ(click->time(), 0.0f);
}

TEST_F(AudioTest, ALoopingClipCarriesOnAndWraps) {
  AudioSource* music = source("menu", 0.5f, true);
  music->play();
  // 45 frames are 0.75 s: one full pass of 0.5 s and then 0.25 s into the second.
  step(45);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.25f, 1e-3);
  // Ten more seconds, or twenty more passes, to show that the loop does not run out.
  step(600);
  EXPECT_TRUE(music->isPlaying());
  music->stop();
  EXPECT_FALSE(music->isPlaying());
  step();
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, PlayStartsAgainFromTheBeginning) {
  AudioSource* s = source("lc", 1.0f);
  s->play();
  step(40);
  // 40 of the clip's 60 frames are gone. Had play() carried on from there, the clip would end 20
  // frames later, not after the 60 stepped below.
  s->play();
  EXPECT_EQ(s->time(), 0.0f);
  step(59);
  EXPECT_TRUE(s->isPlaying());
  step();
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, PlaybackRunsOnRealTimeAndPitch) {
  world.setTimeScale(0);  // a paused game still hears its sounds end
  AudioSource* s = source("click", 0.5f);
  s->setPitch(2);
  s->play();
  // At pitch 2 the half-second clip lasts 0.25 s, which is 15 frames, though game time stands
  // still.
  step(15);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ClipLengthsComeFromTheSourceTheTableOrTheDefault) {
  // The order of precedence: the source's own length (2 s) beats the table (0.25 s, 15 frames),
  // and a clip in neither lasts the default 1 s.
  audio.setClipLength("garage", 0.25f);
  AudioSource* fromTable = source("garage", 0);
  AudioSource* fromDefault = source("unknown", 0);
  AudioSource* own = source("garage", 2.0f);
  fromTable->play();
  fromDefault->play();
  own->play();
  step(15);
  EXPECT_FALSE(fromTable->isPlaying());
  EXPECT_TRUE(fromDefault->isPlaying());
  step(45);  // 1 s in all
  EXPECT_FALSE(fromDefault->isPlaying());
  EXPECT_TRUE(own->isPlaying());
}

TEST_F(AudioTest, TheClipTableIsReadFromClipsJson) {
  TempDir dir;
  std::ofstream(dir.file("clips.json")) << R"({"menu_music": 0.1, "broken": -2})";
  // Marks where the log stands, so that logged() looks only at records written after this point.
  const std::size_t from = rt::logRecordCount();
  // Reads clips.json from the folder it is given. The negative length is refused with a warning
  // that names the clip, and the good entry beside it still counts.
  rt::AudioSystem withTable(dir.path());
  EXPECT_TRUE(logged(LogLevel::Warning, "broken", from));
  AudioSource* s = source("menu_music", 0);
  s->play();
  // 0.1 s is 6 frames. With the default length of 1 s the clip would still be playing here.
  step(6);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, SourcesThatCannotPlayStaySilent) {
  AudioSource* noClip = source("", 1);
  AudioSource* disabled = source("a", 1);
  disabled->setEnabled(false);
  AudioSource* inactive = source("b", 1);
  inactive->gameObject()->setActive(false);
  const std::size_t from = rt::logRecordCount();
  // play() on each of these is refused with a warning, not an error: one for the missing clip,
  // another for a source that is disabled or whose object is inactive.
  for (AudioSource* s : {noClip, disabled, inactive}) {
    s->play();
    EXPECT_FALSE(s->isPlaying());
  }
  EXPECT_TRUE(logged(LogLevel::Warning, "has no clip", from));
  EXPECT_TRUE(logged(LogLevel::Warning, "disabled or inactive", from));
}

TEST_F(AudioTest, DisablingOrDestroyingStopsASource) {
  AudioSource* a = source("a", 5);
  AudioSource* b = source("b", 5);
  a->play();
  b->play();
  a->gameObject()->setActive(false);
  EXPECT_FALSE(a->isPlaying());
  Component::destroy(b->gameObject());
  step(2);  // under ASan: the freed source is not advanced
  // Waking the object does not resume the sound: source() turned playOnAwake off, and the earlier
  // play() was ended by the deactivation.
  a->gameObject()->setActive(true);
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
  const std::size_t from = rt::logRecordCount();
  auto* s = GameObject::create("Music")->addComponent<AudioSource>();  // playOnAwake is on by default
  EXPECT_FALSE(s->isPlaying());  // no clip yet
  // Starting on awake without a clip is passed over in silence, unlike an explicit play(), which
  // warns.
  EXPECT_EQ(rt::logRecordCount(), from);
  s->setClip("menu");
  // Off and on again gives the source a fresh enable, this time with a clip to start.
  s->setEnabled(false);
  s->setEnabled(true);
  EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndScalesWhatIsHeard) {
  AudioSource* s = source("a", 1);
  s->setVolume(0.8f);
  Audio::setListenerVolume(0.5f);
  EXPECT_FLOAT_EQ(s->effectiveVolume(), 0.4f);
  Audio::setListenerVolume(3);
  EXPECT_EQ(Audio::listenerVolume(), 1.0f);
  Audio::setListenerVolume(-1);
  EXPECT_EQ(Audio::listenerVolume(), 0.0f);
  EXPECT_EQ(s->effectiveVolume(), 0.0f);
  s->setVolume(1.5f);
  EXPECT_EQ(s->volume(), 1.0f);
  // Back to full, so the zero below comes from the mute alone.
  Audio::setListenerVolume(1);
  s->setMute(true);
  EXPECT_EQ(s->effectiveVolume(), 0.0f);
}

TEST_F(AudioTest, SceneFilesSetSources) {
  auto doc = nlohmann::json::parse(R"({"objects": [{"name": "SoundManager", "children": [
    {"name": "Menu", "components": [{"type": "AudioSource", "clip": "menu_music", "clipLength": 0.5, "loop": true,
                                     "volume": 0.6, "playOnAwake": true}]},
    {"name": "Button", "components": [{"type": "AudioSource", "clip": "click", "playOnAwake": false}]}]}]})");
  rt::SceneLoader loader(world, STUNTWAY_CONTENT_DIR);
  world.beginBatch();
  GameObject* root = loader.build(doc, "sounds.json").at(0);
  // The menu's sound has started by the end of the batch; no frame is run before the checks.
  world.endBatch();
  auto* menu = root->findChild("Menu")->getComponent<AudioSource>();
  auto* click = root->findChild("Button")->getComponent<AudioSource>();
  EXPECT_TRUE(menu->isPlaying());
  EXPECT_TRUE(menu->loop());
  EXPECT_FLOAT_EQ(menu->volume(), 0.6f);
  EXPECT_FALSE(click->isPlaying());
}

// A behaviour with a described reference to a source, so that a console path such as
// SoundBank.music.volume can go through the field to the source.
class SoundBank : public Behaviour {
 public:
  Ref<AudioSource> music;
  static void describe(TypeBuilder<SoundBank>& t) { t.field("music", &SoundBank::music); }
};

TEST_F(AudioTest, TheConsoleReadsSourcesAndTheListener) {
  registry().add<SoundBank>("SoundBank");
  rt::Console console(world);
  rt::registerAudioConsole();
  auto* bank = GameObject::create("Bank")->addComponent<SoundBank>();
  bank->music = source("menu", 10, true);
  auto ok = [&](const std::string& line) {
    auto r = console.execute(line);
    EXPECT_EQ(r.code, rt::CommandResult::Ok) << line << ": " << r.message;
  };
  ok("expect SoundBank.music.playing false");
  bank->music->play();
  ok("expect SoundBank.music.playing true");
  ok("set SoundBank.music.volume 0.25");
  ok("expect SoundBank.music.volume 0.25");
  ok("set Audio.listenerVolume 0");
  EXPECT_EQ(Audio::listenerVolume(), 0.0f);
  ok("expect Audio.listenerVolume 0");
  // Whether a source plays can be read from the console but not set; volume can be both.
  EXPECT_EQ(console.execute("set SoundBank.music.playing false").code, rt::CommandResult::Unresolved);
}

}  // namespace
}  // namespace sw::test
