// The names the registry offers scene files and the console: every enum field's table names
// each value once, and the easing table covers every curve of the tween library.
#include <set>
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/tween.h"
#include "support/game_fixture.h"

namespace {

class RegistryNames : public sw::test::EngineTest {};

TEST_F(RegistryNames, EveryEnumFieldNamesEachValueOnce) {
  int enumFields = 0;
  for (const sw::TypeInfo* t : sw::registry().all()) {
    for (const sw::FieldInfo& f : t->fields) {
      if (f.enumNames.empty()) continue;
      ++enumFields;
      std::set<std::string> names;
      std::set<int> values;
      for (const auto& [name, value] : f.enumNames) {
        EXPECT_TRUE(names.insert(name).second) << t->name << "." << f.name << ": " << name << " twice";
        EXPECT_TRUE(values.insert(value).second) << t->name << "." << f.name << ": value " << value << " twice";
      }
    }
  }
  EXPECT_GT(enumFields, 0) << "the game registers enum fields";
}

TEST(EaseNames, CoverEveryCurveInOrder) {
  ASSERT_EQ(std::size(sw::kEaseNames), static_cast<std::size_t>(sw::kEaseCount));
  std::set<std::string> names;
  for (std::size_t i = 0; i < std::size(sw::kEaseNames); ++i) {
    EXPECT_EQ(static_cast<int>(sw::kEaseNames[i].value), static_cast<int>(i)) << sw::kEaseNames[i].name;
    EXPECT_TRUE(names.insert(sw::kEaseNames[i].name).second) << sw::kEaseNames[i].name;
  }
}

}  // namespace
