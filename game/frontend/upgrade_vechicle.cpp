/*
 * Runs the garage: it puts one vehicle of Cars on show, pages through them, and unlocks them for
 * coins, level progress or watched videos. CurrentCarIndex is the vehicle on show and can differ
 * from the stored selection while the player browses. An ordinary page step runs
 * CheckCurrent_Vehicle, which redraws the page and publishes an event, and then ShowSelected,
 * which compares the show with the stored selection. Unlocks and video counts are kept in
 * preferences as strings with one character per vehicle; the special vehicle follows
 * specialCarUnlocked instead.
 */
#include "frontend/upgrade_vechicle.h"

#include <algorithm>
#include <cctype>

#include "frontend/menu_calls.h"
#include "frontend/menu_ui_manager.h"
#include "platform/game_events.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "state/coin_ledger.h"
#include "state/static_variables.h"
#include "state/utility.h"

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char outside ASCII can have.
std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// The fallback decides what a missing entry means: the buy button's label shows 0 for a missing
// price, but BtnBuy asks with -1 and refuses to sell.
template <class T>
T entryOr(const std::vector<T>& list, int i, T fallback) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : fallback;
}

std::string videosCountText() { return sw::Prefs::getString(UpgradeVechicle::CarVideosCountPref, ""); }

}  // namespace

// The character at the vehicle's index decides: with a record of 1010, vehicles 0 and 2 are
// unlocked. An index past the end counts as locked.
bool UpgradeVechicle::unlocked(int vehicle) {
  const std::string record = Keys::UnlockedCars.get();
  return vehicle >= 0 && vehicle < static_cast<int>(record.size()) && record[static_cast<std::size_t>(vehicle)] == '1';
}

// One decimal digit per vehicle, so at most 9 videos; a missing place or any other character
// counts as 0.
int UpgradeVechicle::videosNeeded(int vehicle) {
  const std::string digits = videosCountText();
  if (vehicle < 0 || vehicle >= static_cast<int>(digits.size())) return 0;
  const char c = digits[static_cast<std::size_t>(vehicle)];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

void UpgradeVechicle::start() {
  Vane_SetPrefsHash::SetHashPrefs_String(Keys::UnlockedCars.key, kFreshRecord);
  Vane_SetPrefsHash::SetHashPrefs_String(CarVideosCountPref, CarVideosCount);
  Upgrade_In();
  // Upgrade_In must have run by now: UnlockCarSpecialCars writes CurrentCarIndex back as the
  // selection, so it has to hold the stored one already.
  if (StaticVariables::_iUnlockedLevels() >= kFirstProgressLevels) UnlockCarSpecialCars(kFirstProgressVehicle);
  if (StaticVariables::_iUnlockedLevels() >= kSecondProgressLevels) UnlockCarSpecialCars(kSecondProgressVehicle);
  ShowSelected();
}

void UpgradeVechicle::Upgrade_In() {
  CurrentCarIndex = StaticVariables::_iSelectedVechicle();
  CheckCurrent_Vehicle();
}

void UpgradeVechicle::setButtonText(const sw::Ref<sw::GameObject>& button, const std::string& text) {
  sw::GameObject* label = button ? button->child(0) : nullptr;
  if (sw::Text* t = label ? label->getComponent<sw::Text>() : nullptr) t->setText(text);
}

void UpgradeVechicle::videosText(int videos) {
  setButtonText(Btn_BuyCarVideo, "WATCH " + std::to_string(videos) + " VIDEO(S) TO UNLOCK THE CAR");
}

// An index outside Cars leaves the page as it was. At 0 the previous button goes off and at the
// last entry the next one, so with 8 cars indexes 1 to 6 have both.
void UpgradeVechicle::CheckCurrentVehicle() {
  const int i = CurrentCarIndex;
  if (!validIndex(i)) {
    sw::log::warning("garage: no vehicle {} among {}", i, vehicleCount());
    return;
  }
  if (Btn_PrevCar) Btn_PrevCar->setEnabled(i != 0);
  if (Btn_NextCar) Btn_NextCar->setEnabled(i + 1 != vehicleCount());
  for (int k = 0; k < vehicleCount(); ++k) show(Cars[static_cast<std::size_t>(k)], k == i);
  if (sw::GameObject* car = Cars[static_cast<std::size_t>(i)].get()) {
    sw::Vec3 p = car->transform().localPosition();
    car->transform().setLocalPosition({p.x, kShowcaseHeight, p.z});
  }
  if (Text_CarName) Text_CarName->setText(upper(entryOr<std::string>(CarNames, i, "")));
  if (i == kFirstProgressVehicle) setButtonText(Btn_BuyCar, "COMPLETE 5 LEVELS\nTO UNLOCK THIS CAR");
  else if (i == kSecondProgressVehicle) setButtonText(Btn_BuyCar, "COMPLETE 12 LEVELS\nTO UNLOCK THIS CAR");
  else setButtonText(Btn_BuyCar, std::to_string(entryOr(CarPrices, i, 0)));
}

// The full refresh: CheckCurrentVehicle does the car, name and price, and this adds the rest.
// Changes to the unlock record must be stored before this call, since it reads them back.
void UpgradeVechicle::CheckCurrent_Vehicle() {
  const int i = CurrentCarIndex;
  videosText(videosNeeded(i));
  CheckCurrentVehicle();
  if (Text_CarSpeeds) Text_CarSpeeds->setText(std::to_string(entryOr(CarSpeeedValues, i, 0)));
  if (Text_CarAcceleration) Text_CarAcceleration->setText(std::to_string(entryOr(CarAccelerationValues, i, 0)));
  tellShown();
  if (i < 0 || i >= kRecordLength) return;  // the special vehicle keeps the controls and camera it had
  const bool open = unlocked(i);
  show(Btn_BuyCar, !open);
  show(Btn_Play, open);
  show(_lock, !open);
  if (UpgradeCamera) {
    // Vehicle 4 and those from 6 on get the far camera; 3 and 5 get the near one.
    const bool far = i == 4 || i >= 6;
    UpgradeCamera->transform().setLocalPosition(far ? kFarCamera : kNearCamera);
  }
}

// Takes the selected vehicle to be on show when its object is active. It must run after the car
// objects are switched, or it reads the previous car.
void UpgradeVechicle::ShowSelected() {
  const int s = StaticVariables::_iSelectedVechicle();
  sw::GameObject* shown = _carsArray ? _carsArray->child(s) : nullptr;
  const bool a = shown && shown->activeSelf();
  show(_selectedImage, a);
  show(_playText, a);
  show(_selectText, !a);
  // CheckCurrent_Vehicle leaves the play button alone for the special vehicle, so a garage that
  // opens on it sets the button here; once an arrow was pressed, BtnAct_NextVehicle has that job.
  if (s == kSpecialVehicle && !nxtPressed) show(Btn_Play, specialCarUnlocked);
}

void UpgradeVechicle::BtnAct_NextVehicle() {
  nxtPressed = true;
  frontend::click();
  // With 8 cars the plain step runs from 0 to 5 and reaches 6 at most. Going further takes the
  // second branch, which needs the index just below kSpecialVehicle.
  if (CurrentCarIndex < vehicleCount() - 2) {
    ++CurrentCarIndex;
    CheckCurrent_Vehicle();
    if (_specialCarTimerText) _specialCarTimerText->setEnabled(false);
  } else if (CurrentCarIndex == kSpecialVehicle - 1 && validIndex(kSpecialVehicle)) {
    CurrentCarIndex = kSpecialVehicle;
    show(Cars[kSpecialVehicle - 1], false);
    show(Cars[kSpecialVehicle], true);
    show(Btn_BuyCar, false);
    show(Btn_Play, specialCarUnlocked);
    StaticVariables::_iSelectedVechicle(kSpecialVehicle);
    if (Text_CarName) Text_CarName->setText("SPECIAL CAR");
    if (_specialCarTimerText) _specialCarTimerText->setEnabled(true);
    show(_lock, false);
    // This branch bypasses CheckCurrent_Vehicle, so it has to publish the event itself.
    tellShown();
  }
  ShowSelected();
}

void UpgradeVechicle::BtnAct_PrevVehicle() {
  nxtPressed = true;
  frontend::click();
  if (CurrentCarIndex > 0) {
    --CurrentCarIndex;
    CheckCurrent_Vehicle();
  }
  if (CurrentCarIndex < vehicleCount() - 1 && _specialCarTimerText) _specialCarTimerText->setEnabled(false);
  ShowSelected();
}

// The buy button. Vehicles 2 and 4 say they come with progress, and the special vehicle comes
// with its timer: the button never charges for them.
void UpgradeVechicle::BtnBuy() {
  const int i = CurrentCarIndex;
  if (i < 0 || i >= kRecordLength || i == kFirstProgressVehicle || i == kSecondProgressVehicle) return;
  if (unlocked(i)) return;
  const int price = entryOr(CarPrices, i, -1);
  if (price < 0) {
    sw::log::warning("garage: vehicle {} has no price", i);
    return;
  }
  if (StaticVariables::_iTotalCoins() < price) return;
  // The charge and the unlock are saved together or not at all, on the disk before they show.
  sw::Prefs::Batch batch(sw::PrefDurability::Synced);
  // Both objects live to the end of the method, so the charge and UnLockCar's writes fall inside
  // them; paying, declared last, ends first.
  coinledger::Paying paying(coinledger::purchase(i));
  if (MenuUIManager* menu = MenuUIManager::Instance) {
    menu->UpdateScore(-price);
    menu->UpdateText();
  } else {
    StaticVariables::addCoins(-price);
  }
  UnLockCar();
}

// Unlocks without charging when the balance covers the price. No button of the garage calls it:
// the buy button charges (BtnBuy).
void UpgradeVechicle::BtnAct_Buy() {
  const int i = CurrentCarIndex;
  if (i == kFirstProgressVehicle || i == kSecondProgressVehicle) return;
  // A missing price reads as kIntMax, so the vehicle counts as out of reach.
  if (StaticVariables::_iTotalCoins() >= entryOr(CarPrices, i, kIntMax)) UnLockCar();
}

void UpgradeVechicle::markUnlocked(int vehicle) {
  if (vehicle < 0 || vehicle >= kRecordLength) {
    sw::log::warning("garage: vehicle {} has no place in the unlock record", vehicle);
    return;
  }
  std::string record = Keys::UnlockedCars.get();
  // A short record (damaged, or from an older version) is completed with locked vehicles.
  if (record.size() < static_cast<std::size_t>(kRecordLength)) record.resize(kRecordLength, '0');
  record[static_cast<std::size_t>(vehicle)] = '1';
  Keys::UnlockedCars.set(record);
}

// The record is written before the refresh, which reads it to swap the buy button for the play
// button; after that the vehicle is stored as the selection.
void UpgradeVechicle::UnLockCar() {
  markUnlocked(CurrentCarIndex);
  CheckCurrent_Vehicle();
  StaticVariables::_iSelectedVechicle(CurrentCarIndex);
}

// Unlocks id but redraws and selects the vehicle on show: with 0 on show, unlocking 2 leaves 0
// selected.
void UpgradeVechicle::UnlockCarSpecialCars(int id) {
  markUnlocked(id);
  CheckCurrent_Vehicle();
  StaticVariables::_iSelectedVechicle(CurrentCarIndex);
}

// A stored 3 becomes 2 and the car stays locked; a stored 1 becomes 0 and unlocks it. At 0 nothing
// is counted.
void UpgradeVechicle::VideoSuccess_CarUnlock() {
  const int i = CurrentCarIndex;
  int a = videosNeeded(i);
  if (a > 0 && i >= 0 && i < vehicleCount()) {
    std::string digits = videosCountText();
    if (digits.size() <= static_cast<std::size_t>(i)) digits.resize(static_cast<std::size_t>(i) + 1, '0');
    digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + a - 1);
    if (a == 1) UnLockCar();  // its refresh still shows the stored count
    sw::Prefs::setString(CarVideosCountPref, digits);
    --a;
  }
  // Written last, because the refresh inside UnLockCar put the old count on the button.
  videosText(a);
}

void UpgradeVechicle::setSpecialCarUnlocked(bool on) {
  if (on == specialCarUnlocked) return;
  specialCarUnlocked = on;
  if (CurrentCarIndex == kSpecialVehicle) tellShown();
}

// The special vehicle is decided first, from its flag and not the record. A progress vehicle reads
// "by progress" until its place in the record is 1.
const char* UpgradeVechicle::lockState(int vehicle) const {
  if (vehicle == kSpecialVehicle) return specialCarUnlocked ? "unlocked" : "on a timer";
  if (unlocked(vehicle)) return "unlocked";
  return vehicle == kFirstProgressVehicle || vehicle == kSecondProgressVehicle ? "by progress" : "for sale";
}

void UpgradeVechicle::tellShown() {
  sw::GameEvents::publish({.kind = sw::GameEvent::Kind::VehicleShown,
                           .state = lockState(CurrentCarIndex),
                           .vehicle = CurrentCarIndex,
                           .object = gameObject(),
                           .number = entryOr(CarPrices, CurrentCarIndex, 0)});
}

void UpgradeVechicle::BtnAct_Play() {
  StaticVariables::_iSelectedVechicle(CurrentCarIndex);
  if (MenuUIManager* menu = MenuUIManager::Instance) menu->Menu_Action("LevelSelection");
  if (carSelectPlayAd) frontend::requestInterstitial();
}

void UpgradeVechicle::Upgrade_Out() {
  if (Btn_NextCar) Btn_NextCar->setEnabled(false);
  if (Btn_PrevCar) Btn_PrevCar->setEnabled(false);
}

// The strings stand apart from the C++ names, odd spellings included, so renaming a member leaves
// its registered name as it was.
void UpgradeVechicle::describe(sw::TypeBuilder<UpgradeVechicle>& t) {
  using U = UpgradeVechicle;
  t.field("Cars", &U::Cars);
  t.field("_carsArray", &U::_carsArray);
  t.field("CarNames", &U::CarNames);
  t.field("CarPrices", &U::CarPrices);
  t.field("CarSpeeedValues", &U::CarSpeeedValues);
  t.field("CarAccelerationValues", &U::CarAccelerationValues);
  t.field("CarVideosCount", &U::CarVideosCount);
  t.field("Text_CarName", &U::Text_CarName);
  t.field("Text_CarSpeeds", &U::Text_CarSpeeds);
  t.field("Text_CarAcceleration", &U::Text_CarAcceleration);
  t.field("Btn_BuyCar", &U::Btn_BuyCar);
  t.field("Btn_BuyCarVideo", &U::Btn_BuyCarVideo);
  t.field("Btn_Play", &U::Btn_Play);
  t.field("Btn_NextCar", &U::Btn_NextCar);
  t.field("Btn_PrevCar", &U::Btn_PrevCar);
  t.field("_lock", &U::_lock);
  t.field("_selectedImage", &U::_selectedImage);
  t.field("_playText", &U::_playText);
  t.field("_selectText", &U::_selectText);
  t.field("_specialCarTimerText", &U::_specialCarTimerText);
  t.field("UpgradeCamera", &U::UpgradeCamera);
  t.field("carSelectPlayAd", &U::carSelectPlayAd);
  t.field("CurrentCarIndex", &U::CurrentCarIndex);
  t.field("nxtPressed", &U::nxtPressed);
  t.field("specialCarUnlocked", &U::specialCarUnlocked);
  t.staticField("CarVideosCountPref", &U::CarVideosCountPref);
  t.op("Upgrade_In", &U::Upgrade_In);
  t.op("CheckCurrent_Vehicle", &U::CheckCurrent_Vehicle);
  t.op("CheckCurrentVehicle", &U::CheckCurrentVehicle);
  t.op("ShowSelected", &U::ShowSelected);
  t.op("BtnAct_NextVehicle", &U::BtnAct_NextVehicle);
  t.op("BtnAct_PrevVehicle", &U::BtnAct_PrevVehicle);
  t.op("BtnBuy", &U::BtnBuy);
  t.op("BtnAct_Buy", &U::BtnAct_Buy);
  t.op("UnLockCar", &U::UnLockCar);
  t.op("UnlockCarSpecialCars", &U::UnlockCarSpecialCars);
  t.op("VideoSuccess_CarUnlock", &U::VideoSuccess_CarUnlock);
  t.op("BtnAct_Play", &U::BtnAct_Play);
  t.op("Upgrade_Out", &U::Upgrade_Out);
}
