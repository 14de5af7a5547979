// Runs the built mozaiq binary on an input script in a given folder, and
// reads the text of the screen dumps the script asked for.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "files_temp_dir.h"
#include "pc/screen.h"
#include "screen_text_reader.h"

extern char** environ;

namespace mozaiq::testing {

class ScriptedEditor {
 public:
  // The script line that dumps the screen under `name`.
  std::string Dump(const std::string& name) const { return "dump " + (scratch_ / name) + "\n"; }
  std::filesystem::path DumpFile(const std::string& name) const { return scratch_.Path() / name; }

  // Runs the editor in `folder` until the script ends it; the exit status,
  // or -1 when it did not exit normally. Files of the run cannot grow past
  // `fileLimit` bytes, SIGXFSZ at its default action: the editor itself must
  // keep that signal from ending the run.
  int Run(const std::filesystem::path& folder, const std::string& script,
          const std::vector<std::string>& arguments = {}, rlim_t fileLimit = RLIM_INFINITY) {
    const pid_t child = Start(folder, script, arguments, fileLimit);
    const int status = Wait(child);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Starts the editor as Run does and gives its process id.
  pid_t Start(const std::filesystem::path& folder, const std::string& script,
              const std::vector<std::string>& arguments = {}, rlim_t fileLimit = RLIM_INFINITY) {
    const std::string scriptFile = scratch_ / "run.script";
    {
      std::ofstream out(scriptFile);
      out << script;
    }
    std::vector<std::string> args = {MOZAIQ_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
      argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = {"MOZAIQ_INPUT=" + scriptFile,
                                    "XDG_STATE_HOME=" + StateHome().string()};
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string_view entry(*e);
      if (!entry.starts_with("MOZAIQ_INPUT=") && !entry.starts_with("XDG_STATE_HOME=")) {
        env.emplace_back(*e);
      }
    }
    std::vector<char*> envp;
    for (auto& entry : env) {
      envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    const std::string errors = scratch_ / "stderr";
    const std::string folderName = folder.string();

    const pid_t child = fork();
    if (child == 0) {
      const int null = open("/dev/null", O_RDWR);
      const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (null < 0 || err < 0 || chdir(folderName.c_str()) != 0) {
        _exit(127);
      }
      dup2(null, STDIN_FILENO);
      dup2(null, STDOUT_FILENO);
      dup2(err, STDERR_FILENO);
      const FileSizeLimit limit(fileLimit);  // kept by the editor through execve
      std::signal(SIGXFSZ, SIG_DFL);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    return child;
  }

  // The wait status of a started editor, -1 when it cannot be had.
  static int Wait(pid_t child) {
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
      return -1;
    }
    return status;
  }

  // $XDG_STATE_HOME of the runs: a folder of their own.
  std::filesystem::path StateHome() const { return scratch_.Path() / "state"; }

  std::string Errors() const { return ReadText(scratch_.Path() / "stderr"); }

  // The characters at a text row and column of a dumped screen, each cell
  // matched against the font ("?" for a cell that matches no character).
  std::string ScreenText(const std::string& dump, int row, int column, int length) const {
    const std::vector<std::uint8_t> pixels = ReadBytes(scratch_.Path() / dump);
    if (pixels.size() < pc::Screen::kWidth * pc::Screen::kHeight) {
      ADD_FAILURE() << "no screen dump " << dump;
      return "";
    }
    return ReadScreenText(pixels, row, column, length);
  }

 private:
  TempDir scratch_;
};

}  // namespace mozaiq::testing
