// Kills a writing process at random moments and checks that the store always reopens as it
// was after one whole frame's commit, never a mix of two frames and never older than the
// last commit the writer saw succeed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "platform/files/scratch_directory.h"
#include "platform/prefs/sqlite_preference_store.h"

namespace {

// The child: continues from the last committed frame, one commit per frame, and reports
// each committed frame number through the pipe. Never returns.
[[noreturn]] void RunWriter(const std::filesystem::path& file, int reportFd) {
  auto store = SqlitePreferenceStore::Open(file);
  if (store == nullptr) {
    ::_exit(3);
  }
  for (int frame = store->GetInt("a") + 1;; ++frame) {
    store->SetInt("a", frame);
    store->SetInt("b", frame * 2);
    store->SetFloat("f", static_cast<float>(frame) * 0.25f);
    store->SetString("s", "frame " + std::to_string(frame));
    // Many rows in some frames so that commits span several pages.
    for (int i = 0; i < (frame % 7 == 0 ? 200 : 3); ++i) {
      store->SetString("ListItems" + std::to_string(i),
                       std::to_string(frame) + ":" + std::to_string(i));
    }
    if (frame % 2 == 1) {
      store->SetInt("odd", frame);
    } else {
      store->DeleteKey("odd");
    }
    if (!store->Commit()) {
      ::_exit(4);
    }
    if (::write(reportFd, &frame, sizeof frame) != sizeof frame) {
      ::_exit(5);
    }
  }
}

// Reads every frame number the child managed to report; the last one wins.
int LastReported(int readFd, int previous) {
  int frame = 0;
  int last = previous;
  while (::read(readFd, &frame, sizeof frame) == sizeof frame) {
    last = frame;
  }
  return last;
}

TEST(SqlitePreferenceStoreCrashTest, EveryKillLeavesOneWholeFrame) {
  ScratchDirectory scratch;
  const auto file = scratch.Path() / "prefs.sqlite3";
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> delayMicros(0, 15000);
  int lastReported = 0;
  int kills = 0;
  int highest = 0;
  for (; kills < 120; ++kills) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      RunWriter(file, fds[1]);
    }
    ::close(fds[1]);
    // Each writer commits at least once before the random delay starts, so the run makes
    // progress however slow the machine is; the kill still lands at a random moment after.
    int first = 0;
    ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    lastReported = first;
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with " << WEXITSTATUS(status);
    lastReported = LastReported(fds[0], lastReported);
    ::close(fds[0]);

    auto store = SqlitePreferenceStore::Open(file);
    ASSERT_NE(store, nullptr);
    const int frame = store->GetInt("a");
    SCOPED_TRACE("kill " + std::to_string(kills) + ", frame " + std::to_string(frame));
    // The writer continues from what it found, which may be a commit it never reported.
    const int known = std::max(lastReported, highest);
    ASSERT_GE(frame, known);
    ASSERT_LE(frame, known + 1) << "at most the one commit the writer had no time to report";
    ASSERT_EQ(store->GetInt("b"), frame * 2);
    ASSERT_EQ(store->GetFloat("f"), static_cast<float>(frame) * 0.25f);
    ASSERT_EQ(store->GetString("s"), frame == 0 ? "" : "frame " + std::to_string(frame));
    ASSERT_EQ(store->HasKey("odd"), frame % 2 == 1);
    if (frame > 0) {
      ASSERT_EQ(store->GetString("ListItems2"), std::to_string(frame) + ":2");
    }
    highest = frame;
  }
  EXPECT_EQ(kills, 120);
  EXPECT_GT(highest, 120) << "the writer should get through many frames in all";
  for (const auto& name : ScratchDirectory::List(scratch.Path())) {
    EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << name;
  }
}

}  // namespace
