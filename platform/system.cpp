/*
 * Starts programs and answers questions about files, folders and the running program, turning DOS
 * paths into host paths before they reach the system. WinExec splits a command line, locates the
 * program and starts it detached, whereas RunAndWait takes a path and separate arguments and
 * blocks for the exit code. Failures come back as codes, false or a fallback value. The current
 * folder belongs to the whole process, so changing it affects relative host paths everywhere.
 */
#include "platform/system.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/dospath.h"

namespace {

// What the platform's program start reports.
constexpr uint32_t kStartedOk = 33;
// WinExec's answer for an empty command line, a program that cannot be located or a missing batch
// interpreter.
constexpr uint32_t kFileNotFound = 2;
// WinExec's answer when the file lacks execute permission or the start itself fails.
constexpr uint32_t kBadFormat = 11;

// The program's path is absolute, so its folder is never ".".
std::string ProgramHostDir() { return HostFolderOf(ProgramFileHostPath()); }

// Host path of a program named on a command line: a path is mapped, a bare name is
// looked for in the program's folder and then along PATH. Empty when not found.
std::string LocateProgram(const std::string& name) {
  // A name with a slash, backslash or DOS path form is taken as a path and never searched for.
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      IsDosPath(name)) {
    std::string host = DosToHostPath(name);
    return IsHostRegularFile(host) ? host : std::string();
  }
  std::string candidate = ProgramHostDir() + "/" + name;
  if (IsHostRegularFile(candidate)) return candidate;
  if (const char* path = std::getenv("PATH")) {
    std::string list = path;
    size_t start = 0;
    // With "/bin:/usr/bin" (13 characters) start goes 0, 5, 14. The last entry has no colon, so
    // end becomes the length and start steps past it, which ends the loop.
    while (start <= list.size()) {
      size_t end = list.find(':', start);
      if (end == std::string::npos) end = list.size();
      std::string dir = list.substr(start, end - start);
      // An empty entry, which shells read as the current folder, is skipped.
      if (!dir.empty()) {
        candidate = dir + "/" + name;
        // Execute permission is not looked at here: the first regular file ends the search, and
        // WinExec tests it afterwards.
        if (IsHostRegularFile(candidate)) return candidate;
      }
      start = end + 1;
    }
  }
  return {};
}

// Runs argv detached: its own session, standard streams on /dev/null, no parent that
// waits (an intermediate child exits at once, so no zombie is left behind). Reports
// whether exec succeeded through a close-on-exec pipe.
bool SpawnDetached(const std::vector<std::string>& args) {
  // Everything the children need is prepared before fork: only async-signal-safe
  // calls run between fork and exec.
  std::vector<char*> argv;
  // The pointers borrow the strings in args, which must stay unchanged until exec.
  for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  int status[2];
  if (::pipe2(status, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(status[0]);
    ::close(status[1]);
    return false;
  }
  if (child == 0) {
    ::close(status[0]);
    ::setsid();
    // The second fork leaves the program without a waiting parent, and as it does not lead the
    // session it cannot pick up a controlling terminal by opening one.
    pid_t grandchild = ::fork();
    // _exit skips the exit handlers and the flushing of buffers copied from the parent.
    if (grandchild != 0) ::_exit(grandchild < 0 ? 1 : 0);
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, 0);
      ::dup2(null, 1);
      ::dup2(null, 2);
      // If the descriptor is itself 0, 1 or 2, closing it would close a standard stream.
      if (null > 2) ::close(null);
    }
    // Blocked and ignored signals survive exec, so both are reset for the new program.
    sigset_t all;
    ::sigemptyset(&all);
    ::sigprocmask(SIG_SETMASK, &all, nullptr);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, SIG_DFL);
    ::execv(argv[0], argv.data());
    // Reached only when exec failed; the error number goes to the waiting parent through the pipe.
    int error = errno;
    ssize_t ignored = ::write(status[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(status[1]);
  int waitStatus = 0;
  while (::waitpid(child, &waitStatus, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t n;
  // Blocks until the other write ends are gone. A successful exec closes the last one and the read
  // gives 0; a failed one delivers the error number first. The parent's own write end had to be
  // closed above, or the end would never come.
  while ((n = ::read(status[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(status[0]);
  const bool intermediateOk = WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0;
  // A failed second fork also leaves the pipe empty, so the intermediate child's exit code is
  // needed too.
  return intermediateOk && n == 0;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (char c : line) {
    if (c == '"') {
      // Quotes are dropped and may open inside a word: a "b c"d "" gives three words: a, then b
      // cd, then an empty one. An unclosed quote runs to the end of the line.
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

uint32_t GetTickCount() {
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u +
                      static_cast<uint64_t>(now.tv_nsec) / 1000000u;
  // Keeps the low 32 bits, so the count wraps after about 49.7 days; unsigned subtraction still
  // gives shorter intervals correctly.
  return static_cast<uint32_t>(ms);
}

uint32_t WinExec(const std::string& cmdLine, int showCmd) {
  (void)showCmd;  // no program of ours opens a window of its own when started this way
  std::vector<std::string> words = SplitCommandLine(cmdLine);
  if (words.empty()) return kFileNotFound;
  std::string program = LocateProgram(words[0]);
  if (program.empty()) return kFileNotFound;

  std::vector<std::string> args;
  if (SameText(ExtractFileExt(program), ".bat")) {
    // A batch file is run by our own interpreter from the program's folder.
    std::string interpreter = ProgramHostDir() + "/vexilo-cmd";
    if (!IsHostRegularFile(interpreter)) return kFileNotFound;
    args = {interpreter, program};
  } else {
    if (::access(program.c_str(), X_OK) != 0) return kBadFormat;
    args = {program};
  }
  // words[0] is left out because the located path stands in for it: "run.bat x" runs the
  // interpreter with the batch file's full path and then x.
  args.insert(args.end(), words.begin() + 1, words.end());
  return SpawnDetached(args) ? kStartedOk : kBadFormat;
}

int RunAndWait(const std::string& program, const std::vector<std::string>& args) {
  const std::string host = DosToHostPath(program);
  if (!IsHostRegularFile(host)) return -1;
  std::vector<std::string> all{host};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const auto& arg : all) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  // No file actions or attributes are passed, so the child shares our standard streams and
  // environment.
  if (::posix_spawn(&child, host.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Follows the shell convention: death by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool IsHostRegularFile(const std::string& hostPath) {
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsHostFolder(const std::string& hostPath) {
  struct stat info {};
  return ::stat(hostPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool DirectoryExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  return ::stat(DosToHostPath(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  struct stat info {};
  // Anything but a folder counts, including a device or a FIFO, unlike IsHostRegularFile.
  return ::stat(DosToHostPath(path).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

bool CreateDir(const std::string& path) {
  if (path.empty()) return false;
  // Creates one level only, and is false when the folder already exists.
  return ::mkdir(DosToHostPath(path).c_str(), 0755) == 0;
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) return false;
  const std::string host = DosToHostPath(path);
  std::string partial;
  size_t i = 0;
  while (i < host.size()) {
    // Searching from i + 1 steps over the slash at i: "/a/b" gives "/a" and then "/a/b".
    size_t next = host.find('/', i + 1);
    if (next == std::string::npos) next = host.size();
    partial = host.substr(0, next);
    if (!partial.empty() && partial != "/") {
      // EEXIST also covers a plain file of that name; the check at the end makes sure the result
      // is a folder.
      if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    i = next;
  }
  struct stat info {};
  return ::stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string GetCurrentDir() {
  std::string buffer(4096, '\0');
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    // Only a buffer that is too small is retried, at twice the size; other failures give the root
    // of drive z.
    if (errno != ERANGE) return "z:\\";
    buffer.resize(buffer.size() * 2);
  }
  // Cuts the buffer at the terminating zero that getcwd wrote.
  buffer.resize(std::char_traits<char>::length(buffer.c_str()));
  return HostToDosPath(buffer);
}

bool SetCurrentDir(const std::string& path) {
  if (path.empty()) return false;
  return ::chdir(DosToHostPath(path).c_str()) == 0;
}

std::string ProgramFileHostPath() {
  std::string buffer(4096, '\0');
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long path without an error and adds no terminating zero. A completely filled
    // buffer may thus hold a cut path, and the loop asks again with a larger one.
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

std::string ProgramDir() { return IncludeTrailingBackslash(HostToDosPath(ProgramHostDir())); }
