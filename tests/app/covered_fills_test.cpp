// A fill leaves out what a later opaque shape paints whole, and the letterbox is filled beside
// the canvas only; neither changes a pixel. Every screen the README shows (its scripts, in
// English, German and Greek, with their focus rings, pressed buttons and the ad) and a long
// diary scrolled to cut cards at the viewport's edges are drawn both ways, at twice the
// canvas and letterboxed in outputs of other shapes, and compared pixel by pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_runtime.h"
#include "app/app_scenes.h"
#include "app/app_values.h"
#include "app/play_runner.h"
#include "headless_app.h"
#include "platform/files/scratch_directory.h"
#include "platform/log/log.h"
#include "platform/render/font_library.h"
#include "platform/render/renderer.h"
#include "platform/render/sdl_handles.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"
#include "stored_lines.h"

namespace {

struct Output {
  int width;
  int height;
};
// Twice the canvas, then letterboxed left and right, then above and below at an odd scale.
constexpr Output kOutputs[] = {{720, 1280}, {900, 1280}, {541, 1203}};

std::vector<std::uint32_t> Draw(AppRuntime& app, const InputState* input, Output output,
                                bool plain) {
  SurfacePtr surface(
      SDL_CreateRGBSurfaceWithFormat(0, output.width, output.height, 32, SDL_PIXELFORMAT_ARGB8888));
  RendererPtr software(SDL_CreateSoftwareRenderer(surface.get()));
  if (!surface || !software) {
    ADD_FAILURE() << SDL_GetError();
    return {};
  }
  // Whatever a frame leaves undrawn shows as this, never as the right colour by chance.
  SDL_FillRect(surface.get(), nullptr, 0xFFFF00FFu);
  Renderer renderer(software.get(), FontLibrary::Shared());
  renderer.SetPlainDrawing(plain);
  renderer.Draw(app.GetEngine(), &app.Ads(), input, 0);
  SDL_RenderFlush(software.get());
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    pixels.insert(pixels.end(), row, row + surface->w);
  }
  return pixels;
}

// Draws the frame both ways at every output and reports where they first differ.
void ExpectSamePixels(AppRuntime& app, const InputState* input, const std::string& what) {
  for (const Output& output : kOutputs) {
    const auto full = Draw(app, input, output, true);
    const auto skipping = Draw(app, input, output, false);
    ASSERT_EQ(full.size(), skipping.size());
    std::size_t differing = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
      if (full[i] != skipping[i] && differing++ == 0) {
        first = i;
      }
    }
    EXPECT_EQ(differing, 0u) << what << " at " << output.width << "x" << output.height
                             << ": first at (" << first % output.width << ", "
                             << first / output.width << ")";
  }
}

class CoveredFillsTest : public ::testing::TestWithParam<const char*> {
 protected:
  CoveredFillsTest() {
    Log::SetSink([](LogLevel, std::string_view) {});
  }
  ~CoveredFillsTest() override { Log::SetSink(nullptr); }

  ScratchDirectory scratch_;
};

TEST_P(CoveredFillsTest, EveryScreenOfTheReadmeIsDrawnTheSame) {
  const char* source = std::getenv("PD_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  const std::filesystem::path file =
      std::filesystem::path(source) / "tests/play/app" / (std::string(GetParam()) + ".play");
  std::ifstream in(file);
  ASSERT_TRUE(in) << file;
  std::stringstream script;
  std::string locale = "en";
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#== run --locale ", 0) == 0) {
      locale = line.substr(17);
    }
    script << line << '\n';
  }
  auto app = headless_app::Start(scratch_.Path(), locale);
  ASSERT_NE(app, nullptr);
  int screens = 0;
  std::ostringstream out;
  std::ostringstream errors;
  {
    PlayRunner runner(*app, out);
    runner.SetScreenshot([&](const std::string& name, const InputState& input, std::string*) {
      ExpectSamePixels(*app, &input, name);
      ++screens;
      return true;
    });
    runner.Run(script, errors);
  }
  EXPECT_EQ(errors.str(), "");
  EXPECT_GT(screens, 0);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CoveredFillsTest,
                         ::testing::Values("readme_screenshots", "readme_screenshots_de",
                                           "readme_entry", "readme_entry_de", "readme_glance",
                                           "readme_glance_de", "readme_history",
                                           "readme_corrections", "readme_greek_diary"));

TEST_F(CoveredFillsTest, ALongDiaryCutAtTheViewportsEdgesIsDrawnTheSame) {
  StorePorkLines(scratch_.Path(), 100);
  auto app = headless_app::Start(scratch_.Path(), "en");
  ASSERT_NE(app, nullptr);
  Engine& engine = app->GetEngine();
  for (Button* button : engine.FindComponents<Button>(Build::Waiting)) {
    if (button->Operation() == "DailyProteins" && button->GetGameObject().IsShown()) {
      button->Press();
      break;
    }
  }
  engine.RunFrame(Engine::kFixedStep);
  GameObject* list = engine.Find("listItemFolder", Build::Waiting);
  ASSERT_NE(list, nullptr);
  auto* view = list->GetComponent<ScrollView>();
  ASSERT_NE(view, nullptr);
  ExpectSamePixels(*app, nullptr, "the top of the diary");
  // Steps that are not whole pixels at either scale leave cards cut at both edges.
  for (const float by : {-13.3f, -40.7f, -1000.25f}) {
    view->ScrollBy(by);
    ExpectSamePixels(*app, nullptr, "scrolled by " + std::to_string(by));
  }
}

}  // namespace
