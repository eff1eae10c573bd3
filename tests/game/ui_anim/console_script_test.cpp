// The console follows a page entrance: the page's active flag and each element's anchored
// position, scale and opacity.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ui_anim_fixture.h"

namespace {

using ui_anim_test::UiAnimTest;

// Builds a menu with a settings page and a shop page from scene text, then has the console run a
// script read from disk. The reader returns the whole file, or an empty string when it cannot be
// opened, so the caller has to check for that before running it.
std::string readScript(const std::string& name) {
  std::ifstream in(std::string(UI_ANIM_SCRIPTS_DIR) + "/" + name);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(UiAnimTest, AScriptFollowsAPageEntrance) {
  // Page scripts name their elements by full path from the root, so renaming or moving an object
  // here means changing those lists too.
  loadMenu(R"([{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Settings", "components": [{"type": "Tween_Settings", "AlphaObjs": ["/Canvas/Settings/Back"],
       "MoveObj": ["/Canvas/Settings/Play"], "ScaleObj": ["/Canvas/Settings/Title"]}],
     "children": [
       {"name": "Back", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
       {"name": "Play", "position": [-200, 100, 0], "components": [{"type": "RectTransform"}, {"type": "Image"}]},
       {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "SETTINGS"}]}]},
    {"name": "Shop", "components": [{"type": "PageAnimHandler"}], "children": [
       {"name": "Badge", "position": [300, -200, 0], "components": [{"type": "RectTransform"},
          {"type": "TweenHandler", "m_EffectType": "Scale", "effectType": "OutBack", "mf_Time": 0.3}]}]}]}])");
  const std::string script = readScript("page_entrance.sw");
  // Without this stop, an unreadable script would leave the console nothing to run and the test
  // nothing to check.
  ASSERT_FALSE(script.empty());
  run(script);
}

}  // namespace
