/*
 * Reads a JSON object into a flat table of its string members, reporting bad or oversized text as
 * an error.
 */
#include "platform/json_record.h"

#include "runtime/core/content_json.h"

namespace sw::JsonRecord {

Parsed parseObject(std::string_view text, const Limits& limits) {
  Parsed out;
  rt::JsonRead read = rt::parseJsonText(std::string(text), "record", rt::JsonLimits{limits.maxBytes, limits.maxDepth});
  if (!read.ok()) {
    out.error = read.error;
    return out;
  }
  if (!read.doc.is_object()) {
    out.error = "record: not a JSON object";
    return out;
  }
  // Members of other types keep their name without a value: {"a":"x","b":3} gives a = "x" and an
  // empty b.
  for (auto& [name, value] : read.doc.items()) {
    if (value.is_string())
      out.members[name] = value.get<std::string>();
    else
      out.members[name] = std::nullopt;
  }
  return out;
}

}  // namespace sw::JsonRecord
