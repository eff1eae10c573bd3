// The console's script reader on any text: the words of each line, every literal, number and
// address form a word can take, and the wall-clock text `clock set` takes.
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/app.h"
#include "runtime/core/console/address.h"
#include "runtime/core/console/words.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace words = sw::rt::console_words;
  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  for (std::string line; std::getline(script, line);) {
    std::string error;
    auto split = words::split(line, error);
    if (!split) continue;
    for (const std::string& word : *split) {
      words::parseLiteral(word);
      int i = 0;
      float f = 0;
      words::parseInt(word, i);
      words::parseFloat(word, f);
      const std::string bare = words::unquote(word);
      sw::rt::console_address::parse(bare, error);
      sw::DateTime::parse(bare);
    }
  }
  return 0;
}
