// Figures of one whole run of a program, started as a child process in a
// folder: its peak resident memory, and the instructions callgrind counts for
// the whole process, from the dynamic linker's first to the exit.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace pc::test {

struct WholeRun {
  std::string program;                                           // the binary's path
  std::vector<std::string> arguments;                            // without the program name
  std::string folder;                                            // the working folder
  std::string input;                                             // fed on standard input
  std::vector<std::pair<std::string, std::string>> environment;  // set on top of ours
  int status = 0;  // the exit status of a run that goes as meant
};

// In a child process: replaces it with `command` (a path, or a name looked up
// in PATH); exit status 127 when that fails.
[[noreturn]] inline void ExecCommand(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) {
    argv.push_back(const_cast<char*>(word.c_str()));
  }
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

namespace detail {

// Starts `command` (a path, or a name looked up in PATH) as `run` says, with
// its output discarded; whether it ended with the run's status, and its
// resources.
inline bool RunToEnd(const std::vector<std::string>& command, const WholeRun& run, rusage& usage) {
  int input[2];
  if (pipe(input) != 0) {
    return false;
  }
  const pid_t child = fork();
  if (child < 0) {
    close(input[0]);
    close(input[1]);
    return false;
  }
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    close(input[0]);
    close(input[1]);
    if (chdir(run.folder.c_str()) != 0 || std::freopen("/dev/null", "w", stdout) == nullptr ||
        std::freopen("/dev/null", "w", stderr) == nullptr) {
      _exit(127);
    }
    for (const auto& [name, value] : run.environment) {
      setenv(name.c_str(), value.c_str(), 1);
    }
    ExecCommand(command);
  }
  close(input[0]);
  const bool fed =
      write(input[1], run.input.data(), run.input.size()) == static_cast<ssize_t>(run.input.size());
  close(input[1]);
  int status = 0;
  if (wait4(child, &status, 0, &usage) != child) {
    return false;
  }
  return fed && WIFEXITED(status) && WEXITSTATUS(status) == run.status;
}

}  // namespace detail

// The peak resident memory of the run in KiB; 0 when it fails.
inline long PeakMemoryOfRun(const WholeRun& run) {
  std::vector<std::string> command{run.program};
  command.insert(command.end(), run.arguments.begin(), run.arguments.end());
  rusage usage{};
  return detail::RunToEnd(command, run, usage) ? usage.ru_maxrss : 0;
}

// Runs `run` once for each of the benchmark's iterations, as its
// maxrss_KiB counter the highest peak; marks the benchmark when no run went
// as meant.
template <typename BenchmarkState>
void CountPeakMemoryOfRuns(BenchmarkState& state, const WholeRun& run) {
  long peak = 0;
  for ([[maybe_unused]] auto _ : state) {
    peak = std::max(peak, PeakMemoryOfRun(run));
  }
  if (peak == 0) {
    state.SkipWithError("the run did not end as expected");
  }
  state.counters["maxrss_KiB"] = static_cast<double>(peak);
}

// The instructions of the run under callgrind (valgrind from PATH); 0 when
// valgrind is missing or the run fails.
inline std::uint64_t InstructionsOfRun(const WholeRun& run) {
  const std::string counts =
      (std::filesystem::path(run.folder) / ("callgrind-" + std::to_string(getpid()))).string();
  std::vector<std::string> command{"valgrind", "--tool=callgrind", "-q",
                                   "--callgrind-out-file=" + counts, run.program};
  command.insert(command.end(), run.arguments.begin(), run.arguments.end());
  rusage usage{};
  std::uint64_t instructions = 0;
  if (detail::RunToEnd(command, run, usage)) {
    std::ifstream in(counts);
    for (std::string line; std::getline(in, line);) {
      if (line.starts_with("summary: ")) {
        instructions = std::strtoull(line.c_str() + 9, nullptr, 10);
      }
    }
  }
  std::error_code ignored;
  std::filesystem::remove(counts, ignored);
  return instructions;
}

}  // namespace pc::test
