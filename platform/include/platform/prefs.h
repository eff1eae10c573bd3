#pragma once
// The persistent key-value store of 32-bit ints, 32-bit floats and strings.
// A read passes a default, returned when the key is absent or holds another type.
// Every write is committed when it returns (it survives a crash of the process), or reported as
// not saved by its backend; the writes of one game event go in a `Prefs::Batch` and are saved
// together or not at all. A batch of `PrefDurability::Synced` (a milestone: a level's payout, a
// purchase, a bonus, a paid revive) is also on the disk when it ends, so a power cut keeps it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/coin_ledger.h"

namespace sw {

enum class PrefType { Int, Float, String };

struct PrefValue {
  PrefType type = PrefType::Int;
  std::int32_t i = 0;
  float f = 0;
  std::string s;
  static PrefValue ofInt(std::int32_t v) { return {PrefType::Int, v, 0, {}}; }
  static PrefValue ofFloat(float v) { return {PrefType::Float, 0, v, {}}; }
  static PrefValue ofString(std::string v) { return {PrefType::String, 0, 0, std::move(v)}; }
  friend bool operator==(const PrefValue&, const PrefValue&) = default;
};

// How far the writes of a batch go before it ends. Committed writes survive a crash of the
// process; Synced ones also survive a power cut (the commit waits for the disk).
enum class PrefDurability { Committed, Synced };

// Where the values live. The runtime provides one on SQLite; tests may use another.
// A write returns false when it was not saved; the value is still read back for the rest of the
// run. Batches nest: the writes from the outermost beginBatch() to its commitBatch() are saved
// together, and commitBatch() returns false when they were not. When any beginBatch() of the
// nest asked for Synced, the commit is synced, and a sync that fails is a write that failed.
class PrefBackend {
 public:
  virtual ~PrefBackend() = default;
  virtual std::optional<PrefValue> get(std::string_view key) = 0;
  virtual bool set(std::string_view key, const PrefValue& value) = 0;
  virtual bool remove(std::string_view key) = 0;
  virtual bool clear() = 0;
  virtual std::vector<std::pair<std::string, PrefValue>> all() = 0;
  virtual void beginBatch(PrefDurability /*durability*/) {}
  virtual bool commitBatch() { return true; }
  // The coin ledger (platform/coin_ledger.h), written like a value: inside a batch it is saved
  // with the batch. clear() empties it too (a fresh install has no history). A backend without
  // one keeps nothing.
  virtual bool appendCoinEntry(const CoinEntry& entry) {
    (void)entry;
    return true;
  }
  virtual std::vector<CoinEntry> coinEntries(std::int64_t afterId) {
    (void)afterId;
    return {};
  }
  virtual std::optional<CoinEntry> lastCoinEntry() { return std::nullopt; }
};

// The backend is the one in sw::Services (platform/services.h). Without one, reads give
// defaults and writes are dropped with an error in the debug log.
namespace Prefs {

std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0);
float getFloat(std::string_view key, float defaultValue = 0.0f);
std::string getString(std::string_view key, std::string_view defaultValue = "");
void setInt(std::string_view key, std::int32_t value);
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);
bool hasKey(std::string_view key);
void deleteKey(std::string_view key);
void deleteAll();
// Moves on every write and delete made through these functions and when another store is
// installed: a reader that keeps a stored value reads it again only when this has moved.
std::uint64_t changeCount();

// The writes made while a Batch lives are saved together when the outermost Batch ends, or
// none of them is (the backend reports it). For the several writes of one game event, such as a
// level's payout, unlock and completion record: a crash or a full disk never keeps half of them.
class Batch {
 public:
  explicit Batch(PrefDurability durability = PrefDurability::Committed);
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;

 private:
  PrefBackend* backend_;
};

}  // namespace Prefs
}  // namespace sw
