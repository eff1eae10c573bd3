#pragma once
#include <string>

// The default profile folder: $XDG_DATA_HOME/stuntway/default, else ~/.local/share/stuntway/default.
std::string defaultProfileDir();
// The content folder: $STUNTWAY_CONTENT when set, else the one the program was built with.
std::string defaultContentDir();
