#pragma once
// The engine with the game in it, for every host: the program, the generator, the tests and the
// benchmarks. The game's types are registered, its process state put back to a start, and its
// console words added.
#include <memory>
#include <string>

#include "runtime/boot/engine.h"

// Null, with the message in `error`, when an option is invalid (see sw::rt::bootEngine).
std::unique_ptr<sw::rt::Engine> bootGame(sw::rt::EngineOptions options, std::string* error = nullptr);
