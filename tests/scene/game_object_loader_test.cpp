/*
 * Checks that a list container's saved position comes back at the next start, by running the app's
 * position-file part on a scratch directory. AppRun builds the scene and runs one frame in its
 * constructor, so loading is over before a test looks at Contents(), while saving needs an
 * explicit quit sequence. Two runs on one directory make the round trip; the other tests with a
 * file put it there before the run starts. LogCapture has to exist before the AppRun whose
 * messages it checks.
 */
#include "scene/game_object_loader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/log_capture.h"
#include "platform/engine/engine.h"
#include "platform/files/scratch_directory.h"
#include "scene/game_object_serializer.h"
#include "scene/position_stream.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One run of the app's position-file part: a list container inside a scrolled parent, the
// saver pointed at it and a loader, on a data directory shared between runs.
class AppRun {
 public:
  // The data directory has to be set before the scene loads. The scene builder stores through
  // `this`, so an AppRun must stay where it was constructed.
  explicit AppRun(const std::filesystem::path& dataDirectory) {
    engine.GetServices().dataDirectory = dataDirectory;
    engine.Scenes().Add("Diary", [this](Engine& e) {
      GameObject* viewport = e.CreateObject("viewport");
      viewport->SetLocalPosition({10, 20, 0});
      folder = e.CreateObject("listItemFolder", viewport);
      GameObject* holder = e.CreateObject("positionFile");
      holder->AddComponent<GameObjectSerializer>()->listItemFolder = folder;
      holder->AddComponent<GameObjectLoader>();
    });
    engine.LoadSceneNow("Diary");
    // The tests expect the loader's content or its error to be there once this frame has run.
    engine.RunFrame(Engine::kFixedStep);
  }

  std::vector<GameObject*> Contents() const { return engine.FindAll("Content"); }

  Engine engine;
  // Filled in by the scene builder during LoadSceneNow; null until then.
  GameObject* folder = nullptr;
};

// Comparing representations tells -0 from 0, which == treats as equal.
std::uint32_t Bits(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

TEST(GameObjectLoaderTest, FirstRunWithoutAFileCreatesNothingAndSaysNothing) {
  ScratchDirectory data;
  LogCapture log;
  AppRun run(data.Path());
  EXPECT_THAT(run.Contents(), IsEmpty());
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(GameObjectLoaderTest, QuitThenStartPutsContentAtTheWorldPositionBitForBit) {
  ScratchDirectory data;
  LogCapture log;
  // Values that show up any rounding on the way: -0.1 and -1234.567 have no exact binary form, and
  // 3.0e-42 is subnormal.
  const Vector3 local{-0.1f, -1234.567f, 3.0e-42f};
  Vector3 saved;
  {
    // The inner scope ends the first run before the second starts, so the position has to travel
    // through the file.
    AppRun first(data.Path());
    first.folder->SetLocalPosition(local);
    saved = first.folder->Position();
    first.engine.RunQuitSequence();
  }
  ASSERT_EQ(ScratchDirectory::ReadFile(data.Path() / "gameobject_data.dat"),
            PositionStream::Encode(saved));

  AppRun second(data.Path());
  ASSERT_EQ(second.Contents().size(), 1u);
  GameObject* content = second.Contents().front();
  EXPECT_EQ(content->Parent(), nullptr);
  EXPECT_EQ(content->ComponentCount(), 0u);
  EXPECT_EQ(Bits(content->Position().x), Bits(saved.x));
  EXPECT_EQ(Bits(content->Position().y), Bits(saved.y));
  EXPECT_EQ(Bits(content->Position().z), Bits(saved.z));
  // World space: the container's parent offset is part of what was stored.
  EXPECT_EQ(saved.x, 10 + local.x);
  // The position goes to the new object; the second run's own container stays at its local origin.
  EXPECT_EQ(second.folder->LocalPosition(), Vector3{});
  EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(GameObjectLoaderTest, EachLoaderCreatesItsOwnContent) {
  ScratchDirectory data;
  ScratchDirectory::WriteFile(data.Path() / "gameobject_data.dat",
                              PositionStream::Encode({1, 2, 3}));
  AppRun run(data.Path());
  // The first loader did its work in the constructor's frame, so the added one needs a further
  // frame.
  run.engine.CreateObject("secondLoader")->AddComponent<GameObjectLoader>();
  run.engine.RunFrame(Engine::kFixedStep);
  ASSERT_EQ(run.Contents().size(), 2u);
  EXPECT_EQ(run.Contents()[1]->Position(), (Vector3{1, 2, 3}));
}

struct BadFile {
  const char* name;
  // Puts the bad entry at the given path before the app starts.
  std::function<void(const std::filesystem::path&)> make;
  const char* reason;
};

void Write(const std::filesystem::path& path, const std::string& bytes) {
  ScratchDirectory::WriteFile(path, bytes);
}

TEST(GameObjectLoaderTest, AnUnreadableFileIsOneErrorAndNoContentAndStaysAsItWas) {
  const std::string good = PositionStream::Encode({4, 5, 6});
  std::string otherClass = good;
  // Index 78 is the last character of the class name, so Vector3 becomes Vector2 and the length
  // prefix still fits.
  otherClass[78] = '2';
  std::string otherRecord = good;
  // The stream header takes bytes 0 to 16, so index 17 is the library record's type, 12 in a good
  // stream.
  otherRecord[17] = 13;
  const std::vector<BadFile> cases = {
      {"empty", [](auto& p) { Write(p, ""); }, "the file is empty"},
      {"truncated", [&](auto& p) { Write(p, good.substr(0, 60)); }, "the stream ends inside"},
      {"over-long", [&](auto& p) { Write(p, good + "junk"); }, "4 bytes follow the end"},
      {"wrong class", [&](auto& p) { Write(p, otherClass); }, "the class name is"},
      {"wrong record type", [&](auto& p) { Write(p, otherRecord); },
       "the library's record type is 13, not 12"},
      {"huge", [](auto& p) { Write(p, std::string(100000, 'x')); }, "larger than 4096 bytes"},
      {"a folder", [](auto& p) { std::filesystem::create_directory(p); }, "reading"},
  };
  for (const BadFile& bad : cases) {
    // Each case gets its own directory, so no entry from an earlier case is in the way.
    ScratchDirectory data;
    const auto path = data.Path() / "gameobject_data.dat";
    bad.make(path);
    // The folder case has no bytes to read, so both sides of the last comparison are then empty
    // strings.
    const bool isFile = std::filesystem::is_regular_file(path);
    const std::string before = isFile ? ScratchDirectory::ReadFile(path) : "";
    LogCapture log;
    AppRun run(data.Path());
    EXPECT_THAT(run.Contents(), IsEmpty()) << bad.name;
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u) << bad.name;
    EXPECT_THAT(lines[0], HasSubstr("error: cannot read the list position")) << bad.name;
    EXPECT_THAT(lines[0], HasSubstr(bad.reason)) << bad.name;
    EXPECT_EQ(isFile ? ScratchDirectory::ReadFile(path) : "", before) << bad.name;
  }
}

}  // namespace
