#pragma once
#include <string>

// The default profile folder: $XDG_DATA_HOME/stuntway/default, else ~/.local/share/stuntway/default
// (~ is $HOME, else the account's home folder; ./stuntway-profile only when neither is known).
std::string defaultProfileDir();
#include "content_dir.h"  // defaultContentDir(), contentProblem()
