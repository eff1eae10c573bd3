#pragma once
// What happened to a profile's store, told to the player on standard error: a damaged file
// moved aside, a file that cannot be opened, progress that could not be saved.
#include <string>
#include <string_view>

namespace sw::rt {
class SqlitePrefBackend;
}

// Says where a damaged store went and why, when one was moved aside at open.
void tellMovedAside(std::string_view command, const sw::rt::SqlitePrefBackend& store);
// The exit code of a store that could not be opened: 3 when the disk had no room for it (nothing
// could be saved), else 2.
int openFailureExit(const sw::rt::SqlitePrefBackend& store);
// "the profile DIR cannot be opened: <what is wrong>".
std::string cannotOpenMessage(const std::string& profile, const sw::rt::SqlitePrefBackend& store);
// Says that progress was not saved, and why; false when every write was saved.
bool tellWriteFailure(std::string_view command, const sw::rt::SqlitePrefBackend& store);

// The exit code of a command whose progress could not be saved.
inline constexpr int kExitNotSaved = 3;
