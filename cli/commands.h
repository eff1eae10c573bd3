#pragma once
#include <string>

#include <CLI/CLI.hpp>

struct CommonOptions {
  std::string profile;
  std::string content;
};

// A fault of the program itself (an exception that reached main).
inline constexpr int kExitInternalError = 70;

// Each adds its subcommand; the callback sets the process exit code.
void addRunCommand(CLI::App& app, int& exitCode);
void addPrefsCommand(CLI::App& app, int& exitCode);
void addPlayCommand(CLI::App& app, int& exitCode);
void addMapCommand(CLI::App& app, int& exitCode);
void addLevelsCommand(CLI::App& app, int& exitCode);
void addShotCommand(CLI::App& app, int& exitCode);
void addWindowCommand(CLI::App& app, int& exitCode);
void addRemoteCommand(CLI::App& app, int& exitCode);
void addAnalyticsCommand(CLI::App& app, int& exitCode);
void addServicesCommand(CLI::App& app, int& exitCode);
void addCoinsCommand(CLI::App& app, int& exitCode);
// --seed's check: a whole number, 0 or more.
CLI::Validator seedNumber();
// --profile and --content on a subcommand.
void addCommonOptions(CLI::App& sub, CommonOptions& o);
