#pragma once
// Runs the stuntway program (STUNTWAY_EXE, defined by the test target) in a child process and
// collects its exit code and everything it printed, with the limits a test sets on the child.
#include <csignal>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sw::test {

struct ProgramRun {
  int code = -1;    // -1: ended by a signal (for the alarm: it hung)
  std::string out;  // standard output and error together
};

// An account to run the program as, so that file permissions bind it when the tests run as root.
struct Account {
  uid_t uid;
  gid_t gid;
};

struct ProgramLimits {
  unsigned seconds = 0;        // > 0: the child is killed by SIGALRM after this long
  rlim_t maxFileBytes = 0;     // > 0: no file it writes may grow past this (EFBIG, as on a full disk)
  const Account* as = nullptr;  // run as this account (the tests must be root to switch)
};

inline ProgramRun runProgram(const std::vector<std::string>& args, const ProgramLimits& limits = {}) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeFds[1], 1);
    ::dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    if (limits.maxFileBytes > 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{limits.maxFileBytes, limits.maxFileBytes};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (limits.seconds > 0) ::alarm(limits.seconds);
    const Account* as = limits.as;
    if (as && (::setgroups(0, nullptr) != 0 || ::setgid(as->gid) != 0 || ::setuid(as->uid) != 0)) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(STUNTWAY_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(STUNTWAY_EXE, argv.data());
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  ProgramRun r;
  char buf[4096];
  for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<std::size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline bool has(const ProgramRun& r, const std::string& text) { return r.out.find(text) != std::string::npos; }

}  // namespace sw::test
