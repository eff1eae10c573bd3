// The slot table behind object handles. A slot's generation is bumped when its object dies,
// so stale handles never resolve, and slots are reused through a free list.
#include <vector>

#include "platform/object.h"
#include "runtime/core/object_table.h"

namespace sw {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a zero handle never resolves
  std::vector<std::uint32_t> free;
  std::uint64_t destroyed = 0;
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

Object::Object() {
  Table& t = table();
  std::uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[slot].object = this;
  handle_ = Handle{slot, t.slots[slot].generation};
}

Object::~Object() {
  Table& t = table();
  Slot& s = t.slots[handle_.slot];
  s.object = nullptr;
  if (++s.generation == 0) s.generation = 1;
  t.free.push_back(handle_.slot);
  ++t.destroyed;
}

bool isAlive(Handle h) {
  const Table& t = table();
  return h.generation != 0 && h.slot < t.slots.size() && t.slots[h.slot].generation == h.generation &&
         t.slots[h.slot].object != nullptr;
}

Object* resolve(Handle h) { return isAlive(h) ? table().slots[h.slot].object : nullptr; }

namespace rt {
std::uint64_t destroyedObjectCount() { return table().destroyed; }
}  // namespace rt

}  // namespace sw
