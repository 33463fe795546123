/*
 * Runs coroutines on a real engine with fixed frame lengths and checks when their steps come and
 * what ends them. The first step runs inside StartCoroutine and later ones inside RunFrame, so a
 * test counts steps by counting frames. A coroutine ends by finishing, by being stopped, with its
 * owner or by throwing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace {

class Counter : public Component {
 public:
  std::vector<double> stepTimes;
  int waitsMade = 0;
  CoroutineHandle run;

  Coroutine Count(int steps, double seconds) {
    WaitForSeconds wait(seconds);  // made once, reused for every step
    ++waitsMade;
    for (int i = 0; i < steps; ++i) {
      stepTimes.push_back(GetEngine().Time());
      co_await wait;
    }
  }
};

TEST(CoroutineSchedulerTest, FirstStepRunsAtOnceThenOneStepPerElapsedWait) {
  Engine engine;
  auto* counter = engine.CreateObject("c")->AddComponent<Counter>();
  counter->run = counter->StartCoroutine(counter->Count(3, 0.05));
  EXPECT_EQ(counter->stepTimes, (std::vector<double>{0.0}));
  EXPECT_TRUE(engine.Coroutines().IsRunning(counter->run));
  for (int i = 0; i < 10; ++i) {
    engine.RunFrame(0.02);
  }
  ASSERT_EQ(counter->stepTimes.size(), 3u);
  EXPECT_NEAR(counter->stepTimes[1], 0.06, 1e-9);  // the first frame past 0.05
  // A wait counts from the frame that resumed the coroutine, not from when it was due: 0.06 + 0.05
  // = 0.11, so the next step comes at 0.12 rather than 0.10.
  EXPECT_NEAR(counter->stepTimes[2], 0.12, 1e-9);
  EXPECT_EQ(counter->waitsMade, 1);
  EXPECT_FALSE(engine.Coroutines().IsRunning(counter->run));
  EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
}

TEST(CoroutineSchedulerTest, StoppedByHandleOrWithItsOwner) {
  Engine engine;
  auto* first = engine.CreateObject("a")->AddComponent<Counter>();
  auto* second = engine.CreateObject("b")->AddComponent<Counter>();
  first->run = first->StartCoroutine(first->Count(100, 0.02));
  second->run = second->StartCoroutine(second->Count(100, 0.02));
  engine.RunFrame(0.02);
  first->StopCoroutine(first->run);
  engine.RunFrame(0.02);
  // One step at the start and one in the first frame; the stop prevents the third, which the other
  // coroutine still gets.
  EXPECT_EQ(first->stepTimes.size(), 2u);
  EXPECT_EQ(second->stepTimes.size(), 3u);
  engine.Destroy(&second->GetGameObject());
  engine.RunFrame(0.02);
  EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
}

class Failing : public Component {
 public:
  Coroutine FailAt(int step) {
    for (int i = 0;; ++i) {
      if (i == step) {
        throw std::runtime_error("boom at step " + std::to_string(i));
      }
      co_await NextFrame{};
    }
  }
};

TEST(CoroutineSchedulerTest, AFailingStepIsReportedLikeAFailingHookAndEnds) {
  std::vector<std::string> logged;
  Log::Sink previous = Log::SetSink([&](LogLevel level, std::string_view line) {
    logged.push_back((level == LogLevel::Error ? "error: " : "log: ") + std::string(line));
  });
  Engine engine;
  auto* failing = engine.CreateObject("f")->AddComponent<Failing>();
  // The first step runs inside the start; a later one in a frame.
  const CoroutineHandle first = failing->StartCoroutine(failing->FailAt(0));
  const CoroutineHandle later = failing->StartCoroutine(failing->FailAt(2));
  EXPECT_FALSE(engine.Coroutines().IsRunning(first));
  EXPECT_TRUE(engine.Coroutines().IsRunning(later));
  // Step 2 throws in the second frame. The two further frames check that the failure is not
  // reported again.
  for (int i = 0; i < 4; ++i) {
    engine.RunFrame(0.02);
  }
  EXPECT_FALSE(engine.Coroutines().IsRunning(later));
  // The sink writes to the local `logged`, so it is replaced before that vector goes.
  Log::SetSink(previous);
  EXPECT_EQ(logged, (std::vector<std::string>{"error: Failing.Coroutine: boom at step 0",
                                              "error: Failing.Coroutine: boom at step 2"}));
}

}  // namespace
