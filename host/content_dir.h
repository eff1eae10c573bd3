#pragma once
// Where a program of stuntway finds its content, and whether a folder is usable content: for the
// program and the level generator alike, installed or in their build folder.
#include <string>

// The content folder when none is given: $STUNTWAY_CONTENT when set, else the one installed
// beside the program (../share/stuntway/content from its folder), else, for a program run from
// the build folder it was built in, the source tree's.
std::string defaultContentDir();
// What keeps `dir` from being a usable content folder ("" when nothing does): the folder, its
// build list, a scene the list names or a level template missing.
std::string contentProblem(const std::string& dir);
