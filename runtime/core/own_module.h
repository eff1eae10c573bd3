#pragma once
// Opens one of the program's own modules, a shared library it loads on first use (the HTTP
// client, the map pictures) so that a run that never needs it never maps its libraries.
#include <string>

namespace sw::rt {

// Where a module may be: `fileName` beside the program, in `fromBin` (the installed module
// folder, relative to the program's), and, for a program run from under `buildDir` only (so an
// installed copy never loads code from the build tree), at `buildPath`.
struct OwnModulePlaces {
  std::string fileName, fromBin, buildPath, buildDir;
};

struct OwnModule {
  void* handle = nullptr;  // null when it could not be opened; `error` then says why
  std::string path;        // the file opened
  std::string error;
};

// `what` names the module in messages ("the HTTP client module").
OwnModule openOwnModule(const std::string& what, const OwnModulePlaces& places);

}  // namespace sw::rt
