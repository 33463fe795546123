/*
 * Checks when the list container's position is written and what happens to the existing file when
 * it can't be. SetUp builds a scene with the saver wired to a nested container and runs one frame;
 * each test then changes the setup, starts a LogCapture and runs the quit sequence. Results are
 * read from the data directory and the captured log.
 */
#include "scene/game_object_serializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ads/log_capture.h"
#include "platform/engine/engine.h"
#include "platform/files/scratch_directory.h"
#include "scene/position_stream.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

class GameObjectSerializerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.GetServices().dataDirectory = data.Path();
    engine.Scenes().Add("Diary", [this](Engine& e) {
      folder = e.CreateObject("listItemFolder", e.CreateObject("viewport"));
      saver = e.CreateObject("positionFile")->AddComponent<GameObjectSerializer>();
      saver->listItemFolder = folder;
    });
    engine.LoadSceneNow("Diary");
    engine.RunFrame(Engine::kFixedStep);
  }

  std::filesystem::path File() const { return data.Path() / "gameobject_data.dat"; }

  // Declared before the engine, so the directory outlives it: members are destroyed in reverse
  // order.
  ScratchDirectory data;
  Engine engine;
  GameObject* folder = nullptr;
  GameObjectSerializer* saver = nullptr;
};

TEST_F(GameObjectSerializerTest, WritesOnlyAtQuitAndReplacesTheOldFile) {
  ScratchDirectory::WriteFile(File(), "left by an older run");
  // Both levels are moved to show that the world position is stored: -96 + -480.5 gives -576.5.
  folder->Parent()->SetLocalPosition({0, -96, 0});
  folder->SetLocalPosition({0, -480.5f, 0});
  engine.RunFrame(Engine::kFixedStep);
  EXPECT_EQ(ScratchDirectory::ReadFile(File()), "left by an older run");
  LogCapture log;
  engine.RunQuitSequence();
  EXPECT_EQ(ScratchDirectory::ReadFile(File()), PositionStream::Encode({0, -576.5f, 0}));
  // The listing also shows that no temporary file stays behind after a successful save.
  EXPECT_THAT(ScratchDirectory::List(data.Path()), ElementsAre("gameobject_data.dat"));
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(GameObjectSerializerTest, AnUnsetContainerLeavesThePreviousFileWhole) {
  const std::string previous = PositionStream::Encode({1, 2, 3});
  ScratchDirectory::WriteFile(File(), previous);
  // With no container there is no position to write, so the old file must keep its bytes and the
  // one logged line must name the method and the reference.
  saver->listItemFolder = nullptr;
  LogCapture log;
  engine.RunQuitSequence();
  EXPECT_EQ(ScratchDirectory::ReadFile(File()), previous);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_THAT(log.Lines()[0], HasSubstr("GameObjectSerializer.OnApplicationQuit"));
  EXPECT_THAT(log.Lines()[0], HasSubstr("listItemFolder"));
}

TEST_F(GameObjectSerializerTest, AFailedWriteIsAnErrorAndTouchesNothing) {
  // A directory under the file's own name makes the write fail. It must survive, with no partial
  // file beside it.
  std::filesystem::create_directory(File());
  LogCapture log;
  engine.RunQuitSequence();
  EXPECT_TRUE(std::filesystem::is_directory(File()));
  EXPECT_THAT(ScratchDirectory::List(data.Path()), ElementsAre("gameobject_data.dat"));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_THAT(log.Lines()[0], HasSubstr("error: cannot save the list position: "));
}

TEST_F(GameObjectSerializerTest, AMissingDataDirectoryIsAnError) {
  // An empty path stands for having no data directory, which has its own message.
  engine.GetServices().dataDirectory.clear();
  LogCapture log;
  engine.RunQuitSequence();
  EXPECT_THAT(log.Lines(),
              ElementsAre("error: cannot save the list position: there is no data directory"));
}

}  // namespace
