#pragma once
// The files of a player profile are the player's to edit: any of them may be a folder, a named
// pipe (whose open or read would wait for a writer forever), a socket or a device. Each reader
// and writer asks here first and refuses with the reason.
#include <string>

namespace sw::rt {

// Why `path` cannot be used as a file: "... is a named pipe (FIFO), not a file"; empty when it is
// a regular file (or a link to one) or is absent.
std::string notAFileProblem(const std::string& path);

// Keeps a profile file that cannot be read as "<path>.damaged-YYYYMMDD-HHMMSS" (never over
// another file) before it is replaced. Returns the copy's path, or empty with `error` set.
std::string keepDamagedFile(const std::string& path, std::string& error);

}  // namespace sw::rt
