// Every kind of outside input the app takes, each with what it must get: a clear log or error
// line, no crash, and nothing stored lost. Each row runs the real program on a play script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path Program() {
  const char* binary = std::getenv("PD_BINARY_DIR");
  return fs::path(binary ? binary : ".") / "bin" / "protein-diary";
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

struct Outcome {
  int status = -1;
  std::string out;
};

Outcome Play(const fs::path& dir, const std::string& env, const std::string& script) {
  Write(dir / "script.play", script);
  const std::string command = env + " '" + Program().string() + "' play --data-dir '" +
                              (dir / "data").string() + "' '" + (dir / "script.play").string() +
                              "' >'" + (dir / "out.txt").string() + "' 2>&1 </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), Read(dir / "out.txt")};
}

struct Case {
  const char* input;
  std::function<void(const fs::path& data)> prepare;  // files in the data directory
  std::string env;                                    // $DIR stands for the row's folder
  std::string script;
  std::vector<std::string> expected;  // lines that must appear, in this order
  std::function<void(const fs::path& data)> check = nullptr;
};

const std::string kLongDigits(100000, '7');
const std::string kOpenPork = "press FoodSelection\npress CanvasMeat\npress CanvasPork\n";
const std::string kOwnFood = "press FoodSelection\npress CanvasAddYourFood\n";
const std::string kToAge = "press FirstQuestion\npress ageFemale\n";

std::vector<Case> Cases() {
  auto none = [](const fs::path&) {};
  return {
      {"letters as an amount",
       none,
       "",
       kOpenPork + "type porkinputField abc\npress CanvasPorkgr\nstep\nshown\npref Count\n",
       {"log: den douleuei", "shown=canvasPork", "Count"}},
      {"an amount of 100,000 digits",
       none,
       "",
       kOpenPork + "type porkinputField " + kLongDigits + "\npress CanvasPorkgr\nstep\nshown\n",
       {"log: den douleuei", "shown=canvasPork"}},
      {"an own food's protein in letters",
       none,
       "",
       kOwnFood + "type YourFoodinputField \"Q\" ünï\ntype YourProteinsinputField x\n"
                  "press CanvasAddYourFoodGr\nstep\nshown\n",
       {"error: CanvasAddYourFoodGr: \"x\" is not a number in locale en",
        "shown=canvasAddYourFood"}},
      {"an own food's name with quotes, a hash and non-ASCII",
       none,
       "",
       kOwnFood + "type YourFoodinputField 'Ζ' \"Q\" #1 ünï\ntype YourProteinsinputField 20\n"
                  "press CanvasAddYourFoodGr\nstep\npref ListItems0\n",
       {"ListItems0='Ζ' \"Q\" #1 ünï=20gr of proteins"}},
      {"letters as an age",
       none,
       "",
       kToAge + "type ageInput abc\npress age\nshown\n",
       {"log: den douleuei", "shown=Age"}},
      {"an empty weight",
       none,
       "",
       kToAge + "type ageInput 30\npress age\ntype weightInput \npress weight\nshown\n",
       {"log: den douleuei", "shown=Weight"}},
      {"an empty amount in the beef scene",
       none,
       "",
       "press beef\nstep\ntype inputField \npress conv\nstep\nvalue beefScript.grams\n",
       {"log: den douleuei", "beefScript.grams=0"}},
      {"store values of the wrong type",
       none,
       "",
       "setpref Count string many\nsetpref NumberOfProteins string lots\n"
       "setpref ListItems0 int 5\nquit\n",
       {}},
      {"a corrupted store file",
       [](const fs::path& data) { Write(data / "prefs.sqlite3", "not a database at all"); },
       "",
       "pref Count\n",
       {"and the app starts with empty settings", "Count"},
       [](const fs::path& data) {
         int moved = 0;
         for (const auto& entry : fs::directory_iterator(data)) {
           if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
             ++moved;
             EXPECT_EQ(Read(entry.path()), "not a database at all");
           }
         }
         EXPECT_EQ(moved, 1);
       }},
      {"a damaged position file",
       [](const fs::path& data) { Write(data / "gameobject_data.dat", "junk"); },
       "",
       "count Content\n",
       {"error: cannot read the list position from", "Content#=0"},
       [](const fs::path& data) { EXPECT_EQ(Read(data / "gameobject_data.dat"), "junk"); }},
      {"an empty position file",
       [](const fs::path& data) { Write(data / "gameobject_data.dat", ""); },
       "",
       "count Content\n",
       {"error: cannot read the list position from", "Content#=0"}},
      {"a FIFO as the position file",
       [](const fs::path& data) {
         ASSERT_EQ(mkfifo((data / "gameobject_data.dat").c_str(), 0600), 0);
       },
       "",
       "count Content\n",
       {"error: cannot read the list position from", "it is a FIFO, not a regular file",
        "Content#=0"}},
      {"a FIFO as the store",
       [](const fs::path& data) { ASSERT_EQ(mkfifo((data / "prefs.sqlite3").c_str(), 0600), 0); },
       "",
       "setpref Count int 1\npref Count\n",
       {"prefs.sqlite3 is not a regular file", "and the app starts with empty settings",
        "Count=1"}},
      {"a save of the position file cut short by a crash",
       [](const fs::path& data) { Write(data / "gameobject_data.dat.tmp-Qx81Zb", "half"); },
       "",
       "quit\n",
       {"log: removed ", "gameobject_data.dat.tmp-Qx81Zb, left by a save that a crash cut short"},
       [](const fs::path& data) {
         EXPECT_FALSE(fs::exists(data / "gameobject_data.dat.tmp-Qx81Zb"));
         EXPECT_TRUE(fs::exists(data / "gameobject_data.dat"));
       }},
      {"a new data directory",
       none,
       "",
       "setpref Count int 1\nquit\n",
       {},
       [](const fs::path& data) {
         for (const char* name : {"prefs.sqlite3", "gameobject_data.dat", ".lock"}) {
           struct stat info {};
           ASSERT_EQ(stat((data / name).c_str(), &info), 0) << name;
           EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
         }
       }},
      {"a missing string table",
       none,
       "PROTEIN_DIARY_L10N_DIR=/nonexistent",
       "text Chickenproteins\n",
       {"error: String table \"UI\" not found", "Chickenproteins=0"}},
      {"a missing font in the window",
       [](const fs::path& data) { Write(data.parent_path() / "fonts.conf", "<fontconfig/>"); },
       "FONTCONFIG_FILE=$DIR/fonts.conf",
       "screenshot shot.png\n",
       {"error: cannot open the font"},
       [](const fs::path& data) { EXPECT_TRUE(fs::exists(data.parent_path() / "shot.png")); }},
  };
}

TEST(BadInputTest, EveryOutsideInputGetsAClearOutcomeAndNoCrash) {
  const fs::path root = fs::temp_directory_path() / ("bad-input-" + std::to_string(getpid()));
  int row = 0;
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.input);
    const fs::path dir = root / std::to_string(row++);
    fs::create_directories(dir / "data");
    c.prepare(dir / "data");
    // The program runs in `dir`, so relative paths in the script land there.
    std::string env = c.env;
    if (const auto at = env.find("$DIR"); at != std::string::npos) {
      env.replace(at, 4, dir.string());
    }
    Outcome outcome = Play(dir, "cd '" + dir.string() + "' && " + env, c.script);
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    std::size_t at = 0;
    for (const std::string& line : c.expected) {
      const std::size_t found = outcome.out.find(line, at);
      EXPECT_NE(found, std::string::npos) << "missing: " << line << "\nin:\n"
                                          << outcome.out << "\nwith: " << env;
      at = found == std::string::npos ? at : found + line.size();
    }
    if (c.check) {
      c.check(dir / "data");
    }
  }
  // The stored values of the wrong type read as 0 and the empty text on the next start.
  const fs::path again = root / "wrong-type";
  fs::create_directories(again);
  Play(again, "", "setpref Count string many\nsetpref NumberOfProteins string lots\nquit\n");
  Outcome restart = Play(again, "", "children listItemFolder\ntext Chickenproteins\n");
  EXPECT_EQ(restart.status, 0);
  EXPECT_NE(restart.out.find("Chickenproteins= DAILY PROTEINS:0"), std::string::npos)
      << restart.out;
  EXPECT_EQ(restart.out.find("listItemFolder["), std::string::npos) << restart.out;
  fs::remove_all(root);
}

TEST(BadInputTest, ASecondAppOnTheSameDataDirectoryRefusesToStart) {
  const fs::path dir = fs::temp_directory_path() / ("second-app-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // The first app runs a script from a pipe kept open, so it stays up holding the directory.
  int input[2];
  int output[2];
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(pipe(output), 0);
  const pid_t first = fork();
  if (first == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(input[1]);
    close(output[0]);
    execl(Program().c_str(), "protein-diary", "play", "--data-dir", (dir / "data").c_str(), "-",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  // Its first log line comes after its first frame, long after it took the directory.
  std::string seen;
  char c = 0;
  while (seen.find('\n') == std::string::npos && read(output[0], &c, 1) == 1) {
    seen += c;
  }
  EXPECT_EQ(seen, "log: Loading the interstitial ad.\n");

  Outcome second = Play(dir, "", "quit\n");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.out.find("another Protein Diary is already running on the data directory"),
            std::string::npos)
      << second.out;

  // The lock lives on the directory itself: deleting the lock file lets no second app in.
  fs::remove(dir / "data" / ".lock");
  Outcome third = Play(dir, "", "quit\n");
  EXPECT_EQ(third.status, 1);
  EXPECT_NE(third.out.find("another Protein Diary is already running on the data directory"),
            std::string::npos)
      << third.out;

  const char quit[] = "quit\n";
  EXPECT_EQ(write(input[1], quit, sizeof quit - 1), static_cast<ssize_t>(sizeof quit - 1));
  close(input[1]);
  int status = 0;
  waitpid(first, &status, 0);
  close(output[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // With the first app gone, the directory is free again.
  EXPECT_EQ(Play(dir, "", "quit\n").status, 0);
  fs::remove_all(dir);
}

// A play script that cannot be run is an error with status 2 before the app starts: never
// an endless read, never a run of nothing that reports success.
TEST(BadInputTest, AScriptThatCannotBeRunIsAnErrorWithStatusTwo) {
  const fs::path dir = fs::temp_directory_path() / ("bad-script-" + std::to_string(getpid()));
  fs::create_directories(dir / "folder");
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  {
    // Just over the limit of 64 MiB, in lines of a comment.
    std::ofstream big(dir / "big.play", std::ios::binary);
    const std::string line = "# " + std::string(1022, 'x') + "\n";
    for (int i = 0; i < 64 * 1024 + 1; ++i) {
      big << line;
    }
  }
  auto program = [&](const char* data) {
    return "'" + Program().string() + "' play --data-dir '" + (dir / data).string() + "' ";
  };
  const struct {
    const char* what;
    std::string command;
    std::string expected;
  } cases[] = {
      {"a folder", program("data") + "'" + (dir / "folder").string() + "'",
       "it is a folder, not a regular file"},
      {"an endless device", program("data") + "/dev/zero", "it is a device, not a regular file"},
      {"a FIFO nobody writes to", program("data") + "'" + (dir / "fifo").string() + "'",
       "it is a FIFO, not a regular file"},
      {"a missing file", program("data") + "'" + (dir / "missing.play").string() + "'",
       "there is no such file"},
      {"a file over 64 MiB", program("data") + "'" + (dir / "big.play").string() + "'",
       "the file is larger than 67108864 bytes"},
      {"an endless standard input", program("stdin") + "- </dev/zero",
       "script error: line 1: the script is longer than 64 MiB"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string command = c.command + " >'" + (dir / "out.txt").string() + "' 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    const std::string out = Read(dir / "out.txt");
    EXPECT_NE(out.find(c.expected), std::string::npos) << out;
  }
  // A script file that cannot be run is refused before the app touches the data directory.
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite3"));
  fs::remove_all(dir);
}

// A stored line far longer than anyone types restores whole, draws at once and stays as it
// is in the store; what a script types is cut to the field's limit, as in the window.
TEST(BadInputTest, ALongStoredLineStaysWholeAndTypingStopsAtTheLimit) {
  const fs::path dir = fs::temp_directory_path() / ("long-line-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string longLine = std::string(32000, 'A') + "=12gr of proteins";
  Outcome prepare =
      Play(dir, "", "setpref ListItems0 string " + longLine + "\nsetpref Count int 1\nquit\n");
  ASSERT_EQ(prepare.status, 0) << prepare.out;
  Outcome run = Play(dir, "cd '" + dir.string() + "' &&",
                     "press DailyProteins\nscreenshot shot.png\npress back\n" + kOwnFood +
                         "type YourFoodinputField " + std::string(300, 'B') +
                         "\ntype YourProteinsinputField 5\npress CanvasAddYourFoodGr\nstep\n"
                         "pref ListItems0\npref ListItems1\nquit\n");
  EXPECT_EQ(run.status, 0) << run.out.substr(0, 2000);
  EXPECT_TRUE(fs::exists(dir / "shot.png"));
  EXPECT_NE(run.out.find("ListItems0=" + longLine + "\n"), std::string::npos);
  EXPECT_NE(run.out.find("ListItems1=" + std::string(256, 'B') + "=5gr of proteins\n"),
            std::string::npos)
      << run.out.substr(run.out.size() > 2000 ? run.out.size() - 2000 : 0);
  fs::remove_all(dir);
}

// A real full disk: a small file system of its own, where a user namespace allows mounting
// one. The diary is shown as stored and the main screen says the disk is full; a change made
// then is named on the error log when the app ends; with space again the store writes.
TEST(BadInputTest, AFullDiskShowsTheStoredDiaryAndSaysSo) {
  if (std::system("unshare -rm true >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "no user namespace here to mount a small file system in";
  }
  const fs::path dir = fs::temp_directory_path() / ("full-disk-" + std::to_string(getpid()));
  fs::create_directories(dir / "mnt");
  // The same steps as a user would take, in one shell inside the namespace.
  Write(dir / "run.sh", "MNT='" + (dir / "mnt").string() + "'\nAPP='" + Program().string() + "'\n" +
                            R"(set -e
play() { printf "$1" | "$APP" play --data-dir "$MNT/data" -; }
mount -t tmpfs -o size=256k tmpfs "$MNT"
play 'setpref ListItems0 string 150gr of Pork=40.5gr of proteins\nsetpref Count int 1\nquit\n' >/dev/null
dd if=/dev/zero of="$MNT/fill" bs=4k 2>/dev/null || true
play 'children listItemFolder\ntext diskFullNotice\nsetpref Count int 5\nquit\n'
echo full-run=$?
rm "$MNT/fill"
play 'pref Count\nsetpref Count int 2\nquit\n'
play 'pref Count\nquit\n'
)");
  const std::string command = "unshare -rm sh '" + (dir / "run.sh").string() + "' >'" +
                              (dir / "out.txt").string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  const std::string out = Read(dir / "out.txt");
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out;
  std::size_t at = 0;
  for (const std::string line :
       {"error: there is no space left on the disk for the preference store",
        "listItemFolder[0]=150gr of Pork=40.5gr of proteins",
        "diskFullNotice=Disk full: your changes are saved once there is space.",
        "error: 1 change was not saved", "full-run=0", "Count=1", "Count=2"}) {
    const std::size_t found = out.find(line, at);
    EXPECT_NE(found, std::string::npos) << "missing: " << line << "\nin:\n" << out;
    at = found == std::string::npos ? at : found + line.size();
  }
  fs::remove_all(dir);
}

}  // namespace
