#pragma once
// The program's shell completion and manual page, written from the same command tables that
// parse the command line, so that neither is kept by hand.
#include <string>

#include <CLI/CLI.hpp>

// A bash completion script: the commands at each level, each command's options, files elsewhere.
std::string bashCompletion(const CLI::App& app);
// The manual page (roff, section 1): every command with its arguments and options.
std::string manPage(const CLI::App& app, const std::string& version);
