// Every text of every screen, in every language, fits its box as drawn: no word broken, no
// ellipsis, a button's caption inside its padding. Only the diary's own lines may be cut, and
// a fresh app has none.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/every_scene.h"
#include "platform/l10n/icu_string_tables.h"
#include "platform/render/font_library.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/widget_painter.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace {

class ScreenTextFitTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ScreenTextFitTest, EveryTextFitsItsBox) {
  const std::string language = GetParam();
  const char* binary = std::getenv("PD_BINARY_DIR");
  ASSERT_NE(binary, nullptr);
  IcuStringTables strings(std::string(binary) + "/bin/l10n/", language);
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
  ASSERT_NE(software, nullptr);
  WidgetPainter painter(software.get(), FontLibrary::Shared());
  painter.BeginFrame(CanvasTransform(360, 640), 0);
  int texts = 0;
  ForEveryObjectOfEveryScene(strings, language, [&](const std::string& scene, GameObject& object) {
    const Label* label = object.GetComponent<Label>();
    if (!label || label->Text().empty()) {
      return;
    }
    const CanvasRect box{0, 0, object.Size().width, object.Size().height};
    const TextLines laid = painter.LabelLines(*label, box, object.GetComponent<Button>());
    EXPECT_FALSE(laid.shortened) << language << ", " << scene << ": " << object.Name() << " \""
                                 << label->Text() << "\" at " << laid.pixelSize << " px";
    ++texts;
  });
  EXPECT_GT(texts, 161) << "the scenes were not built";
}

INSTANTIATE_TEST_SUITE_P(Languages, ScreenTextFitTest,
                         ::testing::Values("en", "el", "de", "fr", "es", "it", "pt"));

}  // namespace
