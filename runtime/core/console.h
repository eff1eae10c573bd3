#pragma once
// The script console: `stuntway run SCRIPT` and the integration tests share it.
// A script is one command a line, `#` starts a comment, arguments with blanks are "double-quoted".
// Addresses speak the game's vocabulary: `Type.Field`, `Type.Field[3]`, `Type.Field.text`,
// `Type.active`, `Scene.name`, `Time.timeScale`.
//
// The commands are one table. Each group of commands (frames and time, scenes, fields, prefs,
// the log, the clock and network; the modules' input, buttons, analytics, vehicle; the game's
// words) registers its rows: a name of one or more words, the shape of its arguments, a line
// of help and a handler. The console picks the row with the longest name that starts the line
// and checks the argument count against the shape before the handler runs.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/value.h"

namespace sw::rt {

class World;

struct CommandResult {
  enum Code { Ok = 0, Unmet = 1, Unresolved = 2 } code = Ok;
  std::string message;  // for failures: what was expected and what was found
  std::string output;   // printed by `get`-like commands
  static CommandResult ok(std::string out = {}) { return {Ok, {}, std::move(out)}; }
  static CommandResult unmet(std::string msg) { return {Unmet, std::move(msg), {}}; }
  static CommandResult unresolved(std::string msg) { return {Unresolved, std::move(msg), {}}; }
};

class Console;
// A handler gets the words after the command's name (quotes kept: see console_words::unquote).
using CommandFn = std::function<CommandResult(Console&, const std::vector<std::string>& args)>;
// Reads a property (".text", ".alpha"...) of an object or component; nullopt when it has none.
using PropertyReadFn = std::function<std::optional<Value>(Object* target)>;
// Writes it; false when the target has no such property or the value does not fit.
using PropertyWriteFn = std::function<bool(Object* target, const Value& v)>;

// One row of the command table.
struct ConsoleCommand {
  std::string name;  // "frames", "expect pref", "vehicle to"
  // The arguments as the usage line shows them: UPPER words are required, [bracketed] ones
  // optional, a word ending in "..." repeats, a|b is one word of a choice.
  std::string args;
  std::string help;
  CommandFn run;

  std::size_t minArgs() const;
  std::size_t maxArgs() const;  // SIZE_MAX when the last word repeats
  std::string usage() const;    // "usage: NAME ARGS"
};

class Console {
 public:
  explicit Console(World& world);

  // Process-wide tables; each module fills them once when the runtime starts. A row of the
  // same name replaces the earlier one.
  static void addCommand(ConsoleCommand row);
  static void addProperty(std::string name, PropertyReadFn read, PropertyWriteFn write = {});
  // A read of a whole-address like "Audio.listenerVolume" or "Scene.sky".
  static void addGlobal(std::string address, std::function<std::optional<Value>()> read,
                        std::function<bool(const Value&)> write = {});
  // The rows, ordered by name (for `help`).
  static std::vector<const ConsoleCommand*> commands();

  // Runs one line. Empty lines and comments are Ok.
  CommandResult execute(const std::string& line);
  // Runs a whole script; stops at the first failure and returns its code (0, 1 or 2). Printed
  // output goes to `out`, the failure (naming the script line) to `failure`.
  int runScript(const std::string& text, const std::string& scriptName, std::string& out, std::string& failure);
  // The same with both in `out`.
  int runScript(const std::string& text, const std::string& scriptName, std::string& out);

  // Address resolution, for commands written by modules.
  std::optional<Value> read(const std::string& address, std::string& error);
  bool write(const std::string& address, const std::string& valueText, std::string& error);
  // Parses a typed literal as written: 12 int, 1.5 float, "x" string, true/false, none.
  static Value parseLiteral(const std::string& text);

  World& world() { return world_; }
  // Told of each line a host runs through execute(), before it runs and once it has run (not
  // of the lines a command runs itself): a recorder keeps them. Empty: nobody.
  struct LineTap {
    std::function<void(const std::string& line)> before;
    std::function<void()> after;
  };
  void setLineTap(LineTap tap) { lineTap_ = std::move(tap); }
  // Set by the host (engine or test fixture): what `launch` does, and how to run frames.
  std::function<void()> onLaunch;
  // The first debug-log record that `expect log` looks at.
  std::size_t logStart() const { return logStart_; }

  // The most frames one line may run (`frames`, `wait`, `drag`): about 46 hours of game time.
  static constexpr int kMaxFramesPerLine = 10'000'000;

 private:
  CommandResult executeLine(const std::string& line);

  World& world_;
  std::size_t logStart_ = 0;
  LineTap lineTap_;
  int depth_ = 0;  // lines being executed, nested
};

}  // namespace sw::rt
