#pragma once
// The stuntway program run as a user runs it: its exit code and everything it printed.
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace sw::test {

struct ProgramRun {
  int code = -1;
  std::string out;  // standard output and error together
};

inline ProgramRun runStuntway(const std::string& args) {
  ProgramRun r;
  std::string cmd = std::string(STUNTWAY_EXE) + " " + args + " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  while (std::fgets(buf.data(), buf.size(), p)) r.out += buf.data();
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// The same with standard output and standard error kept apart; `env` (NAME=VALUE ...) is put
// in front of the command. Uses a file under `scratch` (a folder) for standard error.
struct ProgramStreams {
  int code = -1;
  std::string out;
  std::string err;
  std::string all() const { return out + err; }
};

inline ProgramStreams runStuntwayStreams(const std::string& args, const std::string& scratch,
                                         const std::string& env = "") {
  ProgramStreams r;
  const std::string errFile = scratch + "/stderr.txt";
  const std::string cmd = (env.empty() ? "" : "env " + env + " ") + STUNTWAY_EXE + " " + args + " 2>" + errFile;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  std::size_t n = 0;
  while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(errFile);
  std::stringstream text;
  text << in.rdbuf();
  r.err = text.str();
  return r;
}

}  // namespace sw::test
