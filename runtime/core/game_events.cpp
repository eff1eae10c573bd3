// The game's event feed as a plain in-process list of listeners, called in turn on the main
// thread. Publishing allocates nothing: the list only grows when a listener subscribes.
#include "platform/game_events.h"

#include <algorithm>
#include <vector>

#include "runtime/core/engine_context.h"

namespace sw::GameEvents {
namespace {

struct Listeners {
  static constexpr rt::PartLifetime kLifetime = rt::PartLifetime::Run;
  struct Entry {
    int id;
    Listener listener;
  };
  std::vector<Entry> entries;
  // While listeners are being told, the list is left as it stands: a listener that subscribes
  // another or unsubscribes (itself, say) has it applied once the event is told.
  int publishing = 0;
  std::vector<Entry> added;
  bool removed = false;
};

// Ids outlive a reset of the run's listeners, so a subscription made before it can never
// unsubscribe one made after.
struct Ids {
  static constexpr rt::PartLifetime kLifetime = rt::PartLifetime::Process;
  int next = 1;
};

Listeners& listeners() { return rt::context().part<Listeners>(); }

void settle(Listeners& l) {
  if (l.removed) std::erase_if(l.entries, [](const Listeners::Entry& e) { return !e.listener; });
  l.removed = false;
  for (auto& e : l.added) l.entries.push_back(std::move(e));
  l.added.clear();
}

}  // namespace

int subscribe(Listener listener) {
  const int id = rt::context().part<Ids>().next++;
  Listeners& l = listeners();
  (l.publishing ? l.added : l.entries).push_back({id, std::move(listener)});
  return id;
}

void unsubscribe(int id) {
  if (id == 0) return;
  Listeners& l = listeners();
  std::erase_if(l.added, [id](const Listeners::Entry& e) { return e.id == id; });
  for (auto& e : l.entries)
    if (e.id == id && e.listener) {
      if (l.publishing) {
        l.removed = true;  // emptied now, erased once the event is told
        e.id = 0;
      } else {
        e.listener = nullptr;
      }
    }
  if (!l.publishing) std::erase_if(l.entries, [](const Listeners::Entry& e) { return !e.listener; });
}

void publish(const GameEvent& event) {
  Listeners& l = listeners();
  ++l.publishing;
  for (auto& e : l.entries)
    if (e.id != 0 && e.listener) e.listener(event);
  if (--l.publishing == 0) {
    if (l.removed)
      for (auto& e : l.entries)
        if (e.id == 0) e.listener = nullptr;
    settle(l);
  }
}

}  // namespace sw::GameEvents
