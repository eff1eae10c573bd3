// A session script reaches the game's operations of any number of arguments, its widgets by path
// and its enum fields by name, on the menu scene as the program boots it.
#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "services/firebase_remote_configuration.h"
#include "support/game_fixture.h"

namespace {

// Drives the booted menu scene through console scripts, then checks the outcome with the scripts'
// own expect lines and, in places, by reading the store or objects from C++. Each test calls
// toMenu first, so its script runs against the scene that launch brought up.
class ConsoleReach : public sw::test::EngineTest {
 protected:
  void toMenu() { run("prefs set introdone 1\nlaunch\nwait 5\nexpect Scene.name \"Scn_Menu\""); }
};

// Laps is written as 4 and then offered 9 through a second class. It stays 4, so both classes must
// look at the same stored key. The quotes keep a text with a space together as one argument.
TEST_F(ConsoleReach, SetIfAbsentWritesTakeTheKeyAndTheValue) {
  toMenu();
  run(R"(call Utility.SetHashPrefs_String Motto "first words"
call Utility.SetHashPrefs_String Motto "second"
call Utility.SetHashPrefs_Int Laps 4
call Utility.SetHashPrefs_Float Grip 0.5
call Vane_SetPrefsHash.SetHashPrefs_Int Laps 9
expect pref Motto "first words"
expect pref Laps 4
expect pref Grip 0.5)");
  EXPECT_EQ(sw::Prefs::getString("Motto", ""), "first words") << "set only while absent";
}

TEST_F(ConsoleReach, AnalyticsOperationsOfSeveralArguments) {
  toMenu();
  run(R"(call FirebaseEvents.LogFirebaseEvent Script_Event where "in a script"
call FirebaseEvents.LogFirebaseEvent2 Script_Number amount 2.5
call FirebaseEvents.SetUserProperty Tier gold
expect event Script_Event where "in a script"
expect event Script_Number
expect property Tier gold
expect no property Tier silver
expect no property Unset)");
  std::string out;
  // Calls the console directly because the second line is meant to fail. Without a value, "expect
  // no property Tier" rejects whatever is set, while "Tier silver" above passes as the value is
  // gold.
  EXPECT_EQ(engine().console().runScript("call FirebaseEvents.SetUserProperty Tier gold\nexpect no property Tier", "t.sw", out), 1);
  EXPECT_NE(out.find("expect no property Tier: set to \"gold\""), std::string::npos) << out;
}

TEST_F(ConsoleReach, TheRemoteRecordIsBuiltFromTheFieldsOnRequest) {
  toMenu();
  // The field is set before the call, since the record takes its value from the field at that
  // moment.
  run("set FirebaseRemoteConfiguration.WinCounter \"7\"\ncall FirebaseRemoteConfiguration.remotejsondatainit");
  ASSERT_TRUE(FirebaseRemoteConfiguration::instance);
  ASSERT_TRUE(FirebaseRemoteConfiguration::instance->data);
  EXPECT_EQ(FirebaseRemoteConfiguration::instance->data->WinCounter, std::optional<std::string>("7"));
}

TEST_F(ConsoleReach, WidgetsByPathAndEnumFieldsByName) {
  toMenu();
  run(R"(get /Canvas/Garage/Buy/Price.text
set /Canvas/Garage/Buy/Price.text "1 500"
expect /Canvas/Garage/Buy/Price.text "1 500"
set TweenHandler.m_SlideFrom Left
expect TweenHandler.m_SlideFrom Left
set TweenHandler.m_SlideFrom None
expect TweenHandler.m_SlideFrom None)");
}

}  // namespace
