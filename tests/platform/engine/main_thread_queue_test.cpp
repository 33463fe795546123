/*
 * Posts tasks from a worker thread and from inside a running task, and checks which thread runs
 * them, in what order and in which pass. The first test goes through an engine's frames, the
 * second drains a bare queue by hand.
 */
#include "platform/engine/main_thread_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/engine/engine.h"

TEST(MainThreadQueueTest, TasksPostedFromAnotherThreadRunOnTheMainThreadInOrder) {
  Engine engine;
  const auto mainThread = std::this_thread::get_id();
  std::vector<int> seen;
  std::atomic<bool> wrongThread{false};
  std::thread worker([&] {
    for (int i = 0; i < 1000; ++i) {
      engine.MainThread().Post([&, i] {
        if (std::this_thread::get_id() != mainThread) {
          wrongThread = true;
        }
        seen.push_back(i);
      });
    }
  });
  while (seen.size() < 1000) {
    engine.RunFrame(0.02);
  }
  worker.join();
  EXPECT_FALSE(wrongThread);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_EQ(seen[i], i);
  }
}

TEST(MainThreadQueueTest, TasksPostedWhileDrainingWaitForTheNextDrain) {
  MainThreadQueue queue;
  int ran = 0;
  queue.Post([&] {
    ++ran;
    queue.Post([&] { ++ran; });
  });
  auto run = [](const std::function<void()>& task) { task(); };
  // Draining returns the number of tasks it ran: 1, with the nested one still pending.
  EXPECT_EQ(queue.Drain(run), 1u);
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(queue.Pending(), 1u);
  EXPECT_EQ(queue.Drain(run), 1u);
  EXPECT_EQ(ran, 2);
}
