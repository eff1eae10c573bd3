#pragma once
// The persistent key-value store of 32-bit ints, 32-bit floats and strings.
// A read passes a default, returned when the key is absent or holds another type.
// Every write is durable when it returns.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Where the values live. The runtime provides one on SQLite; tests may use another.
class PrefBackend {
 public:
  virtual ~PrefBackend() = default;
  virtual std::optional<PrefValue> get(std::string_view key) = 0;
  virtual void set(std::string_view key, const PrefValue& value) = 0;
  virtual void remove(std::string_view key) = 0;
  virtual void clear() = 0;
  virtual std::vector<std::pair<std::string, PrefValue>> all() = 0;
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

}  // namespace Prefs
}  // namespace sw
