/*
 * Turns a line of script text into a call of a registered command. The constructor fills the
 * process-wide table with the core groups, and modules add their rows through the static
 * functions. A line goes from runScript to execute, which tells the line tap, and then to
 * executeLine, which splits it, finds the row and checks the argument count before the handler
 * runs. Handlers get the Console itself, so they can resolve addresses or execute further lines.
 */
#include "runtime/core/console.h"
#include "runtime/core/stop_request.h"

#include <climits>
#include <cstdint>
#include <map>
#include <sstream>

#include <fmt/format.h>

#include "runtime/core/console/address.h"
#include "runtime/core/console/groups.h"
#include "runtime/core/console/words.h"
#include "runtime/core/engine_context.h"
#include "runtime/core/log_capture.h"
#include "runtime/core/world.h"

namespace sw::rt {

namespace {

// The commands, registered once for the process.
struct CommandTable {
  static constexpr PartLifetime kLifetime = PartLifetime::Process;
  std::map<std::string, ConsoleCommand> byName;
};
std::map<std::string, ConsoleCommand>& table() { return context().part<CommandTable>().byName; }

std::size_t wordCount(const std::string& s) {
  std::istringstream in(s);
  std::size_t n = 0;
  for (std::string w; in >> w;) ++n;
  return n;
}

// The longest name among the rows, in words.
std::size_t longestName() {
  // Starts at 1 so that even an empty table leads to a one-word lookup and then the unknown
  // command message.
  std::size_t n = 1;
  for (const auto& [name, row] : table()) n = std::max(n, wordCount(name));
  return n;
}

void addConsoleGroups() {
  static bool done = false;
  if (done) return;
  // Every Console constructor comes through here. Registering again would overwrite any core row
  // that a module has since replaced under the same name.
  done = true;
  console_address::addCoreAddresses();
  addFrameCommands();
  addSceneCommands();
  addFieldCommands();
  addPrefsCommands();
  addLogCommands();
  addDeviceCommands();
  addHelpCommand();
}

// For a line that names no row: the forms of the rows that share its first word, if any.
CommandResult noSuchCommand(const std::string& first) {
  // The blank added to the first word makes it match whole: "expect" finds "expect pref" but not a
  // row such as "expected".
  std::string forms;
  for (const auto& [name, row] : table())
    if (name.rfind(first + " ", 0) == 0) forms += (forms.empty() ? "" : " | ") + name + " " + row.args;
  if (forms.empty()) return CommandResult::unresolved("unknown command " + first);
  return CommandResult::unresolved("usage: " + forms);
}

}  // namespace

// Counts the words outside brackets. `depth` rises before a word is judged and falls after it, so
// "A [B C] D" gives 2: both bracketed words are skipped and D counts again.
std::size_t ConsoleCommand::minArgs() const {
  std::istringstream in(args);
  std::size_t n = 0;
  int depth = 0;
  for (std::string w; in >> w;) {
    if (w.front() == '[') ++depth;
    if (depth == 0) ++n;
    if (w.back() == ']') --depth;
  }
  return n;
}

// Optional words count here too, so "A [B]" gives 2. Closing brackets are stripped first so that
// "[B...]" is still seen as repeating.
std::size_t ConsoleCommand::maxArgs() const {
  std::istringstream in(args);
  std::size_t n = 0;
  for (std::string w; in >> w;) {
    std::string bare = w;
    while (!bare.empty() && bare.back() == ']') bare.pop_back();
    if (bare.size() >= 3 && bare.compare(bare.size() - 3, 3, "...") == 0) return SIZE_MAX;
    ++n;
  }
  return n;
}

std::string ConsoleCommand::usage() const { return "usage: " + name + (args.empty() ? "" : " " + args); }

void Console::addCommand(ConsoleCommand row) {
  // Copied out first, because the row is moved into the table with its own name still in it.
  std::string name = row.name;
  table()[std::move(name)] = std::move(row);
}
void Console::addProperty(std::string name, PropertyReadFn read, PropertyWriteFn write) {
  console_address::addProperty(std::move(name), {std::move(read), std::move(write)});
}
void Console::addGlobal(std::string address, std::function<std::optional<Value>()> read,
                        std::function<bool(const Value&)> write) {
  console_address::addGlobal(std::move(address), {std::move(read), std::move(write)});
}
std::vector<const ConsoleCommand*> Console::commands() {
  std::vector<const ConsoleCommand*> out;
  // Pointers into a std::map stay valid when other rows are added, and replacing a row assigns to
  // the same element.
  for (const auto& [name, row] : table()) out.push_back(&row);
  return out;
}

Console::Console(World& world) : world_(world) {
  addConsoleGroups();
  logStart_ = logRecordCount();
}

Value Console::parseLiteral(const std::string& text) { return console_words::parseLiteral(text); }

std::optional<Value> Console::read(const std::string& address, std::string& error) {
  auto r = console_address::resolve(world_, address, error);
  if (!r) return std::nullopt;
  return r->value;
}

bool Console::write(const std::string& address, const std::string& valueText, std::string& error) {
  return console_address::write(world_, address, valueText, error);
}

CommandResult Console::execute(const std::string& line) {
  // Only the outermost line is told, as a handler that calls execute finds depth_ above 0. A tap
  // without `before` gets no `after` either.
  const bool told = depth_ == 0 && lineTap_.before;
  if (told) lineTap_.before(line);
  ++depth_;
  CommandResult r = executeLine(line);
  --depth_;
  if (told && lineTap_.after) lineTap_.after();
  return r;
}

CommandResult Console::executeLine(const std::string& line) {
  std::string error;
  auto words = console_words::split(line, error);
  if (!words) return CommandResult::unresolved(error);
  if (words->empty()) return CommandResult::ok();
  const std::size_t longest = std::min(longestName(), words->size());
  // Longest name first: "expect pref x" tries three words, then "expect pref" with x as its
  // argument, and would try "expect" last.
  for (std::size_t k = longest; k >= 1; --k) {
    std::string name = (*words)[0];
    for (std::size_t i = 1; i < k; ++i) name += " " + (*words)[i];
    auto it = table().find(name);
    if (it == table().end()) continue;
    const ConsoleCommand& row = it->second;
    std::vector<std::string> args(words->begin() + static_cast<std::ptrdiff_t>(k), words->end());
    // A wrong count ends the search with this row's usage; shorter names are not tried.
    if (args.size() < row.minArgs() || args.size() > row.maxArgs()) return CommandResult::unresolved(row.usage());
    return row.run(*this, args);
  }
  return noSuchCommand((*words)[0]);
}

int Console::runScript(const std::string& text, const std::string& scriptName, std::string& out,
                       std::string& failure) {
  // Moves the mark up to now, so `expect log` does not match records from before this script.
  logStart_ = logRecordCount();
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    CommandResult r = execute(line);
    // Output is kept before the code is checked, so a failing command's text still reaches the
    // caller.
    if (!r.output.empty()) out += r.output + "\n";
    if (r.code != CommandResult::Ok) {
      failure += fmt::format("{}:{}: {}\n", scriptName, number, r.message);
      return r.code;
    }
    // Looked at after each line that succeeds, so a stop request ends the script between commands.
    // Signal 2 returns 130, apart from the command codes 1 and 2.
    if (const int signal = stopSignal(); signal != 0) {
      failure += fmt::format("{}:{}: interrupted (signal {})\n", scriptName, number, signal);
      return 128 + signal;
    }
  }
  return 0;
}

int Console::runScript(const std::string& text, const std::string& scriptName, std::string& out) {
  std::string failure;
  int code = runScript(text, scriptName, out, failure);
  out += failure;
  return code;
}

}  // namespace sw::rt
