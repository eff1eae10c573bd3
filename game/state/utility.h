#pragma once
// Small services several scenes use: set-if-absent preference writes, a delayed switch,
// an image fill animation and an in-place shuffle. Utility survives scene loads as one
// instance; UtilityVane is the same toolbox without the preference writes and keeps every copy.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/tween.h"

// The fill animation and the delayed switch, shared by both toolboxes.
class UtilityToolbox : public sw::Behaviour {
 public:
  // Waits `delay` seconds of game time, then sets the object's active flag.
  void SetActiveWithDelay(sw::GameObject* TargetObj, bool IsActive, float Delay);
  // Tween callbacks: the new fill of the image on this object, and the end of the fill.
  void ValueNeedTo(float value);
  void OnValueComplete();

 protected:
  // Which class's IsNeedImageFalse the completion reads.
  virtual bool needImageFalse() const = 0;
  static void fill(sw::GameObject* TweenObj, float ValueNeed, float TweenTime, float DelayTime, int EaseType);
  template <class T>
  static void describeToolbox(sw::TypeBuilder<T>& t) {
    t.op("SetActiveWithDelay", static_cast<void (T::*)(sw::GameObject*, bool, float)>(&T::SetActiveWithDelay));
    t.op("ValueNeedTo", &T::ValueNeedTo);
    t.op("OnValueComplete", &T::OnValueComplete);
  }
};

class Utility final : public UtilityToolbox {
 public:
  static inline Utility* _myScript = nullptr;
  static inline bool IsNeedImageFalse = false;
  // The instance: found in the loaded scenes the first time it is asked for.
  static Utility* myScript();

  void awake() override;
  void onDestroy() override;

  void SetHashPrefs_Int(const std::string& PrefVar, int Value);
  void SetHashPrefs_String(const std::string& PrefVar, const std::string& Value);
  void SetHashPrefs_Float(const std::string& PrefVar, float Value);
  static bool CheckHash(const std::string& _string);

  static void Value(sw::GameObject* TweenObj, float ValueNeed, float TweenTime, float DelayTime, int EaseType,
                    bool ObjActive);
  static std::vector<int>& RandomArray_Int(std::vector<int>& _SourceArray);

  static void describe(sw::TypeBuilder<Utility>& t);
  static void resetProcessState();

 protected:
  bool needImageFalse() const override { return IsNeedImageFalse; }

 private:
  static inline bool Is_Created = false;
};

class UtilityVane final : public UtilityToolbox {
 public:
  static inline UtilityVane* myScript = nullptr;
  static inline bool IsNeedImageFalse = false;

  void awake() override;
  void onDestroy() override;

  static void Value(sw::GameObject* TweenObj, float ValueNeed, float TweenTime, float DelayTime, int EaseType,
                    bool ObjActive);
  static std::vector<int>& RandomArray_Int(std::vector<int>& _SourceArray);
  static void describe(sw::TypeBuilder<UtilityVane>& t);

 protected:
  bool needImageFalse() const override { return IsNeedImageFalse; }
};

// The set-if-absent writes the garage uses; one instance for the process.
class Vane_SetPrefsHash final : public sw::Behaviour {
 public:
  static inline Vane_SetPrefsHash* myScript = nullptr;
  void awake() override;
  void onDestroy() override;
  static void SetHashPrefs_Int(const std::string& PrefVar, int Value);
  static void SetHashPrefs_String(const std::string& PrefVar, const std::string& Value);
  static void SetHashPrefs_Float(const std::string& PrefVar, float Value);
  static void describe(sw::TypeBuilder<Vane_SetPrefsHash>& t);
  static void resetProcessState();

 private:
  static inline bool Is_Created = false;
};

// Decides its own object's visibility on its first frame.
class SetActiveVane final : public sw::Behaviour {
 public:
  static inline SetActiveVane* myScript = nullptr;
  bool Is_ActiveState = true;
  void awake() override { myScript = this; }
  void start() override;
  void onDestroy() override {
    if (myScript == this) myScript = nullptr;
  }
  static void describe(sw::TypeBuilder<SetActiveVane>& t);
};
