// Escape presses the shown button marked as the screen's way back, and only a marked one: so
// every button of the scenes named or bound "Back" or "back" carries the mark.
#include <gtest/gtest.h>

#include <string>

#include "app/every_scene.h"
#include "platform/l10n/memory_string_tables.h"
#include "platform/ui/button.h"

namespace {

bool NamedBack(const std::string& name) {
  return name == "Back" || name == "back";
}

TEST(BackButtonsTest, EveryButtonNamedOrBoundBackIsMarkedAsTheWayBack) {
  MemoryStringTables strings;
  int ways = 0;
  ForEveryObjectOfEveryScene(strings, "en", [&](const std::string& scene, GameObject& object) {
    const Button* button = object.GetComponent<Button>();
    if (button && (NamedBack(object.Name()) || NamedBack(button->Operation()))) {
      EXPECT_TRUE(button->goesBack) << scene << ": " << object.Name();
      ++ways;
    }
  });
  // The diary's panel, the result's "done" and the way back of every category, sub-category
  // and food panel and of the own food's.
  EXPECT_GT(ways, 161) << "the scenes were not built";
}

}  // namespace
