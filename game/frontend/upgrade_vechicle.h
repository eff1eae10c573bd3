#pragma once
// The garage page: a showcase of the eleven vehicles, one shown at a time with its name, ratings
// and price; the shown vehicle is played with when unlocked, else bought with coins, counted
// down by rewarded videos, or (vehicles 2 and 4) unlocked by progress. Vehicle 10 is the special
// vehicle of the 24-hour timer: it has no place in the unlock record.
#include <string>
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"
#include "state/game_bounds.h"

class UpgradeVechicle final : public sw::Behaviour {
 public:
  static constexpr int kSpecialVehicle = kVehicleCount - 1;
  static constexpr int kRecordLength = kVehicleCount - 1;  // one character per garage vehicle 0..9
  static constexpr const char* kFreshRecord = "1000000000";
  // Vehicles unlocked by progress, with the unlocked-level count that unlocks each.
  static constexpr int kFirstProgressVehicle = 2, kFirstProgressLevels = 6;
  static constexpr int kSecondProgressVehicle = 4, kSecondProgressLevels = 13;
  static constexpr float kShowcaseHeight = 0.5f;
  // Showroom camera: the long vehicles are seen from further back.
  static constexpr sw::Vec3 kFarCamera{0.03999996f, -0.3f, -6.05f};
  static constexpr sw::Vec3 kNearCamera{0.03999996f, -1.055f, -4.34f};

  static inline UpgradeVechicle* Instance = nullptr;
  static inline std::string CarVideosCountPref = "CarVideosCountPrefA";

  std::vector<sw::Ref<sw::GameObject>> Cars;
  sw::Ref<sw::GameObject> _carsArray;
  std::vector<std::string> CarNames;
  std::vector<int> CarPrices;
  std::vector<int> CarSpeeedValues;
  std::vector<int> CarAccelerationValues;
  std::string CarVideosCount;
  sw::Ref<sw::Text> Text_CarName;
  sw::Ref<sw::Text> Text_CarSpeeds;
  sw::Ref<sw::Text> Text_CarAcceleration;
  sw::Ref<sw::GameObject> Btn_BuyCar;       // child 0: the price or the level requirement
  sw::Ref<sw::GameObject> Btn_BuyCarVideo;  // child 0: the videos still needed
  sw::Ref<sw::GameObject> Btn_Play;
  sw::Ref<sw::Image> Btn_NextCar;
  sw::Ref<sw::Image> Btn_PrevCar;
  sw::Ref<sw::GameObject> _lock;
  sw::Ref<sw::GameObject> _selectedImage;
  sw::Ref<sw::GameObject> _playText;
  sw::Ref<sw::GameObject> _selectText;
  sw::Ref<sw::Text> _specialCarTimerText;
  sw::Ref<sw::GameObject> UpgradeCamera;
  bool carSelectPlayAd = false;

  int CurrentCarIndex = 0;
  bool nxtPressed = false;
  bool specialCarUnlocked = false;

  void awake() override { Instance = this; }
  void onDestroy() override {
    if (Instance == this) Instance = nullptr;
  }
  void start() override;
  void update() override { ShowSelected(); }

  void Upgrade_In();
  void CheckCurrent_Vehicle();
  void CheckCurrentVehicle();
  void ShowSelected();
  void BtnAct_NextVehicle();
  void BtnAct_PrevVehicle();
  void BtnBuy();
  void BtnAct_Buy();
  void UnLockCar();
  void UnlockCarSpecialCars(int id);
  void VideoSuccess_CarUnlock();
  void BtnAct_Play();
  void Upgrade_Out();

  // The stored records, read safely: a vehicle past the end of a short (damaged or older) text
  // reads as locked and as 0 videos.
  static bool unlocked(int vehicle);
  static int videosNeeded(int vehicle);
  // The special vehicle's timer has run out (or not); the garage tells it when it shows it.
  void setSpecialCarUnlocked(bool on);

  static void describe(sw::TypeBuilder<UpgradeVechicle>& t);

 private:
  int vehicleCount() const { return static_cast<int>(Cars.size()); }
  bool validIndex(int i) const { return i >= 0 && i < vehicleCount(); }
  void markUnlocked(int vehicle);
  // Tells the event feed the vehicle shown and whether it can be played, bought or waited for.
  void tellShown();
  const char* lockState(int vehicle) const;
  void setButtonText(const sw::Ref<sw::GameObject>& button, const std::string& text);
  void videosText(int videos);
  static void show(const sw::Ref<sw::GameObject>& o, bool on) {
    if (o) o->setActive(on);
  }
};
