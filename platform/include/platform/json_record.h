#pragma once
// Reading a flat record from outside text (a remote value, say): one JSON object whose members
// the caller takes as texts. The text is capped in size and nesting before anything is built
// from it, so hostile input is refused rather than copied or recursed over. Never throws.
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sw::JsonRecord {

struct Limits {
  std::size_t maxBytes = 64u << 10;
  int maxDepth = 8;  // containers inside containers
};

struct Parsed {
  // Empty when the text is one JSON object within the limits; else what is wrong with it.
  std::string error;
  // Each member by name: its text when it is a JSON string, nullopt for any other type.
  std::map<std::string, std::optional<std::string>> members;
  bool ok() const { return error.empty(); }
};

Parsed parseObject(std::string_view text, const Limits& limits = {});

}  // namespace sw::JsonRecord
