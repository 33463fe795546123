/*
 * Runs a program as a child process with its standard output on a pipe, waits for a marker line
 * and then for the delay, kills the child and splits what came through the pipe into lines. The
 * parent reads while it waits, so it notices the marker, or an early end of the output, as it
 * comes. The other functions give a kill test its program path, seed and folder.
 */
#include "killed_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

KilledRun RunAndKill(const std::filesystem::path& program, const std::filesystem::path& dataDir,
                     const std::filesystem::path& script, std::chrono::microseconds delay,
                     const std::string& startMark) {
  KilledRun run;
  int out[2];
  if (pipe(out) != 0) {
    std::abort();
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const int devnull = open("/dev/null", O_RDWR);
    dup2(devnull, STDIN_FILENO);
    dup2(devnull, STDERR_FILENO);
    execl(program.c_str(), program.c_str(), "play", "--data-dir", dataDir.c_str(), script.c_str(),
          static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit skips the exit handlers and unflushed stream buffers
    // copied from the parent.
    _exit(127);
  }
  // As long as the parent held this write end, its reads would never meet the end of the output,
  // and the drain after the kill would hang.
  close(out[1]);
  std::string text;
  auto marked = [&] {
    return startMark.empty() || text.rfind(startMark, 0) == 0 ||
           text.find("\n" + startMark) != std::string::npos;
  };
  auto deadline = std::chrono::steady_clock::now() + delay;
  bool started = marked();
  bool open = true;
  while (open) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (started && left.count() < 1) {
      // The last part of the wait is slept to the microsecond: a run may end well within a
      // millisecond, and the kill must land inside it as often as the delays say.
      std::this_thread::sleep_until(deadline);
      break;
    }
    pollfd fd{out[0], POLLIN, 0};
    if (poll(&fd, 1, started ? static_cast<int>(left.count()) + 1 : 1000) > 0) {
      char buffer[4096];
      const ssize_t n = read(out[0], buffer, sizeof buffer);
      if (n <= 0) {
        open = false;
      } else {
        text.append(buffer, static_cast<std::size_t>(n));
      }
    }
    if (!started && marked()) {
      started = true;
      deadline = std::chrono::steady_clock::now() + delay;
    }
  }
  // A child that has already ended stays a zombie until waitpid, so its pid cannot belong to
  // another process yet, and the status collected is still that of its own exit.
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  // What the program wrote before it died is still in the pipe.
  char buffer[4096];
  ssize_t n;
  while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(out[0]);
  run.exitedByItself = WIFEXITED(status);
  run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::size_t start = 0;
  // A line cut short by the kill has no newline and is dropped, so a half-printed report is not
  // counted.
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    run.lines.push_back(text.substr(start, end - start));
  }
  return run;
}

std::size_t KilledRun::CountLinesStartingWith(const std::string& mark) const {
  std::size_t count = 0;
  for (const std::string& line : lines) {
    count += line.rfind(mark, 0) == 0 ? 1 : 0;
  }
  return count;
}

std::filesystem::path ProgramUnderTest() {
  const char* binary = std::getenv("PD_BINARY_DIR");
  return std::filesystem::path(binary ? binary : ".") / "bin" / "protein-diary";
}

unsigned CrashSeed() {
  const char* seed = std::getenv("PD_CRASH_SEED");
  return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20261222u;
}

std::filesystem::path CrashFolder(const std::string& name) {
  // The process id keeps test processes that run at once in separate folders.
  auto dir = std::filesystem::temp_directory_path() /
             (name + "-" + std::to_string(static_cast<long>(getpid())));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
