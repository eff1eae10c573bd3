// The garage on the real menu scene: its first start on a fresh install and with progress, the
// buy button with exactly the price and one coin short, the arrows at both ends and the special
// vehicle, the showroom camera, videos towards a vehicle, damaged records, and the turntable.
#include <gtest/gtest.h>

#include "ads/ad_manager.h"
#include "frontend/car_rotation.h"
#include "frontend/level_selection_handler.h"
#include "menu_fixture.h"
#include "platform/prefs.h"
#include "state/pref_keys.h"
#include "state/static_variables.h"

namespace frontend_test {
namespace {

// Drives the garage page through its button clicks and handler methods, then checks three things
// together: the stored records, the coin total and what the page shows. Cases that need a special
// starting state store it before the scene opens, since the garage sets itself up from it. From
// there a vehicle is put on show, an action is taken, and the unlock record is read back from
// storage. The index of the shown vehicle and the stored selected vehicle are separate values, and
// several cases depend on them differing.
class Garage : public MenuTest {
 protected:
  // Anything the garage should start from has to be stored before this call, which opens the
  // scene, switches the page and runs one frame.
  void openGarage() {
    openMenu();
    menu().Menu_Action("Garage");
    frames(1);
  }
  // Reads the label from the button's first child without a check, so it suits only buttons whose
  // child 0 carries the Text.
  std::string caption(const sw::Ref<sw::GameObject>& button) {
    return button->child(0)->getComponent<sw::Text>()->text();
  }
  bool shown(const sw::Ref<sw::GameObject>& o) { return o->activeSelf(); }
  // Jumps straight to a vehicle without the arrow handlers. The index is written first because the
  // refresh works from it.
  void showVehicle(int i) {
    garage().CurrentCarIndex = i;
    garage().CheckCurrent_Vehicle();
  }
  // One character for each of vehicles 0 to 9, '1' meaning unlocked: "1010000000" is vehicles 0
  // and 2.
  std::string record() { return Keys::UnlockedCars.get(); }
};

TEST_F(Garage, AFreshInstallWritesTheRecordsAndShowsTheSelectedLockedVehicle) {
  openGarage();
  EXPECT_EQ(record(), "1000000000");
  // On a fresh install the stored video counts are the garage's own CarVideosCount string.
  EXPECT_EQ(sw::Prefs::getString("CarVideosCountPrefA"), garage().CarVideosCount);
  EXPECT_EQ(garage().CurrentCarIndex, 1);
  EXPECT_EQ(garage().Text_CarName->text(), "HATCH");
  EXPECT_EQ(caption(garage().Btn_BuyCar), std::to_string(garage().CarPrices[1]));
  EXPECT_TRUE(shown(garage()._lock));
  EXPECT_TRUE(shown(garage().Btn_BuyCar));
  EXPECT_FALSE(shown(garage().Btn_Play));
  EXPECT_TRUE(garage().Cars[1]->activeSelf());
  EXPECT_FALSE(garage().Cars[0]->activeSelf());
  EXPECT_TRUE(shown(garage()._selectedImage)) << "the shown vehicle is the selected one";
}

// The counts sit on both sides of each threshold: 5 adds nothing, 6 adds vehicle 2, 12 still only
// that, 13 adds vehicle 4. Opening the menu is enough; the garage page is not visited.
TEST_F(Garage, ProgressUnlocksVehiclesTwoAndFourAtTheNextStart) {
  for (auto [unlocked, expected] : {std::pair{5, "1000000000"}, {6, "1010000000"}, {12, "1010000000"}, {13, "1010100000"}}) {
    SCOPED_TRACE(unlocked);
    // Without this reset the vehicle unlocked at 6 would still be in the record at 12, and that
    // row would prove nothing.
    Keys::UnlockedCars.set("1000000000");
    StaticVariables::_iUnlockedLevels(unlocked);
    openMenu();
    EXPECT_EQ(record(), expected);
    restart();
  }
}

TEST_F(Garage, BuyingTakesExactlyThePriceAndOneCoinShortChangesNothing) {
  const int price = 500;  // vehicle 1
  StaticVariables::_iTotalCoins(price - 1);
  openGarage();
  ASSERT_EQ(garage().CarPrices[1], price);
  // A fresh install selects vehicle 1, the one being bought. Moving the selection to 0 makes a
  // refused purchase (still 0) differ from a completed one (1).
  StaticVariables::_iSelectedVechicle(0);
  ASSERT_TRUE(garage().Btn_BuyCar->getComponent<sw::Button>()->click());
  EXPECT_EQ(StaticVariables::_iTotalCoins(), price - 1);
  EXPECT_EQ(record(), "1000000000");
  EXPECT_EQ(StaticVariables::_iSelectedVechicle(), 0);

  // Brings 499 coins to exactly 500, so the purchase leaves 0.
  menu().UpdateScore(1);
  ASSERT_TRUE(garage().Btn_BuyCar->getComponent<sw::Button>()->click());
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 0);
  EXPECT_EQ(record(), "1100000000");
  EXPECT_EQ(StaticVariables::_iSelectedVechicle(), 1);
  EXPECT_FALSE(shown(garage()._lock));
  EXPECT_TRUE(shown(garage().Btn_Play));
  EXPECT_EQ(menu().TotalScoreTxts[1]->text(), "0");

  // From 0 coins to 5000; a second charge for vehicle 1 would leave 4500.
  menu().UpdateScore(5000);
  garage().BtnBuy();  // already unlocked
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 5000);
}

TEST_F(Garage, TheBuyButtonNeverChargesForTheVehiclesThatComeWithProgressOrTime) {
  // With few coins a refusal could come from the shortage instead of from the kind of vehicle.
  StaticVariables::_iTotalCoins(100000);
  openGarage();
  for (int vehicle : {2, 4}) {
    showVehicle(vehicle);
    EXPECT_NE(caption(garage().Btn_BuyCar).find("TO UNLOCK THIS CAR"), std::string::npos);
    garage().BtnBuy();
    garage().BtnAct_Buy();
  }
  // Only the index changes, with no refresh, so BtnBuy meets an index past the end of the
  // ten-character record.
  garage().CurrentCarIndex = 10;
  garage().BtnBuy();
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 100000);
  EXPECT_EQ(record(), "1000000000");
}

TEST_F(Garage, TheArrowsStopAtBothEndsAndNextOnNineShowsTheSpecialVehicle) {
  openGarage();
  showVehicle(0);
  garage().BtnAct_PrevVehicle();
  EXPECT_EQ(garage().CurrentCarIndex, 0);
  EXPECT_FALSE(garage().Btn_PrevCar->enabled());

  for (bool timerOver : {false, true}) {
    SCOPED_TRACE(timerOver);
    garage().specialCarUnlocked = timerOver;
    // The previous round leaves the index at 10, so each starts again from 9 and reaches the
    // special vehicle by the arrow, which sets the play button from the timer; a bare refresh does
    // not.
    showVehicle(9);
    garage().BtnAct_NextVehicle();
    EXPECT_EQ(garage().CurrentCarIndex, 10);
    EXPECT_EQ(garage().Text_CarName->text(), "SPECIAL CAR");
    EXPECT_EQ(sw::Prefs::getInt("Vehcicle", -1), 10) << "selected by merely showing it";
    EXPECT_FALSE(shown(garage()._lock));
    EXPECT_FALSE(shown(garage().Btn_BuyCar));
    EXPECT_EQ(shown(garage().Btn_Play), timerOver);
    EXPECT_TRUE(garage()._specialCarTimerText->enabled());
    EXPECT_TRUE(garage().Cars[10]->activeSelf());
    EXPECT_FALSE(garage().Cars[9]->activeSelf());
    garage().BtnAct_NextVehicle();
    EXPECT_EQ(garage().CurrentCarIndex, 10) << "next on the special vehicle";
    EXPECT_TRUE(garage().Cars[10]->activeSelf());
  }
  garage().BtnAct_PrevVehicle();
  EXPECT_EQ(garage().CurrentCarIndex, 9);
  EXPECT_FALSE(garage()._specialCarTimerText->enabled());
}

TEST_F(Garage, TheShowroomCameraStandsFurtherBackForTheLongVehicles) {
  openGarage();
  for (int vehicle = 0; vehicle <= 9; ++vehicle) {
    SCOPED_TRACE(vehicle);
    showVehicle(vehicle);
    // Vehicle 5 is a near one between two far ones: 4 and 6 to 9 put the camera at z -6.05, the
    // rest at -4.34.
    const bool far = vehicle == 4 || vehicle >= 6;
    EXPECT_EQ(garage().UpgradeCamera->transform().localPosition(),
              far ? (sw::Vec3{0.03999996f, -0.3f, -6.05f}) : (sw::Vec3{0.03999996f, -1.055f, -4.34f}));
    EXPECT_FLOAT_EQ(garage().Cars[static_cast<std::size_t>(vehicle)]->transform().localPosition().y, 0.5f);
  }
}

// The special vehicle has no character in the unlock record: a refresh for it leaves the lock,
// the buy and play buttons and the camera as the vehicle before it left them.
TEST_F(Garage, ARefreshForTheSpecialVehicleKeepsTheControlsAndCameraItFound) {
  // With everything unlocked, the vehicle shown before the special one leaves the play button on
  // and the lock and buy button off.
  Keys::UnlockedCars.set("1111111111");
  openGarage();
  for (int before : {3, 9}) {  // the near and the far camera, both vehicles unlocked
    SCOPED_TRACE(before);
    showVehicle(before);
    // Taken from the scene in each round: a refresh that wrote either fixed position would fail
    // for one of the two vehicles.
    const sw::Vec3 camera = garage().UpgradeCamera->transform().localPosition();
    ASSERT_TRUE(shown(garage().Btn_Play));
    showVehicle(10);
    EXPECT_EQ(garage().UpgradeCamera->transform().localPosition(), camera);
    EXPECT_FALSE(shown(garage()._lock));
    EXPECT_FALSE(shown(garage().Btn_BuyCar));
    EXPECT_TRUE(shown(garage().Btn_Play));
    EXPECT_TRUE(garage().Cars[10]->activeSelf());
  }
}

TEST_F(Garage, TheThirdVideoUnlocksAVehicleThatNeedsThree) {
  // The digit at position 3 belongs to vehicle 3. Each video lowers it by one, and the unlock
  // record changes only when it reaches 0.
  sw::Prefs::setString("CarVideosCountPrefA", "00030000000");
  openGarage();
  showVehicle(3);
  EXPECT_EQ(caption(garage().Btn_BuyCarVideo), "WATCH 3 VIDEO(S) TO UNLOCK THE CAR");
  for (int left : {2, 1, 0}) {
    garage().VideoSuccess_CarUnlock();
    EXPECT_EQ(caption(garage().Btn_BuyCarVideo), "WATCH " + std::to_string(left) + " VIDEO(S) TO UNLOCK THE CAR");
    EXPECT_EQ(record()[3], left == 0 ? '1' : '0');
  }
  EXPECT_EQ(sw::Prefs::getString("CarVideosCountPrefA"), "00000000000");
  EXPECT_EQ(StaticVariables::_iSelectedVechicle(), 3);
  garage().VideoSuccess_CarUnlock();  // a digit of 0 changes nothing
  EXPECT_EQ(sw::Prefs::getString("CarVideosCountPrefA"), "00000000000");
}

TEST_F(Garage, ShortStoredRecordsReadAsLockedAndNoVideosNeverPastTheirEnd) {
  // Two characters cover vehicles 0 and 1 only, so vehicle 5 lies past the end of both records.
  // Buying it pads "10" with zeros to ten characters and then sets position 5, giving
  // "1000010000".
  Keys::UnlockedCars.set("10");
  sw::Prefs::setString("CarVideosCountPrefA", "0");
  StaticVariables::_iTotalCoins(5000);
  openGarage();
  showVehicle(5);
  EXPECT_TRUE(shown(garage()._lock));
  EXPECT_EQ(caption(garage().Btn_BuyCarVideo), "WATCH 0 VIDEO(S) TO UNLOCK THE CAR");
  garage().BtnBuy();
  EXPECT_EQ(record(), "1000010000") << "the short record is completed with locked vehicles";
  EXPECT_EQ(StaticVariables::_iTotalCoins(), 5000 - garage().CarPrices[5]);
}

TEST_F(Garage, PlayStoresTheShownVehicleAndOpensTheLevelMap) {
  openGarage();
  // Vehicle 0 is unlocked from the start, so its play button is available, and it differs from the
  // fresh selection of 1.
  showVehicle(0);
  ASSERT_TRUE(garage().Btn_Play->getComponent<sw::Button>()->click());
  EXPECT_EQ(StaticVariables::_iSelectedVechicle(), 0);
  EXPECT_EQ(menu().CurrentGameState, MenuUIManager::GameState::LevelSelection);
  EXPECT_TRUE(object("/Canvas/LevelSelection")->activeSelf());
  EXPECT_FALSE(object("/Canvas/Garage")->activeSelf());
}

// The main menu's and the garage's play buttons each ask for an interstitial exactly when their
// own switch (a remote value) says so; the pages they open ask for none of their own here.
TEST_F(Garage, ThePlayButtonsAskForAnInterstitialOnlyWhenTheirSwitchIsOn) {
  Keys::FirstVisit.set(1);  // the main menu's play opens the garage
  openGarage();
  ASSERT_NE(AdManager::Instance, nullptr);
  // Silences the other places that may ask for an interstitial, so the difference counted below
  // belongs to the pressed button alone.
  menu().playAdOnBackButton = 0;
  if (LevelSelectionHandler* map = LevelSelectionHandler::Instance) map->LevelSelectionAd = false;
  for (bool on : {false, true}) {
    SCOPED_TRACE(on);
    menu().playAdOnPlayButton = on;
    // The request count carries on between rounds, so each press is measured as a difference.
    int before = interstitialRequests();
    menu().Playbtn();
    EXPECT_EQ(interstitialRequests() - before, on ? 1 : 0) << "the main menu's play";
    garage().carSelectPlayAd = on;
    showVehicle(0);
    before = interstitialRequests();
    ASSERT_TRUE(garage().Btn_Play->getComponent<sw::Button>()->click());
    EXPECT_EQ(interstitialRequests() - before, on ? 1 : 0) << "the garage's play";
  }
}

TEST_F(Garage, AVerticalDragNeverTiltsTheTurntablePastItsLimits) {
  openGarage();
  CarRotation* turntable = sw::findObjectOfType<CarRotation>();
  ASSERT_NE(turntable, nullptr);
  // Finger moving down from where it touched: the pitch grows; up: it shrinks.
  for (auto [toY, limit] : {std::pair{100.f, 40.f}, {900.f, -7.f}}) {
    SCOPED_TRACE(limit);
    run("touch 0 960 500 began");
    frames(1);
    // One small move per frame, 120 in all, gives the pitch time to reach its limit. The second
    // drag starts from the 40 left by the first and so crosses the whole range down to -7.
    for (int i = 1; i <= 120; ++i) {
      run("touch 0 960 " + std::to_string(500 + (toY - 500) * static_cast<float>(i) / 120) + " moved");
      frames(1);
    }
    run("touch 0 960 " + std::to_string(toY) + " ended");
    frames(1);
    EXPECT_FLOAT_EQ(turntable->_yDiff_Rot, limit);
  }
  // A sideways drag to the left turns it at 120 degrees a second.
  const float yaw = turntable->_xDiff_Rot;
  run("touch 0 960 500 began");
  frames(1);
  for (int i = 1; i <= 30; ++i) {
    run("touch 0 " + std::to_string(960 - 10 * i) + " 500 moved");
    frames(1);
  }
  // 30 frames at 60 a second is half a second, so 60 degrees; the 300 pixels covered do not enter
  // into it.
  EXPECT_NEAR(turntable->_xDiff_Rot - yaw, 120.f * 30 / 60, 1e-3);
  // The order matters: the pitch is applied first, then the yaw about the vertical axis.
  const sw::Quat q = sw::math::angleAxis(turntable->_xDiff_Rot, sw::kUp) * sw::math::angleAxis(turntable->_yDiff_Rot, sw::kRight);
  const sw::Quat r = turntable->gameObject()->transform().rotation();
  // A quaternion and its negative are the same rotation, hence the absolute value of the dot
  // product.
  EXPECT_NEAR(std::abs(glm::dot(q, r)), 1.f, 1e-5);
}

}  // namespace
}  // namespace frontend_test
