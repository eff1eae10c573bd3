/*
 * Gives scenes a delayed on/off switch, an image fill animation, a shuffle and preference writes
 * that leave an existing value alone. A fill starts in the static Value of either toolbox, which
 * stores its keep-active choice in a flag of its own class and hands over to the shared fill; the
 * tween then calls ValueNeedTo and OnValueComplete by name. The flag is read when the fill ends,
 * so the last Value call before that moment decides. Utility and Vane_SetPrefsHash check for a
 * second copy when they wake, while UtilityVane lets each copy live on.
 */
#include "state/utility.h"

#include "platform/app.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "state/scene_survivor.h"

namespace {

// The target is held as a Ref and tested again after the wait, because it may be destroyed while
// the delay runs; the switch is then dropped.
sw::Routine delayedSwitch(sw::Ref<sw::GameObject> target, bool active, float delay) {
  co_await sw::waitSeconds(delay);
  if (target) target->setActive(active);
}

// A value of another type under the key is damaged: reading it as this type resets it (see
// Prefs::getInt), so the starting value is written again instead of never.
void setIfAbsentInt(const std::string& key, int v) {
  sw::Prefs::getInt(key);
  if (!sw::Prefs::hasKey(key)) sw::Prefs::setInt(key, v);
}
void setIfAbsentString(const std::string& key, const std::string& v) {
  sw::Prefs::getString(key);
  if (!sw::Prefs::hasKey(key)) sw::Prefs::setString(key, v);
}
void setIfAbsentFloat(const std::string& key, float v) {
  sw::Prefs::getFloat(key);
  if (!sw::Prefs::hasKey(key)) sw::Prefs::setFloat(key, v);
}

// Walks forward and swaps each place with one drawn from itself and the places after it. Three
// elements draw among 3, 2 and 1 places, which gives 3 * 2 * 1 = 6 orders. The draw must stay
// below n because j indexes the vector; an empty vector skips the loop.
std::vector<int>& shuffle(std::vector<int>& a) {
  const int n = static_cast<int>(a.size());
  for (int i = 0; i < n; ++i) {
    int j = sw::App::randomRange(i, n);
    std::swap(a[static_cast<std::size_t>(i)], a[static_cast<std::size_t>(j)]);
  }
  return a;
}

}  // namespace

void UtilityToolbox::SetActiveWithDelay(sw::GameObject* TargetObj, bool IsActive, float Delay) {
  if (!TargetObj) {
    sw::log::warning("SetActiveWithDelay without a target");
    return;
  }
  startRoutine(delayedSwitch(TargetObj, IsActive, Delay));
}

void UtilityToolbox::fill(sw::GameObject* TweenObj, float ValueNeed, float TweenTime, float DelayTime, int EaseType) {
  if (!TweenObj) return;
  TweenObj->setActive(true);
  // The type is looked up by name, so this code needs no header for it; when it is not registered
  // the fill runs without it. OnValueComplete takes the component off again.
  if (const sw::TypeInfo* alpha = sw::registry().find("AlphaScript")) TweenObj->addComponent(*alpha);
  auto* image = TweenObj->getComponent<sw::Image>();
  if (!image) return;
  sw::TweenParams p;
  p.delay = DelayTime;
  p.ease = static_cast<sw::Ease>(EaseType);
  // Both names must match the ones describeToolbox registers, since the tween knows its callbacks
  // only as text.
  p.onUpdate = "ValueNeedTo";
  p.onComplete = "OnValueComplete";
  // Starts from the fill shown now, not from zero: an image at 0.25 sent to 1.0 grows from 0.25
  // without a jump.
  sw::Tween::value(*TweenObj, image->fillAmount(), ValueNeed, TweenTime, p);
}

void UtilityToolbox::ValueNeedTo(float value) {
  if (auto* image = gameObject()->getComponent<sw::Image>()) image->setFillAmount(value);
}

// A true flag keeps the object active and a false one switches it off. The virtual call picks the
// flag of the toolbox class that receives the callback.
void UtilityToolbox::OnValueComplete() {
  if (!needImageFalse()) gameObject()->setActive(false);
  if (sw::Component* alpha = gameObject()->getComponent("AlphaScript")) sw::Component::destroy(alpha);
}

// Utility

Utility* Utility::myScript() {
  // A search that finds nothing leaves the pointer null, so the next call searches again.
  if (!_myScript) _myScript = sw::findObjectOfType<Utility>();
  return _myScript;
}

void Utility::awake() {
  // myScript is found on first use, not set here.
  surviveSceneLoadsOnce(*this, Is_Created);
}

void Utility::onDestroy() {
  // Only the copy the pointer names may clear it; another copy going away must not cut off the one
  // in use.
  if (_myScript == this) _myScript = nullptr;
}

void Utility::SetHashPrefs_Int(const std::string& PrefVar, int Value) { setIfAbsentInt(PrefVar, Value); }
void Utility::SetHashPrefs_String(const std::string& PrefVar, const std::string& Value) {
  setIfAbsentString(PrefVar, Value);
}
void Utility::SetHashPrefs_Float(const std::string& PrefVar, float Value) { setIfAbsentFloat(PrefVar, Value); }
bool Utility::CheckHash(const std::string& _string) { return sw::Prefs::hasKey(_string); }

void Utility::Value(sw::GameObject* TweenObj, float ValueNeed, float TweenTime, float DelayTime, int EaseType,
                    bool ObjActive) {
  // Without a target the flag stays as it was, so an empty call cannot change how a running fill
  // ends.
  if (TweenObj) {
    TweenObj->setActive(true);
    IsNeedImageFalse = ObjActive;
  }
  fill(TweenObj, ValueNeed, TweenTime, DelayTime, EaseType);
}

std::vector<int>& Utility::RandomArray_Int(std::vector<int>& a) { return shuffle(a); }

void Utility::resetProcessState() {
  Is_Created = false;
  _myScript = nullptr;
  IsNeedImageFalse = false;
}

void Utility::describe(sw::TypeBuilder<Utility>& t) {
  describeToolbox(t);
  t.op("SetHashPrefs_Int", &Utility::SetHashPrefs_Int);
  t.op("SetHashPrefs_String", &Utility::SetHashPrefs_String);
  t.op("SetHashPrefs_Float", &Utility::SetHashPrefs_Float);
  t.staticOp("CheckHash", &Utility::CheckHash);
  t.staticOp("Value", &Utility::Value);
  t.staticField("IsNeedImageFalse", &Utility::IsNeedImageFalse);
  // Registered through a getter that returns a copy, so this entry lets the value be read but not
  // set.
  t.staticField<bool>("Is_Created", [] { return Is_Created; });
}

// UtilityVane

void UtilityVane::awake() {
  // Unlike Utility, every copy survives: there is no duplicate check.
  myScript = this;
  gameObject()->dontDestroyOnLoad();
}

// myScript names the copy that woke last. When that one goes the pointer becomes null even if
// earlier copies live on, so users have to expect null.
void UtilityVane::onDestroy() {
  if (myScript == this) myScript = nullptr;
}

void UtilityVane::Value(sw::GameObject* TweenObj, float ValueNeed, float TweenTime, float DelayTime, int EaseType,
                        bool ObjActive) {
  if (TweenObj) {
    TweenObj->setActive(true);
    // This is UtilityVane's own flag; a fill started through Utility neither reads nor changes it.
    IsNeedImageFalse = ObjActive;
  }
  fill(TweenObj, ValueNeed, TweenTime, DelayTime, EaseType);
}

std::vector<int>& UtilityVane::RandomArray_Int(std::vector<int>& a) { return shuffle(a); }

void UtilityVane::describe(sw::TypeBuilder<UtilityVane>& t) {
  describeToolbox(t);
  t.staticOp("Value", &UtilityVane::Value);
  t.staticField("IsNeedImageFalse", &UtilityVane::IsNeedImageFalse);
}

// Vane_SetPrefsHash

void Vane_SetPrefsHash::awake() {
  // The pointer is taken only when the check returns true, so a rejected copy does not replace the
  // instance in use.
  if (surviveSceneLoadsOnce(*this, Is_Created)) myScript = this;
}

void Vane_SetPrefsHash::onDestroy() {
  if (myScript == this) myScript = nullptr;
}

void Vane_SetPrefsHash::SetHashPrefs_Int(const std::string& PrefVar, int Value) { setIfAbsentInt(PrefVar, Value); }
void Vane_SetPrefsHash::SetHashPrefs_String(const std::string& PrefVar, const std::string& Value) {
  setIfAbsentString(PrefVar, Value);
}
void Vane_SetPrefsHash::SetHashPrefs_Float(const std::string& PrefVar, float Value) {
  setIfAbsentFloat(PrefVar, Value);
}

void Vane_SetPrefsHash::resetProcessState() {
  Is_Created = false;
  myScript = nullptr;
}

void Vane_SetPrefsHash::describe(sw::TypeBuilder<Vane_SetPrefsHash>& t) {
  t.staticOp("SetHashPrefs_Int", &Vane_SetPrefsHash::SetHashPrefs_Int);
  t.staticOp("SetHashPrefs_String", &Vane_SetPrefsHash::SetHashPrefs_String);
  t.staticOp("SetHashPrefs_Float", &Vane_SetPrefsHash::SetHashPrefs_Float);
}

// SetActiveVane

void SetActiveVane::start() { gameObject()->setActive(Is_ActiveState); }

void SetActiveVane::describe(sw::TypeBuilder<SetActiveVane>& t) {
  t.field("Is_ActiveState", &SetActiveVane::Is_ActiveState);
}
