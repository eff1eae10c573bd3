#pragma once
#include <string>

#include <CLI/CLI.hpp>

#include "command.h"

struct CommonOptions {
  std::string profile;
  std::string content;
};

// A fault of the program itself (an exception that reached main).
inline constexpr int kExitInternalError = 70;

// Each adds its command (one file each) to the program's parser and to `set`.
void addRunCommand(CLI::App& app, CommandSet& set);
void addPrefsCommand(CLI::App& app, CommandSet& set);
void addPlayCommand(CLI::App& app, CommandSet& set);
void addMapCommand(CLI::App& app, CommandSet& set);
void addLevelsCommand(CLI::App& app, CommandSet& set);
void addShotCommand(CLI::App& app, CommandSet& set);
void addWindowCommand(CLI::App& app, CommandSet& set);
void addRemoteCommand(CLI::App& app, CommandSet& set);
void addAnalyticsCommand(CLI::App& app, CommandSet& set);
void addServicesCommand(CLI::App& app, CommandSet& set);
void addCoinsCommand(CLI::App& app, CommandSet& set);
void addGhostsCommand(CLI::App& app, CommandSet& set);
void addReplayCommand(CLI::App& app, CommandSet& set);
void addHelpCommand(CLI::App& app, CommandSet& set);
// --seed's check: a whole number, 0 or more.
CLI::Validator seedNumber();
// --profile and --content on a subcommand; the --profile option, to tell whether it was given.
CLI::Option* addCommonOptions(CLI::App& sub, CommonOptions& o);
// --content alone, for the commands that read no profile.
void addContentOption(CLI::App& sub, std::string& content);
// "the content folder DIR cannot be used: <why>", or "" when it can: the usage error of every
// command that reads content.
std::string contentCheck(const std::string& content);
