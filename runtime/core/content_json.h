#pragma once
// The one way the runtime reads a JSON file (scenes, the build list, clip and movie lengths,
// vehicle tunings): the parsed document, or an error that names the file and, for bad text, the
// line and column. The text is capped in size and in nesting depth before anything recurses
// over it (copying or dumping a document recurses once per level).
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

namespace sw::rt {

struct JsonLimits {
  std::size_t maxBytes = 8u << 20;  // the largest content file is under 100 kB
  int maxDepth = 64;                // containers inside containers
};

struct JsonRead {
  nlohmann::json doc;
  // Empty when read; else "<source>: <what went wrong>".
  std::string error;
  // The file does not exist or cannot be opened (readers with defaults may stay silent then).
  bool missing = false;
  bool ok() const { return error.empty(); }
};

// Reads and parses the file at `path`; never throws.
JsonRead readJsonFile(const std::string& path, const JsonLimits& limits = {});
// Parses `text`, naming it `source` in the error; never throws.
JsonRead parseJsonText(const std::string& text, const std::string& source, const JsonLimits& limits = {});

}  // namespace sw::rt
