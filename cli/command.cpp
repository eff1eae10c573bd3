/*
 * Registers commands with their parsers; once the words of one are parsed, its options are
 * validated, and run() follows only if they pass.
 */
#include "command.h"

#include <iostream>

int Command::fail(int code, const std::string& message) const {
  std::cerr << name_ << ": " << message << "\n";
  return code;
}

std::string commandPath(const CLI::App& sub) {
  std::string path = sub.get_name();
  // For `prefs set` the path grows from "set" to "prefs set" to "stuntway prefs set"; the root has
  // no parent and takes the fixed word.
  for (const CLI::App* up = sub.get_parent(); up; up = up->get_parent())
    path = (up->get_parent() ? up->get_name() : std::string("stuntway")) + " " + path;
  return path;
}

void CommandSet::attach(CLI::App& sub, std::unique_ptr<Command> command) {
  Command* c = command.get();
  commands_.push_back(std::move(command));
  c->name_ = commandPath(sub);
  c->define(sub);
  sub.callback([this, c] {
    if (std::string why = c->validate(); !why.empty()) {
      exitCode_ = c->fail(2, why);
      return;
    }
    exitCode_ = c->run();
  });
}
