#pragma once
// What is at a preference file's path before SQLite opens it, and moving a damaged file aside.
#include <filesystem>
#include <string>

namespace sw::rt {

enum class PrefFileKind {
  Missing,      // nothing there: a fresh store is created
  Empty,        // zero bytes: SQLite treats it as an empty database
  Sqlite,       // starts with the SQLite header; SQLite itself checks the rest
  NotDatabase,  // a regular file that is no SQLite database
  NotAFile,     // a folder or something else that cannot hold a database
  Unreadable,   // a regular file this process may not read (its permissions)
};

PrefFileKind inspectPrefFile(const std::filesystem::path& path);

// Renames the file to "<name>.damaged-YYYYMMDD-HHMMSS" (local time; "-2", "-3"... when that name
// is taken), together with its "-wal" and "-journal" companions, which belong to its content
// (an empty one holds nothing and is removed); the "-shm" index is only a cache of the log and
// is removed. Nothing is ever overwritten.
// Returns the new path, or an empty path with `error` set when the file could not be moved;
// `error` is also set when the file moved but a companion did not, so that no fresh store
// starts beside a stale log.
std::filesystem::path movePrefFileAside(const std::filesystem::path& path, std::string& error);

// Copies a log to "<log>.damaged-YYYYMMDD-HHMMSS" (never over another file), synced. Returns the
// copy's path, or an empty path with `error` set.
std::filesystem::path copyPrefLogAside(const std::filesystem::path& log, std::string& error);

}  // namespace sw::rt
