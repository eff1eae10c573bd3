#pragma once
// The stuntway program run as a user runs it: its exit code and everything it printed.
#include <array>
#include <cstdio>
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

}  // namespace sw::test
