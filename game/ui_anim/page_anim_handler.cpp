/*
 * Collects a page's handlers once, at awake, and forwards the entrance and exit calls to them,
 * parents before children.
 */
#include "ui_anim/page_anim_handler.h"

namespace {

void gather(const sw::GameObject& object, std::vector<sw::Ref<TweenHandler>>& out) {
  for (TweenHandler* h : object.getComponents<TweenHandler>()) out.emplace_back(h);
  // An inactive child ends the descent, so whatever lies below it is left out too; objects
  // switched on later are not gathered.
  for (const sw::GameObject* child : object.children())
    if (child->activeInHierarchy()) gather(*child, out);
}

}  // namespace

void PageAnimHandler::awake() {
  Tween_Objs.clear();
  gather(*gameObject(), Tween_Objs);
}

void PageAnimHandler::Call_TweenIn() {
  for (const auto& handler : Tween_Objs)
    if (handler) handler->Call_Anim();
}

void PageAnimHandler::Call_TweenOut() {
  for (const auto& handler : Tween_Objs)
    if (handler) handler->Reverse_Anim();
}

void PageAnimHandler::describe(sw::TypeBuilder<PageAnimHandler>& t) {
  t.field("Tween_Objs", &PageAnimHandler::Tween_Objs);
  t.op("Call_TweenIn", &PageAnimHandler::Call_TweenIn);
  t.op("Call_TweenOut", &PageAnimHandler::Call_TweenOut);
}
