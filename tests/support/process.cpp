/*
 * Runs a program as a child process and collects what it prints through two temporary files. The
 * child inherits their descriptors as its standard output and error, and the parent reads the
 * files by name once the child has ended. With files instead of pipes, a child that prints a lot
 * on both streams never blocks on a full pipe.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv) {
  ProcessResult result;
  char outName[] = "/tmp/vexilo-test-out-XXXXXX";
  char errName[] = "/tmp/vexilo-test-err-XXXXXX";
  int outFd = mkstemp(outName);
  int errFd = mkstemp(errName);
  if (outFd < 0 || errFd < 0) return result;

  std::vector<std::string> envStrings;
  // An extra entry replaces the inherited one of the same name (getenv takes the first).
  auto overridden = [&](const std::string& entry) {
    // The '=' stays in the name, so an extra "PATH=/x" replaces "PATH=/bin" but not "PATHEXT=y".
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const auto& extra : extraEnv)
      if (extra.compare(0, name.size(), name) == 0) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) envStrings.emplace_back(*e);
  for (const auto& extra : extraEnv) envStrings.push_back(extra);
  // The pointers lead into envStrings, which must not grow or change from here until the spawn.
  std::vector<char*> envp;
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argStrings{program};
  argStrings.insert(argStrings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argStrings) argv.push_back(s.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, outFd, 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  // A child that reads its input gets end of file at once instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // Returns an error number, not -1 with errno; program is not looked up in PATH.
  int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(outFd);
  ::close(errFd);
  if (rc == 0) {
    int status = 0;
    // A signal can interrupt the wait, which then starts again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit code, so exitStatus stays -1.
    if (WIFEXITED(status)) result.exitStatus = WEXITSTATUS(status);
  }
  result.out = ReadAll(outName);
  result.err = ReadAll(errName);
  ::unlink(outName);
  ::unlink(errName);
  return result;
}
