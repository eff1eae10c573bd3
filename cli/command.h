#pragma once
// A command of the program as a plain object: its options, filled by the parser; validate(),
// which checks them before anything is touched; and run(), which does the work.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

class Command {
 public:
  virtual ~Command() = default;
  // Adds the command's options and arguments to its parser.
  virtual void define(CLI::App& sub) = 0;
  // What is wrong with the options as given ("" when nothing is): a usage error, exit code 2.
  // It also works out what the options imply (a range from --level, say) for run().
  virtual std::string validate() { return ""; }
  // Does the work and gives the exit code.
  virtual int run() = 0;

  // "stuntway prefs set": the words the user typed to reach this command.
  const std::string& name() const { return name_; }
  // Says `message` on standard error after the command's name, and gives `code`.
  int fail(int code, const std::string& message) const;

 private:
  friend class CommandSet;
  std::string name_;
};

// The program's commands, owned for the life of the parse. A command whose words were typed is
// validated, then run; its exit code is the program's.
class CommandSet {
 public:
  template <class C, class... Args>
  C& add(CLI::App& parent, const std::string& word, const std::string& description, Args&&... args) {
    auto command = std::make_unique<C>(std::forward<Args>(args)...);
    C& c = *command;
    attach(*parent.add_subcommand(word, description), std::move(command));
    return c;
  }
  int exitCode() const { return exitCode_; }

 private:
  void attach(CLI::App& sub, std::unique_ptr<Command> command);
  std::vector<std::unique_ptr<Command>> commands_;
  int exitCode_ = 0;
};

// "stuntway prefs set" for the parser of `prefs set`.
std::string commandPath(const CLI::App& sub);
