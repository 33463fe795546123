/*
 * Renders scenes through SaveScreenshot, reads the PNG back and judges the picture by its pixels.
 * Most tests build the same scene, wrap the result in a Shot, and check Ok before sampling it.
 * Positions are given in canvas units and Shot multiplies them by the scale, so the same checks
 * run at scales 1 and 2. The elements have colours far enough apart that counting matching pixels
 * tells where each one was drawn.
 */
#include "platform/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>

#include "platform/input/screen_scene.h"

using namespace screen_scene;

namespace {

constexpr Color kRed{200, 0, 0, 255};
constexpr Color kMagenta{200, 0, 200, 255};
constexpr Color kRingColor{0x15, 0x80, 0x3D, 0xFF};
constexpr Color kPrimary{0x1D, 0x4E, 0xD8, 0xFF};
constexpr Color kDisabled{0xE2, 0xE8, 0xF0, 0xFF};

// Compares each channel on its own and ignores alpha, so one channel beyond the tolerance is
// enough to make two colours differ.
bool Near(Color a, Color b, int tolerance = 24) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

// Matches only pixels close to the full text colour. An edge pixel halfway between kRed and white
// is about (227, 127, 127) and does not count, and magenta fails on its blue.
bool Reddish(Color c) {
  return c.r > 110 && c.g < 100 && c.b < 100;
}
bool Magentaish(Color c) {
  return c.r > 110 && c.b > 110 && c.g < 90;
}
bool Dark(Color c) {
  return c.r < 90 && c.g < 90 && c.b < 90;
}

// One screenshot taken through SaveScreenshot and read back from its PNG.
class Shot {
 public:
  Shot(Engine& engine, AdsService* ads, int scale) : scale_(scale) {
    // The process id in the name keeps test processes running at the same time from overwriting
    // each other's picture.
    const auto file = std::filesystem::temp_directory_path() /
                      ("render_shot_" + std::to_string(::getpid()) + ".png");
    std::string error;
    ok_ = SaveScreenshot(engine, ads, file, &error, scale);
    EXPECT_TRUE(ok_) << error;
    // If loading fails, surface_ stays null and Ok reports it, so the constructor never has to
    // abort the test.
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      // Converting to one fixed format lets Pixel pick the channels with fixed shifts, whatever
      // layout the PNG was loaded in.
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
    std::filesystem::remove(file);
  }
  ~Shot() { SDL_FreeSurface(surface_); }
  // The surface has one owner. A copy would free it a second time.
  Shot(const Shot&) = delete;
  Shot& operator=(const Shot&) = delete;

  // Must hold before any other method is used, because they all read surface_ without checking it.
  bool Ok() const { return ok_ && surface_; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }

  // The pixel at a canvas point.
  Color At(float x, float y) const {
    // Truncates to the pixel holding the point: canvas x 22.5 is pixel 45 at scale 2 and pixel 22
    // at scale 1.
    return Pixel(static_cast<int>(x * scale_), static_cast<int>(y * scale_));
  }
  Color Pixel(int px, int py) const {
    // The pitch is in bytes and may include padding, so the row is found on a byte pointer before
    // the cast to 32-bit pixels. Coordinates are not range checked; callers have to stay within
    // the picture.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[px];
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value), 255};
  }

  // How many pixels match, inside `rect` (canvas units) and outside it.
  std::pair<int, int> CountInside(const CanvasRect& rect,
                                  const std::function<bool(Color)>& match) const {
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < surface_->h; ++y) {
      for (int x = 0; x < surface_->w; ++x) {
        if (match(Pixel(x, y))) {
          // Tests the pixel's centre, so a pixel on the border counts for one side only. At scale
          // 2 and a box starting at 16, pixel 31 has its centre at 15.75 and is outside, pixel 32
          // at 16.25 is inside.
          const bool in = rect.Contains((x + 0.5f) / scale_, (y + 0.5f) / scale_);
          (in ? inside : outside)++;
        }
      }
    }
    return {inside, outside};
  }

  // The fraction of samples along a circle (clockwise from the top) that match.
  float FractionOnCircle(float cx, float cy, float radius,
                         const std::function<bool(Color)>& match) const {
    constexpr int kSamples = 720;
    int hits = 0;
    for (int i = 0; i < kSamples; ++i) {
      // The half step keeps samples off the exact top and the quarter points. Samples lie half a
      // degree apart, so a quarter fill ends between 89.75 and 90.25 degrees. Sine for x and minus
      // cosine for y start at the top and run clockwise, as y grows downwards.
      const double angle = (i + 0.5) * 2 * std::numbers::pi / kSamples;
      if (match(At(static_cast<float>(cx + radius * std::sin(angle)),
                   static_cast<float>(cy - radius * std::cos(angle))))) {
        ++hits;
      }
    }
    return static_cast<float>(hits) / kSamples;
  }

 private:
  int scale_;
  bool ok_ = false;
  SDL_Surface* surface_ = nullptr;
};

constexpr CanvasRect kWrapped{16, 16, 120, 44};
constexpr CanvasRect kCut{16, 70, 120, 24};
constexpr CanvasRect kEnabled{16, 110, 150, 48};
constexpr CanvasRect kDisabledRect{190, 110, 150, 48};
constexpr CanvasRect kField{16, 180, 200, 48};
constexpr CanvasRect kQuarterRing{20, 300, 140, 140};
constexpr CanvasRect kThreeQuarterRing{200, 300, 140, 140};

// The scene of the pixel checks: texts too long for their boxes, an enabled and a disabled
// button, a field holding a number too long for it, and two rings.
void BuildScene(Engine& engine) {
  GameObject* panel = MakePanel(engine, "panel");
  MakeLabel(engine, panel, "wrapped", kWrapped,
            "Daily proteins Ημερήσιες πρωτεΐνες and a great deal more text than fits", kRed);
  MakeLabel(engine, panel, "cut", kCut, "A single line far too long for its little box", kMagenta,
            false);
  // Static, so the address given to the buttons stays valid after this function returns.
  static int presses = 0;
  MakeButton(engine, panel, "enabled", kEnabled, &presses);
  MakeButton(engine, panel, "disabled", kDisabledRect, &presses, false);
  auto* field = Make(engine, panel, "field", kField)->AddComponent<InputField>();
  field->SetText("1234567890123456789012345678901234567890");
  for (auto [rect, fill] : {std::pair{kQuarterRing, 0.25f}, std::pair{kThreeQuarterRing, 0.75f}}) {
    auto* ring = Make(engine, panel, "ring", rect)->AddComponent<Image>();
    ring->shape = ImageShape::Ring;
    ring->color = kRingColor;
    ring->ringThickness = 14;
    ring->SetFillAmount(fill);
  }
}

// The parameter is the scale of the screenshot.
class ScreenshotTest : public ::testing::TestWithParam<int> {};

TEST_P(ScreenshotTest, RingsShowTheirFillClockwiseFromTheTop) {
  Engine engine;
  BuildScene(engine);
  Shot shot(engine, nullptr, GetParam());
  ASSERT_TRUE(shot.Ok());
  EXPECT_EQ(shot.Width(), 360 * GetParam());
  auto filled = [](Color c) { return Near(c, kRingColor, 40); };
  auto track = [](Color c) { return Near(c, kDisabled, 12); };
  struct Case {
    CanvasRect rect;
    float fill;
  };
  for (const Case& ring : {Case{kQuarterRing, 0.25f}, Case{kThreeQuarterRing, 0.75f}}) {
    const float cx = ring.rect.x + 70;
    const float cy = ring.rect.y + 70;
    // The box is 140 wide and the band 14 thick, so the band runs from radius 56 to 70 and its
    // middle is 63. The radii 40 and 74 used below fall clear of it on either side.
    const float middle = 70 - 7;  // the middle of the ring's band
    SCOPED_TRACE(ring.fill);
    // With 720 samples, a tolerance of 0.02 allows about 14 of them to be off, which leaves room
    // for blended pixels at the two ends of the fill.
    EXPECT_NEAR(shot.FractionOnCircle(cx, cy, middle, filled), ring.fill, 0.02);
    EXPECT_NEAR(shot.FractionOnCircle(cx, cy, middle, track), 1 - ring.fill, 0.02);
    // Inside and outside the band is background.
    EXPECT_EQ(shot.FractionOnCircle(cx, cy, 40, filled), 0);
    EXPECT_EQ(shot.FractionOnCircle(cx, cy, 74, filled), 0);
    // Filled just after the top going clockwise, empty just before it.
    const float a = 8 * std::numbers::pi_v<float> / 180;
    EXPECT_TRUE(filled(shot.At(cx + middle * std::sin(a), cy - middle * std::cos(a))));
    EXPECT_TRUE(track(shot.At(cx - middle * std::sin(a), cy - middle * std::cos(a))));
  }
}

TEST_P(ScreenshotTest, DisabledButtonLooksDifferentFromEnabled) {
  Engine engine;
  BuildScene(engine);
  Shot shot(engine, nullptr, GetParam());
  ASSERT_TRUE(shot.Ok());
  // Six units in from the left edge and at half height, the sample falls on the button's body and
  // away from its corners.
  const Color enabled = shot.At(kEnabled.x + 6, kEnabled.y + kEnabled.height / 2);
  const Color disabled = shot.At(kDisabledRect.x + 6, kDisabledRect.y + kDisabledRect.height / 2);
  EXPECT_TRUE(Near(enabled, kPrimary, 8));
  EXPECT_TRUE(Near(disabled, kDisabled, 8));
  EXPECT_FALSE(Near(enabled, disabled, 60));
  // The enabled caption is light on the body, the disabled one dark on it.
  auto light = [](Color c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto muted = [](Color c) { return c.r < 120 && c.g < 130 && c.b < 150; };
  // The inset keeps pixels along the button's edge out of the count, so what is counted lies on
  // the body.
  EXPECT_GT(shot.CountInside(kEnabled.Inset(4), light).first, 20);
  EXPECT_GT(shot.CountInside(kDisabledRect.Inset(4), muted).first, 20);
}

TEST_P(ScreenshotTest, TextsStayInsideTheirControls) {
  Engine engine;
  BuildScene(engine);
  Shot shot(engine, nullptr, GetParam());
  ASSERT_TRUE(shot.Ok());
  struct Case {
    const char* what;
    CanvasRect rect;
    std::function<bool(Color)> match;
  };
  const Case cases[] = {
      {"wrapped label", kWrapped, Reddish},
      {"label cut with an ellipsis", kCut, Magentaish},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto [inside, outside] = shot.CountInside(c.rect, c.match);
    // Without a minimum inside, a label that was not drawn at all would pass the check for zero
    // pixels outside.
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
  }
  // The cut line ends in an ellipsis near the right edge of its box.
  auto [rightEnd, _] = shot.CountInside({kCut.Right() - 16, kCut.y, 16, kCut.height}, Magentaish);
  EXPECT_GT(rightEnd, 0);
  // The field's text is drawn in the field's box, and in the band of the field nothing dark
  // lies outside it.
  auto [inField, outField] = shot.CountInside(kField, Dark);
  EXPECT_GT(inField, 40);
  // The band has the field's height but the canvas's full width, so it contains the field. Equal
  // counts mean no dark pixel to the left or right of it, while dark text in other rows does not
  // disturb the check.
  auto [inBand, outBand] = shot.CountInside({0, kField.y, 360, kField.height}, Dark);
  EXPECT_EQ(inBand, inField);
  (void)outField;
  (void)outBand;
}

TEST_P(ScreenshotTest, FullScreenAdCoversEverything) {
  Engine engine;
  BuildScene(engine);
  ScriptedAds ads;
  ASSERT_NE(ShowAd(ads), nullptr);
  ASSERT_TRUE(ads.CoversScreen());
  Shot shot(engine, &ads, GetParam());
  ASSERT_TRUE(shot.Ok());
  // The scrim darkens the screen around the card, the card is white, the rings are gone.
  EXPECT_TRUE(Dark(shot.At(8, 620)));
  EXPECT_TRUE(Near(shot.At(180, 110), {255, 255, 255, 255}, 4));
  // Centre (90, 370) and radius 63 trace the middle of the quarter ring's band, where its fill
  // shows when no ad is up.
  EXPECT_EQ(shot.FractionOnCircle(90, 370, 63, [](Color c) { return Near(c, kRingColor, 40); }), 0);
  EXPECT_TRUE(Near(shot.At(60, 496), kPrimary, 8));  // the close button
}

TEST_P(ScreenshotTest, ListDrawsOnlyInsideItsViewport) {
  Engine engine;
  GameObject* panel = MakePanel(engine, "panel");
  constexpr CanvasRect kViewport{16, 200, 328, 200};
  ScrollView* view = MakeList(engine, panel, kViewport, 10000, kRed);
  // The three positions are the top, deep in the list with a row partly cut by the 20 extra units,
  // and far beyond the end.
  for (float scroll : {0.0f, -5000 * view->Pitch() - 20, -1e9f}) {
    SCOPED_TRACE(scroll);
    // Returns to the top first, so each scroll is an absolute position and does not add to the
    // previous one.
    view->GetGameObject().SetLocalPosition({0, 0, 0});
    view->ScrollBy(scroll);
    // Brings the overshoot of -1e9 back to the end of the content. Without it there would be no
    // rows in the viewport, and the minimum inside would fail.
    view->ClampToContent();
    Shot shot(engine, nullptr, GetParam());
    ASSERT_TRUE(shot.Ok());
    auto [inside, outside] = shot.CountInside(kViewport, Reddish);
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, ScreenshotTest, ::testing::Values(1, 2));

TEST(ScreenshotErrorTest, UnwritablePathIsAnError) {
  Engine engine;
  BuildScene(engine);
  std::string error;
  EXPECT_FALSE(SaveScreenshot(engine, nullptr, "/nonexistent-dir/shot.png", &error));
  // The message has to name the path, so that whoever reads it knows which file could not be
  // written.
  EXPECT_NE(error.find("/nonexistent-dir/shot.png"), std::string::npos) << error;
}

}  // namespace
