#pragma once
#include <string>

// The default profile folder: $XDG_DATA_HOME/stuntway/default, else ~/.local/share/stuntway/default
// (~ is $HOME, else the account's home folder; ./stuntway-profile only when neither is known).
std::string defaultProfileDir();
// The content folder when --content is not given: $STUNTWAY_CONTENT when set, else the one
// installed beside the program (../share/stuntway/content from its folder), else, for a
// program run from its own build folder, the source tree's.
std::string defaultContentDir();
// What keeps `dir` from being a usable content folder ("" when nothing does): the folder, its
// build list, a scene the list names or a level template missing.
std::string contentProblem(const std::string& dir);
