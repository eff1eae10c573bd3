#pragma once
// The script console: `stuntway run SCRIPT` and the integration tests share it.
// A script is one command a line, `#` starts a comment, arguments with blanks are "double-quoted".
// Addresses speak the game's vocabulary: `Type.Field`, `Type.Field[3]`, `Type.Field.text`,
// `Type.active`, `Scene.name`, `Time.timeScale`. Modules add commands and properties.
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
using CommandFn = std::function<CommandResult(Console&, const std::vector<std::string>& args)>;
// Reads a property (".text", ".alpha"...) of an object or component; nullopt when it has none.
using PropertyReadFn = std::function<std::optional<Value>(Object* target)>;
// Writes it; false when the target has no such property or the value does not fit.
using PropertyWriteFn = std::function<bool(Object* target, const Value& v)>;

class Console {
 public:
  explicit Console(World& world);

  // Process-wide extension tables; modules fill them once when the runtime starts.
  static void addCommand(std::string name, CommandFn fn);
  static void addProperty(std::string name, PropertyReadFn read, PropertyWriteFn write = {});
  // A read of a whole-address like "Audio.listenerVolume" or "Scene.sky".
  static void addGlobal(std::string address, std::function<std::optional<Value>()> read,
                        std::function<bool(const Value&)> write = {});

  // Runs one line. Empty lines and comments are Ok.
  CommandResult execute(const std::string& line);
  // Runs a whole script; stops at the first failure. Returns the exit code (0, 1 or 2) and writes
  // output and the failure line (naming the script line) to `out`.
  int runScript(const std::string& text, const std::string& scriptName, std::string& out);

  // Address resolution, for commands written by modules.
  std::optional<Value> read(const std::string& address, std::string& error);
  bool write(const std::string& address, const std::string& valueText, std::string& error);
  // Parses a typed literal as written: 12 int, 1.5 float, "x" string, true/false, none.
  static Value parseLiteral(const std::string& text);
  static std::vector<std::string> split(const std::string& line);

  World& world() { return world_; }
  // Set by the host (engine or test fixture): what `launch` does, and how to run frames.
  std::function<void()> onLaunch;
  // The first debug-log record that `expect log` looks at.
  std::size_t logStart() const { return logStart_; }

 private:
  World& world_;
  std::size_t logStart_ = 0;
};

}  // namespace sw::rt
