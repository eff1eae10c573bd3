/*
 * Keeps the window and shot commands listed in the help while handing their command lines to a
 * second program in the same folder. isGlCommand looks only at the raw first argument, and
 * runGlHost then replaces the process, so neither needs a parser.
 */
#include "gl_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"

namespace {

constexpr const char* kGlCommands[] = {"window", "shot"};

// Listed in the program's help; the real options are stuntway-gl's (`stuntway window --help`).
void addListed(CLI::App& app, const char* name, const char* description) {
  auto* sub = app.add_subcommand(name, description);
  // wordsProblem stops checking at a command with this setting, and the help command takes it as
  // the sign to ask the other program.
  sub->allow_extras();
}

}  // namespace

void addShotCommand(CLI::App& app, CommandSet&) {
  addListed(app, "shot", "Draw one moment of an autopilot drive in 3D as a PNG (no display needed)");
}
void addWindowCommand(CLI::App& app, CommandSet&) {
  addListed(app, "window", "Play the game in a desktop window (keyboard and mouse)");
}

bool isGlCommand(int argc, char** argv) {
  if (argc < 2) return false;
  for (const char* c : kGlCommands)
    if (std::strcmp(argv[1], c) == 0) return true;
  return false;
}

int runGlHost(int argc, char** argv) {
  std::error_code ec;
  // The link names the running file itself, whereas argv[0] may be a bare word found through PATH.
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::cerr << "stuntway: cannot tell where the program is (" << ec.message() << "), so stuntway-gl cannot be found\n";
    return 2;
  }
  const std::string host = (self.parent_path() / "stuntway-gl").string();
  std::vector<char*> args{const_cast<char*>(host.c_str())};
  for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
  args.push_back(nullptr);
  ::execv(host.c_str(), args.data());
  // Reached only when execv failed; errno is saved before the output below can change it.
  const int err = errno;
  std::cerr << "stuntway: '" << argv[1] << "' is run by " << host << ", which cannot be started: " << std::strerror(err)
            << "\n";
  return 2;
}
