/*
 * Turns the state of a screen page into events about its opening, closing and changed buttons or
 * figure. On waking, a page looks up its kind in a fixed table, keeps the buttons it finds and
 * joins the PageWatch of its parent canvas. After that, refresh compares what is visible with what
 * was last told and publishes at most one event, and only for a difference. It is called on
 * enabling and disabling, and by PageWatch::lateUpdate for changes made by scaling.
 */
#include "ui_anim/page.h"

#include <span>

#include "platform/log.h"

namespace {

using sw::PageAction;
using sw::PageKind;

// The position in a table sets the order in which awake stores the buttons, and with it the order
// in which they are told.
struct ButtonPlace {
  PageAction action;
  const char* path;  // below the page
};
// The span only refers to its buttons, so the arrays must outlive the table; as namespace
// constants they do.
struct PageButtons {
  PageKind kind;
  std::span<const ButtonPlace> buttons;
};

constexpr ButtonPlace kMainMenu[] = {{PageAction::Play, "Play"}};
constexpr ButtonPlace kGarage[] = {
    {PageAction::Next, "Next"}, {PageAction::Prev, "Prev"}, {PageAction::Buy, "Buy"}, {PageAction::Play, "Play"}};
constexpr ButtonPlace kLevelSelection[] = {{PageAction::Next, "LevelMap/Next"}, {PageAction::Prev, "LevelMap/Prev"}};
// Shared by CrossPromo, AdLoading and SavepointHelp; a button added here is expected on all three.
constexpr ButtonPlace kClose[] = {{PageAction::Close, "Close"}};
constexpr ButtonPlace kWelcomeReward[] = {{PageAction::Collect, "Collect"}};
// Also used for DoubleLCReward, so both pages need these child names.
constexpr ButtonPlace kWelcomeDouble[] = {{PageAction::Watch, "Watch"}, {PageAction::Close, "Close"}};
constexpr ButtonPlace kPanelDouble[] = {{PageAction::Watch, "Panel/Watch"}, {PageAction::Close, "Panel/Close"}};
// Serves both RateUsLaunch and RatePage.
constexpr ButtonPlace kPanelLater[] = {{PageAction::Later, "Panel/Later"}};
constexpr ButtonPlace kHud[] = {{PageAction::Pause, "PauseButton"}};
constexpr ButtonPlace kPause[] = {{PageAction::Home, "Panel/Home"}};
constexpr ButtonPlace kHelp[] = {{PageAction::Continue, "Continue"}};
constexpr ButtonPlace kRevive[] = {{PageAction::ReviveCoins, "Panel/ReviveCoins"},
                                   {PageAction::ReviveVideo, "Panel/ReviveVideo"},
                                   {PageAction::NoThanks, "Panel/NoThanks"}};
// Same layout idea as kPanelDouble, but the refusal is told as NoThanks instead of Close, so the
// two cannot share a table.
constexpr ButtonPlace kDoubleRewardOffer[] = {{PageAction::Watch, "Panel/Watch"}, {PageAction::NoThanks, "Panel/NoThanks"}};
constexpr ButtonPlace kLevelComplete[] = {{PageAction::Home, "Panel/Home"}, {PageAction::Next, "Panel/Next"}};
constexpr ButtonPlace kLevelFailed[] = {{PageAction::Retry, "Panel/Retry"}, {PageAction::Home, "Panel/Home"}};
constexpr ButtonPlace kRateUs[] = {{PageAction::Close, "Panel/Close"}};
constexpr ButtonPlace kNewVehicle[] = {{PageAction::Ok, "Panel/Ok"}};

// The buttons each page offers a player, where they sit on it.
constexpr PageButtons kPageButtons[] = {
    {PageKind::MainMenu, kMainMenu},
    {PageKind::Garage, kGarage},
    {PageKind::LevelSelection, kLevelSelection},
    {PageKind::CrossPromo, kClose},
    {PageKind::WelcomeReward, kWelcomeReward},
    {PageKind::WelcomeDouble, kWelcomeDouble},
    {PageKind::DoubleDailyBonus, kPanelDouble},
    {PageKind::RateUsLaunch, kPanelLater},
    {PageKind::Hud, kHud},
    {PageKind::DoubleLCReward, kWelcomeDouble},
    {PageKind::AdLoading, kClose},
    {PageKind::Pause, kPause},
    {PageKind::Help, kHelp},
    {PageKind::SavepointHelp, kClose},
    {PageKind::Revive, kRevive},
    {PageKind::DoubleRewardOffer, kDoubleRewardOffer},
    {PageKind::LevelComplete, kLevelComplete},
    {PageKind::LevelFailed, kLevelFailed},
    {PageKind::RatePage, kPanelLater},
    {PageKind::RateUs, kRateUs},
    {PageKind::NewVehicle, kNewVehicle},
};

// A kind without an entry yields an empty span; such a page still tells when it opens and closes,
// just with no buttons.
std::span<const ButtonPlace> buttonsOf(PageKind kind) {
  for (const PageButtons& p : kPageButtons)
    if (p.kind == kind) return p.buttons;
  return {};
}

// Checked at compile time because awake writes into the fixed offers_ array without a bounds test.
// The garage's four buttons fill it exactly.
constexpr bool fitsAPage() {
  for (const PageButtons& p : kPageButtons)
    if (p.buttons.size() > Page::kMaxButtons) return false;
  return true;
}
static_assert(fitsAPage(), "a page offers more buttons than Page::kMaxButtons");

// Active up to the page (whose own children are not yet active in the hierarchy while it is
// being enabled) and at its full size.
bool shownInFull(const sw::GameObject& button, const sw::GameObject& page) {
  for (const sw::GameObject* o = &button; o && o != &page; o = o->parent())
    if (!o->activeSelf()) return false;
  // Only the button's own x scale counts, not that of a panel around it. A button popping up is
  // not ready at 0.5 but is at 1.
  return button.transform().localScale().x > Page::kFullScale;
}

}  // namespace

void Page::awake() {
  for (const ButtonPlace& b : buttonsOf(Kind)) {
    sw::GameObject* o = gameObject()->findChild(b.path);
    if (!o) {
      sw::log::warning("page {}: no button {}", gameObject()->name(), b.path);
      continue;
    }
    // The count moves only for a button that was found, so there are no gaps: a garage without
    // Prev holds Next, Buy and Play at 0, 1 and 2.
    offers_[offerCount_++] = {b.action, o};
  }
  // Only the direct parent is asked for a PageWatch, so a page has to sit immediately below its
  // canvas.
  sw::GameObject* canvas = gameObject()->parent();
  if (PageWatch* watch = canvas ? canvas->getComponent<PageWatch>() : nullptr) watch->watch(*this);
  else sw::log::warning("page {}: its canvas has no PageWatch; a page popped up by its scale is not told", gameObject()->name());
}

void Page::refresh(bool enabled) {
  const sw::GameObject& page = *gameObject();
  // Scaled to nothing in x: a popup hidden by its scale.
  const bool open = enabled && page.activeInHierarchy() && page.transform().localScale().x > 0;
  // One bit for each stored button, by its index in offers_. A garage showing all but Buy (index
  // 2) gives 1 + 2 + 8 = 11. A closed page keeps 0.
  unsigned ready = 0;
  if (open)
    for (std::size_t i = 0; i < offerCount_; ++i)
      if (const sw::GameObject* o = offers_[i].object.get(); o && shownInFull(*o, page)) ready |= 1u << i;
  // The figure is compared only while the page is open; on closing, figure_ still holds the last
  // text told or seen.
  const sw::Text* figure = open ? Figure.get() : nullptr;
  const bool figureChanged = figure && figure->text() != figure_;
  if (open == open_ && ready == readyMask_ && !figureChanged) return;
  // True for a flip in either direction, so it also covers closing. A flip takes precedence:
  // buttons that change in the same look travel with the opened or closed event instead of causing
  // a second one.
  const bool opened = open != open_;
  // The new state is stored before publish, which builds the event from readyMask_ and figure_.
  open_ = open;
  readyMask_ = ready;
  if (figure) figure_ = figure->text();
  publish(!opened ? sw::GameEvent::Kind::PageChanged
                  : open ? sw::GameEvent::Kind::PageOpened : sw::GameEvent::Kind::PageClosed);
}

void Page::publish(sw::GameEvent::Kind kind) {
  // Destroyed buttons are left out and the rest move up in told_, but the ready bit is still read
  // by the index i in offers_. Buttons that are not ready are listed too, with a false flag.
  std::size_t told = 0;
  for (std::size_t i = 0; i < offerCount_; ++i)
    if (sw::GameObject* o = offers_[i].object.get()) told_[told++] = {offers_[i].action, o, (readyMask_ >> i & 1u) != 0};
  sw::GameObject* page = gameObject();
  // The button list and the figure are views into this page's members, which the next telling may
  // overwrite; a listener that keeps them longer has to copy them.
  sw::GameEvents::publish(
      {.kind = kind, .name = page->name(), .object = page, .page = Kind, .order = page->siblingIndex(),
       .buttons = std::span<const sw::PageButton>(told_.data(), told),
       .figure = Figure ? std::string_view(figure_) : std::string_view()});
}

void Page::describe(sw::TypeBuilder<Page>& t) {
  // Kind has to be set before awake, which reads it once to collect the buttons; a later change
  // alters the kind told but not the buttons.
  t.field("Kind", &Page::Kind, sw::enumNameList(sw::kPageKindNames));
  t.field("Figure", &Page::Figure);
}

void PageWatch::lateUpdate() {
  // Destroyed pages are dropped first, so the loop below can use each Ref without testing it.
  std::erase_if(pages_, [](const sw::Ref<Page>& p) { return !p; });
  for (const sw::Ref<Page>& page : pages_)
    if (page->enabled()) page->refresh(true);
}

// Nothing is remembered here and no Page is touched, so the scheduler must itself send the second
// call with `due` false.
void tellPageDue(sw::PageKind page, bool due, sw::GameObject* by) {
  sw::GameEvents::publish({.kind = sw::GameEvent::Kind::PageDue, .object = by, .page = page, .due = due});
}
