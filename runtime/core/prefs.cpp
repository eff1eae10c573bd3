/*
 * Reads and writes typed preferences through whichever store Services::prefs() returns at the time
 * of the call. A read falls back to the caller's default when there is no store, no such key, or a
 * value of another type. Writes and deletions that reach a store raise a counter first, so a
 * caller can compare two changeCount() results to learn whether values it read earlier may be out
 * of date.
 */
#include "platform/prefs.h"

#include "platform/log.h"
#include "platform/services.h"

namespace sw::Prefs {
namespace {

std::uint64_t g_changes = 0;
// The store seen by the last changeCount() call, kept for comparing addresses only.
const PrefBackend* g_countedBackend = nullptr;

std::optional<PrefValue> read(std::string_view key) {
  PrefBackend* installed = Services::prefs();
  if (installed == nullptr) return std::nullopt;
  return installed->get(key);
}

// Without a backend a write has nowhere to go; it is dropped, loudly.
PrefBackend* writer(std::string_view key) {
  if (PrefBackend* installed = Services::prefs()) {
    // Counted without comparing values, so writing the same value again or removing an absent key
    // also counts as a change.
    ++g_changes;
    return installed;
  }
  log::error("prefs: no preference store installed; the write of '{}' is dropped", key);
  return nullptr;
}

}  // namespace

std::int32_t getInt(std::string_view key, std::int32_t defaultValue) {
  std::optional<PrefValue> v = read(key);
  // Types are not converted: a key stored as Int 3 and read with getFloat gives the default.
  return v && v->type == PrefType::Int ? v->i : defaultValue;
}

float getFloat(std::string_view key, float defaultValue) {
  std::optional<PrefValue> v = read(key);
  return v && v->type == PrefType::Float ? v->f : defaultValue;
}

std::string getString(std::string_view key, std::string_view defaultValue) {
  std::optional<PrefValue> v = read(key);
  return v && v->type == PrefType::String ? std::move(v->s) : std::string(defaultValue);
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
  ++g_changes;
  installed->clear();
}

// The backend is held for the batch's life, so one installed meanwhile never sees a commit
// without its begin.
Batch::Batch() : backend_(Services::prefs()) {
  if (backend_ != nullptr) backend_->beginBatch();
}

Batch::~Batch() {
  if (backend_ != nullptr) backend_->commitBatch();
}

std::uint64_t changeCount() {
  // Another store may hold other values, so a swap counts as a change too, noticed at the next
  // call here: with the count at 5, it returns 6.
  if (const PrefBackend* installed = Services::prefs(); installed != g_countedBackend) {
    g_countedBackend = installed;
    ++g_changes;
  }
  return g_changes;
}

}  // namespace sw::Prefs
