/*
 * Sets the opacity of a row of labels by comparing object names with the one passed in.
 */
#include "ui_anim/ui_text_color_handler.h"

#include "platform/log.h"
#include "platform/ui.h"

void UITextColorHandler::UIText(const std::string& UITextName) {
  const bool allOff = UITextName == kAllOff;
  for (std::size_t i = 0; i < _ListOfText.size(); ++i) {
    sw::GameObject* label = _ListOfText[i].get();
    sw::Text* text = label ? label->getComponent<sw::Text>() : nullptr;
    if (!text) {
      sw::log::warning("UITextColorHandler on '{}': entry {} of _ListOfText has no text", gameObject()->path(), i);
      continue;
    }
    // Each call rewrites every usable label, which undoes the previous dimming. Labels sharing the
    // name all dim; a name matching none leaves all at 1.
    text->setAlpha(allOff || label->name() == UITextName ? kDimmedAlpha : 1.f);
  }
}

void UITextColorHandler::describe(sw::TypeBuilder<UITextColorHandler>& t) {
  t.field("_ListOfText", &UITextColorHandler::_ListOfText);
  t.op("UIText", &UITextColorHandler::UIText);
}
