#include "platform/prefs.h"

#include <fmt/format.h>

#include <string>
#include <unordered_set>

#include "platform/log.h"
#include "platform/services.h"
#include "runtime/core/engine_context.h"

namespace sw::Prefs {
namespace {

// The changes made through this facade, for readers that reread the store only when it has
// changed. The count only grows, for the process: a reader's last count never comes round again.
struct ChangeCount {
  static constexpr rt::PartLifetime kLifetime = rt::PartLifetime::Process;
  std::uint64_t changes = 0;
  const PrefBackend* countedBackend = nullptr;  // a store installed anew counts as a change
};
ChangeCount& counted() { return rt::context().part<ChangeCount>(); }

// The keys already told to hold a value of another type, and the store they were told of.
struct TypeWarnings {
  static constexpr rt::PartLifetime kLifetime = rt::PartLifetime::Run;
  std::unordered_set<std::string> keys;
  const PrefBackend* store = nullptr;
};

std::optional<PrefValue> read(std::string_view key) {
  PrefBackend* installed = Services::prefs();
  if (installed == nullptr) return std::nullopt;
  return installed->get(key);
}

const char* typeWord(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

std::string valueText(const PrefValue& v) {
  switch (v.type) {
    case PrefType::Int: return std::to_string(v.i);
    case PrefType::Float: return fmt::format("{}", v.f);
    case PrefType::String: break;
  }
  return fmt::format("\"{}\"", v.s);
}

// A value stored under another type than its reader's (an edited or damaged store) is damaged
// data of that key: its value goes to the debug log, once, and the row is deleted, so the key
// reads as its default and the game's first-run code that fills absent keys writes its starting
// value again. Overwriting it in silence would lose it; leaving it would never heal.
std::optional<PrefValue> readAs(std::string_view key, PrefType wanted) {
  std::optional<PrefValue> v = read(key);
  if (!v || v->type == wanted) return v;
  // Once per key and store: a store installed anew (a new profile) is told again.
  TypeWarnings& warned = rt::context().part<TypeWarnings>();
  if (warned.store != Services::prefs()) {
    warned.keys.clear();
    warned.store = Services::prefs();
  }
  if (warned.keys.emplace(key).second)
    log::warning("prefs: '{}' holds the {} {} where a {} is read; the value is kept here and the key reset to its default",
                 key, typeWord(v->type), valueText(*v), typeWord(wanted));
  if (PrefBackend* installed = Services::prefs()) {
    ++counted().changes;
    installed->remove(key);
  }
  return std::nullopt;
}

// Without a backend a write has nowhere to go; it is dropped, loudly.
PrefBackend* writer(std::string_view key) {
  if (PrefBackend* installed = Services::prefs()) {
    ++counted().changes;
    return installed;
  }
  log::error("prefs: no preference store installed; the write of '{}' is dropped", key);
  return nullptr;
}

}  // namespace

std::int32_t getInt(std::string_view key, std::int32_t defaultValue) {
  std::optional<PrefValue> v = readAs(key, PrefType::Int);
  return v ? v->i : defaultValue;
}

float getFloat(std::string_view key, float defaultValue) {
  std::optional<PrefValue> v = readAs(key, PrefType::Float);
  return v ? v->f : defaultValue;
}

std::string getString(std::string_view key, std::string_view defaultValue) {
  std::optional<PrefValue> v = readAs(key, PrefType::String);
  return v ? std::move(v->s) : std::string(defaultValue);
}

void setInt(std::string_view key, std::int32_t value) {
  if (auto* b = writer(key)) b->set(key, PrefValue::ofInt(value));
}

void setFloat(std::string_view key, float value) {
  if (auto* b = writer(key)) b->set(key, PrefValue::ofFloat(value));
}

void setString(std::string_view key, std::string_view value) {
  if (auto* b = writer(key)) b->set(key, PrefValue::ofString(std::string(value)));
}

bool hasKey(std::string_view key) { return read(key).has_value(); }

void deleteKey(std::string_view key) {
  if (auto* b = writer(key)) b->remove(key);
}

void deleteAll() {
  PrefBackend* installed = Services::prefs();
  if (installed == nullptr) {
    log::error("prefs: no preference store installed; deleting every key is dropped");
    return;
  }
  ++counted().changes;
  installed->clear();
}

// The backend is held for the batch's life, so one installed meanwhile never sees a commit
// without its begin.
Batch::Batch(PrefDurability durability) : backend_(Services::prefs()) {
  if (backend_ != nullptr) backend_->beginBatch(durability);
}

Batch::~Batch() {
  if (backend_ != nullptr) backend_->commitBatch();
}

std::uint64_t changeCount() {
  ChangeCount& c = counted();
  if (const PrefBackend* installed = Services::prefs(); installed != c.countedBackend) {
    c.countedBackend = installed;
    ++c.changes;
  }
  return c.changes;
}

}  // namespace sw::Prefs
