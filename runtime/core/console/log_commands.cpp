// The debug log since the script began: `expect log`, `expect no log`.
#include <optional>

#include <fmt/format.h>

#include "runtime/core/console.h"
#include "runtime/core/console/groups.h"
#include "runtime/core/console/words.h"
#include "runtime/core/log_capture.h"

namespace sw::rt {

namespace {

// Matches the exact lower-case words. Any other text gives nullopt, which expectLog reports as a
// usage error.
std::optional<LogLevel> levelNamed(const std::string& s) {
  if (s == "info") return LogLevel::Info;
  if (s == "warning") return LogLevel::Warning;
  if (s == "error") return LogLevel::Error;
  return std::nullopt;
}

// The first line at `level` containing `text` since the script began.
std::optional<std::string> findLine(const Console& console, LogLevel level, const std::string& text) {
  // The level must be equal, not merely as severe: an error line is not found under `warning`. An
  // empty text matches the first line at the level.
  for (auto& rec : logRecordsSince(console.logStart()))
    if (rec.level == level && rec.message.find(text) != std::string::npos) return rec.message;
  return std::nullopt;
}

// One body serves both commands, and `present` turns the test round. The level is checked first in
// both forms; otherwise a misspelt level would find nothing and make `expect no log` pass.
CommandResult expectLog(Console& console, const std::vector<std::string>& a, bool present) {
  auto level = levelNamed(a[0]);
  const char* form = present ? "expect log" : "expect no log";
  if (!level) return CommandResult::unresolved(fmt::format("usage: {} info|warning|error \"substring\"", form));
  // The splitter leaves quotes on a word, so they have to come off before the text is searched
  // for.
  const std::string text = console_words::unquote(a[1]);
  auto line = findLine(console, *level, text);
  if (present && !line) return CommandResult::unmet(fmt::format("expect log {} \"{}\": no such line", a[0], text));
  // Shows the whole logged line, because the text given may be just a part of it.
  if (!present && line)
    return CommandResult::unmet(fmt::format("expect no log {} \"{}\": logged \"{}\"", a[0], text, *line));
  return CommandResult::ok();
}

}  // namespace

// Handlers take two parameters, so small lambdas supply the third, `present`.
void addLogCommands() {
  Console::addCommand({"expect log", "LEVEL \"substring\"",
                       "a debug-log line at info, warning or error since the script began",
                       [](Console& c, const std::vector<std::string>& a) { return expectLog(c, a, true); }});
  Console::addCommand({"expect no log", "LEVEL \"substring\"", "no such debug-log line since the script began",
                       [](Console& c, const std::vector<std::string>& a) { return expectLog(c, a, false); }});
}

}  // namespace sw::rt
