/*
 * Makes the 3D level pictures by running another program once per level and reading back the PNG
 * it leaves in a scratch folder. levelShots finds that program beside the running executable
 * through /proc, so this works on Linux only. The runs are handled one after another, and the
 * scratch folder is removed at the end.
 */
#include "play/play_shots.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

extern char** environ;

namespace {

// Runs `program` with `args` (no shell: the paths pass as they are); its exit code, -1 when it
// could not be started or did not exit.
int runProgram(const std::string& program, std::vector<std::string> args) {
  args.insert(args.begin(), program);
  std::vector<char*> argv;
  // argv holds pointers into the strings of args, so args must not change or go away before the
  // spawn. The list has to end in a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // What the picture program prints is not the play's: its standard output goes nowhere.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) return -1;
  // A child ended by a signal has no exit code and is reported as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::map<int, std::string> levelShots(const std::vector<LevelRun>& runs, double seconds, const std::string& contentDir,
                                      std::string* error) {
  std::map<int, std::string> shots;
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string host = (self.parent_path() / "stuntway-gl").string();
  // mkdtemp replaces the six X in place, so the string holds the real folder name afterwards.
  std::string scratch = (std::filesystem::temp_directory_path() / "stuntway-shots-XXXXXX").string();
  if (ec || !::mkdtemp(scratch.data())) {
    if (error) *error = "cannot prepare the level pictures";
    return shots;
  }
  for (const LevelRun& r : runs) {
    // A level that comes up again is drawn once, unless its earlier attempt failed.
    if (shots.count(r.level)) continue;
    const std::string file = scratch + fmt::format("/level_{:03d}.png", r.level);
    // With 20 seconds asked and a drive of 12.5, the picture is taken at 12.50.
    const double at = std::clamp(std::min(seconds, double(r.gameSeconds)), 0.0, 600.0);
    const int code = runProgram(host, {"shot", "--level", std::to_string(r.level), "--at", fmt::format("{:.2f}", at),
                                       "--vehicle", std::to_string(std::max(0, r.vehicle)), "--size", "640x360",
                                       "--content", contentDir, "--out", file});
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Success needs both exit code 0 and a file with content.
    if (code == 0 && !bytes.str().empty()) shots[r.level] = bytes.str();
    else if (error && error->empty())
      *error = fmt::format("level {}'s picture could not be drawn ({} exited with {})", r.level, host, code);
  }
  std::filesystem::remove_all(scratch, ec);
  return shots;
}
