// Every button and field of every scene, and the ad's close controls, stay at least a finger's
// 44 pixels in both directions when the window is as small as it may get.
#include <gtest/gtest.h>

#include <string>

#include "app/every_scene.h"
#include "app/theme.h"
#include "platform/input/ad_overlay.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_transform.h"
#include "platform/ui/input_field.h"

namespace {

TEST(TouchTargetsTest, EveryTargetIsAFingerWideAtTheSmallestWindow) {
  const float scale = CanvasTransform(theme::kMinWindowWidth, theme::kMinWindowHeight).Scale();
  auto check = [scale](const std::string& what, float width, float height) {
    EXPECT_GE(width * scale, theme::kFingerPixels) << what;
    EXPECT_GE(height * scale, theme::kFingerPixels) << what;
  };
  MemoryStringTables strings;
  int targets = 0;
  ForEveryObjectOfEveryScene(strings, "en", [&](const std::string& scene, GameObject& object) {
    if (object.GetComponent<Button>() || object.GetComponent<InputField>()) {
      check(scene + ": " + object.Name(), object.Size().width, object.Size().height);
      ++targets;
    }
  });
  EXPECT_GT(targets, 161) << "the scenes were not built";
  check("the ad's close corner", AdOverlay::kCloseCorner.width, AdOverlay::kCloseCorner.height);
  check("the ad's close button", AdOverlay::kCloseButton.width, AdOverlay::kCloseButton.height);
}

}  // namespace
