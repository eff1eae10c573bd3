/*
 * Carries one scene change from the loading screen to the wanted scene. start() fills the screen
 * and books a delayed call; that call starts the routine loadLEvelTest, which picks the target and
 * begins the background load with activation held back. From then on update() polls the shared
 * AsyncOp, feeds the bar and releases the scene, with Is_ReadyToLoad as the latch that makes the
 * release happen once.
 */
#include "frontend/loading/loading_manager.h"

#include "ads/ad_manager.h"
#include "audio/sound_manager.h"
#include "platform/app.h"
#include "platform/log.h"

namespace {

// The ad manager hides its banner while a scene loads; without one the step is skipped.
void hideBannerWhileLoading() {
  if (AdManager* ads = AdManager::Instance) ads->DeactivateBannerInGame();
}

}  // namespace

void LoadingManager::start() {
  if (Text_Loading) Text_Loading->setText("LOADING ");
  Is_ReadyToLoad = false;
  // The string is the name under which describe registers LoadNextScene; until the call comes,
  // AsyncOp is absent and update does nothing.
  invoke("LoadNextScene", kLoadDelaySeconds);
  if (ProgressBar) ProgressBar->mf_Percentage = 0;
  if (!LaodingSprites.empty()) checkSprite();
  if (!_sHintStrings.empty()) Check_Hint();
  if (SoundManager::myScript) SoundManager::myScript->StopAll();
  hideBannerWhileLoading();
}

void LoadingManager::update() {
  if (Is_ReadyToLoad || !AsyncOp) return;
  const float progress = AsyncOp->progress();
  if (progress >= kActivateAtProgress) {
    AsyncOp->setAllowSceneActivation(true);
    Is_ReadyToLoad = true;
  }
  // Cut to whole percent: a progress of 0.5 gives 50. The frame that releases the scene still
  // writes its value, and later frames return at the top, so the bar stays there.
  if (ProgressBar) ProgressBar->mf_Percentage = static_cast<float>(static_cast<int>(progress * 100.0f));
}

void LoadingManager::LoadNextScene() { startRoutine(loadLEvelTest()); }

sw::Routine LoadingManager::loadLEvelTest() {
  // SceneName is read here, after the delay, so a value written while the screen is already up
  // still counts.
  std::string target = SceneName.empty() ? DefaultScene : SceneName;
  if (sw::SceneManager::buildIndexOf(target) < 0) {
    // A scene that cannot load would hold the player on this screen for good.
    sw::log::warning("loading screen: scene '{}' is not in the build list; loading '{}'", target, DefaultScene);
    target = DefaultScene;
  }
  AsyncOp = sw::SceneManager::loadSceneAsync(target);
  if (!AsyncOp) co_return;
  AsyncOp->setAllowSceneActivation(false);
  while (!AsyncOp->isDone()) co_await sw::nextFrame();
}

// With three pictures, a stored 3 becomes 0 + 1 = 1 and shows entry 0. Adding count before the
// second remainder keeps a negative number in range: -1 gives 2 + 1 = 3, entry 2.
void LoadingManager::checkSprite() {
  const int count = static_cast<int>(LaodingSprites.size());
  if (count == 0) return;
  // Each loading screen moves on to the next picture and wraps at the end; the screen shows
  // entry LoadingBGCount - 1, so the first loading of the process shows the first picture.
  LoadingBGCount = (LoadingBGCount % count + count) % count + 1;
  sw::Image* image = BG ? BG->getComponent<sw::Image>() : nullptr;
  if (!image) {
    sw::log::warning("loading screen: BG has no image for the background picture");
    return;
  }
  image->setSprite(LaodingSprites[static_cast<std::size_t>(LoadingBGCount - 1)]);
}

void LoadingManager::Check_Hint() {
  // The draw depends on kHintChoices and not on the list's length, so a short list can miss; the
  // hint is then blank.
  const int pick = sw::App::randomRange(0, kHintChoices);
  if (pick < static_cast<int>(_sHintStrings.size())) {
    _sCurrentHint = _sHintStrings[static_cast<std::size_t>(pick)];
  } else {
    sw::log::warning("loading screen: hint {} drawn but the list has {} entries", pick, _sHintStrings.size());
    _sCurrentHint.clear();
  }
  if (Text_Hint) Text_Hint->setText(_sCurrentHint);
}

void LoadingManager::resetProcessState() {
  SceneName.clear();
  LoadingBGCount = 0;
}

void LoadingManager::describe(sw::TypeBuilder<LoadingManager>& t) {
  t.field("Text_Loading", &LoadingManager::Text_Loading);
  t.field("ProgressBar", &LoadingManager::ProgressBar);
  t.field("BG", &LoadingManager::BG);
  t.field("LaodingSprites", &LoadingManager::LaodingSprites);
  t.field("DefaultScene", &LoadingManager::DefaultScene);
  t.field("Text_Hint", &LoadingManager::Text_Hint);
  t.field("_sHintStrings", &LoadingManager::_sHintStrings);
  t.field("Is_ReadyToLoad", &LoadingManager::Is_ReadyToLoad);
  t.field("_sCurrentHint", &LoadingManager::_sCurrentHint);
  t.staticField("SceneName", &LoadingManager::SceneName);
  t.staticField("LoadingBGCount", &LoadingManager::LoadingBGCount);
  t.op("LoadNextScene", &LoadingManager::LoadNextScene);
  t.op("checkSprite", &LoadingManager::checkSprite);
  t.op("Check_Hint", &LoadingManager::Check_Hint);
}
