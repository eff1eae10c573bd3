/*
 * Keeps one sound choice in step across the preference store, the widgets and the listener volume.
 * Waking loads the choice and a press flips it, and both end in CheckSound, which derives the
 * picture, the text and the volume from Is_Sound alone. Code that changes Is_Sound by another way
 * has to call CheckSound afterwards.
 */
#include "audio/sound_btn.h"

#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace {
constexpr const char* kOn = "On";
constexpr const char* kOff = "Off";
constexpr float kOffTextAlpha = 0.7f;
}  // namespace

void SoundBtn::AwakeFunction() {
  myScript = this;
  if (SoundString.empty()) sw::log::warning("SoundBtn on {} has no preference key", gameObject()->path());
  // The default is written, not just assumed, so that other readers of this key find "On" as well.
  if (!sw::Prefs::hasKey(SoundString)) sw::Prefs::setString(SoundString, kOn);
  Is_Sound = sw::Prefs::getString(SoundString, kOn);
  if (Is_Sound != kOn && Is_Sound != kOff)
    sw::log::warning("stored sound setting '{}' under '{}' is neither On nor Off; sound stays on", Is_Sound,
                     SoundString);
  CheckSound();
}

void SoundBtn::onDestroy() {
  // The switch of another scene may have published itself by now; only the current owner clears
  // the pointer.
  if (myScript == this) myScript = nullptr;
}

void SoundBtn::SoundBtnAct() {
  // A stored "off" in lower case plays at full volume, and the first press makes it "On", so
  // muting takes a second press.
  Is_Sound = Is_Sound == kOn ? kOff : kOn;
  sw::Prefs::setString(SoundString, Is_Sound);
  CheckSound();
}

void SoundBtn::CheckSound() {
  const bool off = Is_Sound == kOff;
  showButtonPicture(off ? BtnTex_Off : BtnTex_On);
  if (Text_Sound) {
    Text_Sound->setText(off ? "Sound Off" : "Sound On");
    Text_Sound->setAlpha(off ? kOffTextAlpha : 1.0f);
    if (ImgSound_On || ImgSound_Off) showStateImages(!off);
  }
  // The mute acts on the listener, so the volumes and fades of single sources carry on underneath
  // it.
  sw::Audio::setListenerVolume(off ? 0.0f : 1.0f);
}

void SoundBtn::showButtonPicture(const std::string& picture) {
  sw::Image* image = Btn_Sound ? Btn_Sound->getComponent<sw::Image>() : nullptr;
  if (!image) {
    sw::log::warning("SoundBtn on {}: Btn_Sound has no image", gameObject()->path());
    return;
  }
  image->setSprite(picture);
}

void SoundBtn::showStateImages(bool on) {
  if (ImgSound_On) ImgSound_On->setEnabled(on);
  if (ImgSound_Off) ImgSound_Off->setEnabled(!on);
}

void SoundBtn::describe(sw::TypeBuilder<SoundBtn>& t) {
  t.field("Btn_Sound", &SoundBtn::Btn_Sound);
  t.field("BtnTex_On", &SoundBtn::BtnTex_On);
  t.field("BtnTex_Off", &SoundBtn::BtnTex_Off);
  t.field("Text_Sound", &SoundBtn::Text_Sound);
  t.field("ImgSound_On", &SoundBtn::ImgSound_On);
  t.field("ImgSound_Off", &SoundBtn::ImgSound_Off);
  t.field("SoundString", &SoundBtn::SoundString);
  t.field("Is_Sound", &SoundBtn::Is_Sound);
  t.op("SoundBtnAct", &SoundBtn::SoundBtnAct);
  t.op("CheckSound", &SoundBtn::CheckSound);
  t.op("AwakeFunction", &SoundBtn::AwakeFunction);
}
