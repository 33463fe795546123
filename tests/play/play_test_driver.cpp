// Runs one .play file against the real program and compares its output.
//
// A .play file is a play script with its expectations written in:
//   #> LINE                 a line the run prints on standard output (all of them, in order)
//   #! LINE                 a line the run prints on standard error (all of them, in order)
//   #= exit N               the run's exit status (0 when not given)
//   #== run [OPTIONS]       options for the first run (--locale TAG)
//   #== restart [OPTIONS]   ends this run and starts the program again on the same data
//                           directory, as a user reopening the app
// Every other line goes to the program as it stands.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Run {
  std::string options;
  std::string script;
  std::vector<std::string> out;
  std::vector<std::string> err;
  int status = 0;
};

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    lines.push_back(line);
  }
  return lines;
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<Run> Split(const std::vector<std::string>& lines) {
  std::vector<Run> runs(1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (StartsWith(line, "#== run")) {
      runs.back().options = line.substr(7);
    } else if (StartsWith(line, "#== restart")) {
      runs.emplace_back();
      runs.back().options = line.substr(11);
      // Blank lines keep the file's line numbers in the new run's script errors.
      runs.back().script = std::string(i + 1, '\n');
      continue;
    } else if (StartsWith(line, "#> ") || line == "#>") {
      runs.back().out.push_back(line.size() > 3 ? line.substr(3) : "");
    } else if (StartsWith(line, "#! ") || line == "#!") {
      runs.back().err.push_back(line.size() > 3 ? line.substr(3) : "");
    } else if (StartsWith(line, "#= exit ")) {
      runs.back().status = std::atoi(line.c_str() + 8);
    } else {
      runs.back().script += line;
    }
    // Expectation lines stay as blank lines, so a script error names the file's line.
    runs.back().script += '\n';
  }
  return runs;
}

bool Compare(const char* stream, const std::vector<std::string>& expected,
             const std::vector<std::string>& actual) {
  if (expected == actual) {
    return true;
  }
  std::cerr << "  " << stream << " differs:\n";
  const std::size_t n = std::max(expected.size(), actual.size());
  for (std::size_t i = 0; i < n; ++i) {
    const std::string want = i < expected.size() ? expected[i] : "<nothing>";
    const std::string got = i < actual.size() ? actual[i] : "<nothing>";
    std::cerr << (want == got ? "    = " : "    ! ") << "expected: " << want << '\n';
    if (want != got) {
      std::cerr << "      actual:   " << got << '\n';
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: play_test_driver PROGRAM FILE.play\n";
    return 2;
  }
  const std::string program = argv[1];
  const std::filesystem::path playFile = argv[2];
  std::vector<Run> runs = Split(ReadLines(playFile));

  char pattern[] = "/tmp/play-test-XXXXXX";
  const char* scratch = mkdtemp(pattern);
  if (!scratch) {
    std::cerr << "cannot make a scratch directory\n";
    return 2;
  }
  const std::filesystem::path dir = scratch;
  bool ok = true;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    const auto script = dir / ("run" + std::to_string(i) + ".play");
    const auto out = dir / ("run" + std::to_string(i) + ".out");
    const auto err = dir / ("run" + std::to_string(i) + ".err");
    std::ofstream(script) << run.script;
    const std::string command = "cd " + Quote(dir.string()) + " && " + Quote(program) +
                                " play --data-dir " + Quote((dir / "data").string()) + " " +
                                run.options + " " + Quote(script.string()) + " >" +
                                Quote(out.string()) + " 2>" + Quote(err.string()) + " </dev/null";
    const int raw = std::system(command.c_str());
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    std::cerr << "run " << i + 1 << " of " << runs.size() << " (" << playFile.filename().string()
              << run.options << "): exit " << status << '\n';
    bool same = Compare("standard output", run.out, ReadLines(out));
    same = Compare("standard error", run.err, ReadLines(err)) && same;
    if (status != run.status) {
      std::cerr << "  exit status " << status << ", expected " << run.status << '\n';
      same = false;
    }
    ok = ok && same;
  }
  if (ok) {
    std::filesystem::remove_all(dir);
  } else {
    std::cerr << "files kept in " << dir << '\n';
  }
  return ok ? 0 : 1;
}
