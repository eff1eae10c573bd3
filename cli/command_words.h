#pragma once
// The words of the command line checked against the command tables before they are parsed:
// a command or an option that does not exist is named with the nearest one that does, at every
// level ("prefs lst", "play --levle").
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

// The known name nearest to `typed` ("" when none is near enough to be what was meant).
std::string nearestName(const std::string& typed, const std::vector<std::string>& names);
// What is wrong with the words after the program's name ("" when nothing the tables can tell),
// the message naming the command typed: "stuntway prefs: 'lst' is not a prefs command ...".
std::string wordsProblem(const CLI::App& app, const std::vector<std::string>& words);
// The commands under `app`, in the order they were added.
std::vector<const CLI::App*> commandsOf(const CLI::App& app);
// The long and short names of `app`'s options, with their dashes.
std::vector<std::string> optionNames(const CLI::App& app);
