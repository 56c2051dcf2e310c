/*
 * Spawns a program with its standard output on a pipe and its input and error on /dev/null. It
 * reads the pipe until end of file or a deadline, kills the program on time-out, and always reaps
 * the child. FindOnPath looks for an executable in each PATH folder in order.
 */
#include "download/program_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "core/text.h"

extern char** environ;

namespace sm {
namespace {

constexpr size_t kMaxOutput = 1 << 20;

}  // namespace

std::optional<ProgramOutput> RunProgramForOutput(const std::vector<std::string>& argv, int timeout_ms) {
  if (argv.empty()) return std::nullopt;
  int pipe_fds[2];
  // O_CLOEXEC keeps both pipe ends out of other programs; the dup2 onto standard output gives the
  // child a copy without that flag.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (rc != 0) {
    ::close(pipe_fds[0]);
    return std::nullopt;
  }
  ProgramOutput result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  bool timed_out = false;
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      timed_out = true;
      break;
    }
    pollfd p{pipe_fds[0], POLLIN, 0};
    // A poll time-out or interruption loops back to check the deadline.
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    // End of file or a read error ends the reading.
    if (n <= 0) break;
    // Whole chunks are appended while under 1 MiB; after that the pipe is still drained so the
    // child does not block on a full pipe.
    if (result.out.size() < kMaxOutput) result.out.append(buffer, static_cast<size_t>(n));
  }
  ::close(pipe_fds[0]);
  // Killed before waitpid so the wait cannot hang on a running child.
  if (timed_out) ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // exit_code stays -1, so callers that require 0 treat a time-out as failure.
  if (timed_out) return result;  // exit code -1
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::optional<std::string> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  for (const std::string& folder : SplitText(path, ':')) {
    // Empty PATH entries are skipped rather than meaning the current folder.
    if (folder.empty()) continue;
    const std::string candidate = folder + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return std::nullopt;
}

}  // namespace sm
