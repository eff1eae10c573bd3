// The pages as the game's events tell them: which are open, the buttons they offer, and the
// presses of those buttons.
#include <algorithm>

#include "platform/ui.h"
#include "play/auto_player.h"

namespace {

const char* kindName(sw::PageKind kind) {
  for (const auto& n : sw::kPageKindNames)
    if (n.value == kind) return n.name;
  return "unknown";
}

}  // namespace

// Finds the page by its scene object, so two pages of one kind stay separate entries; kind and
// name are set only by the first event about an object, the rest by each one.
void AutoPlayer::onPageEvent(const sw::GameEvent& e) {
  auto it = std::find_if(pages_.begin(), pages_.end(), [&](const SeenPage& p) { return p.object.get() == e.object; });
  if (it == pages_.end()) {
    pages_.push_back({.object = e.object, .kind = e.page, .name = std::string(e.name), .order = e.order});
    it = pages_.end() - 1;
  }
  it->open = e.kind != sw::GameEvent::Kind::PageClosed;
  it->order = e.order;
  // The event's list replaces the old one; appending without clearing would leave outdated buttons
  // for press() to find.
  it->buttons.clear();
  for (const sw::PageButton& b : e.buttons) it->buttons.push_back({b.action, b.object, b.ready, b.level});
  it->figure = e.figure;
}

// The garage, map and bonus records are replaced whole by each event, while due pages are counted
// per announcing object and page kind.
void AutoPlayer::onMenuEvent(const sw::GameEvent& e) {
  using Kind = sw::GameEvent::Kind;
  switch (e.kind) {
    case Kind::VehicleShown: garage_ = {e.object, e.vehicle, std::string(e.state), e.number}; break;
    case Kind::LevelsShown:
      map_ = {e.object, {}};
      for (const sw::PageButton& b : e.buttons) map_.levels.push_back({b.action, b.object, b.ready, b.level});
      break;
    case Kind::BonusOffered:
      bonusOffer_ = {e.object, e.number, e.buttons.empty() ? nullptr : e.buttons.front().object};
      break;
    case Kind::PageDue: {
      std::erase_if(due_, [](const Due& d) { return !d.by; });
      auto it = std::find_if(due_.begin(), due_.end(), [&](const Due& d) { return d.by.get() == e.object && d.page == e.page; });
      if (it == due_.end()) it = due_.insert(due_.end(), {e.object, e.page, 0});
      // An event with `due` unset takes one off, never below zero: at count 0 it stays 0, so the
      // next announcement gives 1 and pageDue() sees it, where -1 would have risen only to 0.
      it->count = std::max(0, it->count + (e.due ? 1 : -1));
      break;
    }
    default: break;
  }
}

bool AutoPlayer::pageDue() const {
  return std::any_of(due_.begin(), due_.end(), [](const Due& d) { return d.by && d.count > 0; });
}

// Null when the map or that level's button is gone or not shown, which pickLevel() takes as the
// sign to turn the map.
const AutoPlayer::SeenButton* AutoPlayer::mapButton(int level) const {
  if (!map_.by) return nullptr;
  for (const SeenButton& b : map_.levels)
    if (b.level == level && b.object) return &b;
  return nullptr;
}

// The pages that came into sight since the last look, in the order they are drawn. The HUD is
// part of the level's screen, not a page a player opens.
void AutoPlayer::observePages(double t) {
  std::erase_if(pages_, [](const SeenPage& p) { return !p.object; });
  std::vector<const SeenPage*> opened;
  for (SeenPage& p : pages_) {
    if (p.open && !p.written && p.kind != sw::PageKind::Hud) opened.push_back(&p);
    // Follows `open` both ways, so a page that closes and reopens is told again, but one that
    // opens and closes between two looks is not told.
    p.written = p.open;
  }
  // Stable, so pages with equal order keep the order in which they were first told.
  std::stable_sort(opened.begin(), opened.end(), [](const SeenPage* a, const SeenPage* b) { return a->order < b->order; });
  for (const SeenPage* p : opened) timeline_.event(t, "page {} opened", p->name);
}

const AutoPlayer::SeenPage* AutoPlayer::page(sw::PageKind kind) const {
  for (const SeenPage& p : pages_)
    if (p.kind == kind && p.open && p.object) return &p;
  return nullptr;
}

bool AutoPlayer::buttonReady(sw::PageKind kind, sw::PageAction action) const {
  const SeenPage* p = page(kind);
  if (!p) return false;
  return std::any_of(p->buttons.begin(), p->buttons.end(),
                     [&](const SeenButton& b) { return b.action == action && b.ready && b.object; });
}

bool AutoPlayer::press(sw::PageKind kind, sw::PageAction action) {
  // The open page first; a page that has gone keeps its buttons, which then take no tap.
  const SeenPage* p = page(kind);
  // With no open page, the last listed one of that kind whose object still lives is used.
  if (!p)
    for (const SeenPage& seen : pages_)
      if (seen.kind == kind && seen.object) p = &seen;
  if (p)
    for (const SeenButton& b : p->buttons)
      if (b.action == action && b.object) return pressButton(b.object.get(), b.object->path());
  timeline_.event(gameSeconds(), "could not press a button of page {}: it has not been shown", kindName(kind));
  return false;
}

// True means the button accepted the click, not that its effect has come; callers step or wait for
// that. A null object is logged as a failed press.
bool AutoPlayer::pressButton(sw::GameObject* o, const std::string& what) {
  auto* button = o ? o->getComponent<sw::Button>() : nullptr;
  if (!button || !button->click()) {
    timeline_.event(gameSeconds(), "could not press {}", what);
    return false;
  }
  timeline_.event(gameSeconds(), "press {}", what);
  return true;
}
