// Runs an outside program by its argument vector (never through a shell),
// waits for it, and answers its exit code and standard output.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sm {

struct ProgramOutput {
  int exit_code = -1;
  std::string out;  // at most 1 MiB
};

// Nothing when the program cannot start; a program still running after
// `timeout_ms` is killed and counts as failed.
std::optional<ProgramOutput> RunProgramForOutput(const std::vector<std::string>& argv, int timeout_ms);
// The program's path when it is an executable in a folder of PATH.
std::optional<std::string> FindOnPath(const std::string& program);

}  // namespace sm
