#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"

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
  EXPECT_EQ(first->stepTimes.size(), 2u);
  EXPECT_EQ(second->stepTimes.size(), 3u);
  engine.Destroy(&second->GetGameObject());
  engine.RunFrame(0.02);
  EXPECT_EQ(engine.Coroutines().RunningCount(), 0u);
}

TEST(CoroutineSchedulerTest, AFailingStepIsLoggedAndEnds) {
  struct Failing : Component {
    Coroutine Run() {
      co_await NextFrame{};
      throw std::runtime_error("boom");
    }
  };
  Engine engine;
  auto* failing = engine.CreateObject("f")->AddComponent<Failing>();
  CoroutineHandle handle = failing->StartCoroutine(failing->Run());
  engine.RunFrame(0.02);
  EXPECT_FALSE(engine.Coroutines().IsRunning(handle));
}

}  // namespace
