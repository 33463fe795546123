/*
 * Checks when TextCache draws a text anew, when it hands back the texture it has, and how it fits
 * text into limited space. A text is identified by an owner's address and a slot; Get returns its
 * texture directly, while Measure followed by Texture splits the work so that the ground colour
 * can be chosen in between. Builds counts the drawings and Size the texts held, which is how the
 * tests see caching at work. EndFrame advances the clock by which unused textures expire.
 */
#include "platform/render/text_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Width(TTF_Font* font, const std::string& text) {
  int width = 0;
  int height = 0;
  TTF_SizeUTF8(font, text.c_str(), &width, &height);
  return width;
}

// Walks from character to character, taking the length from the lead byte: 0xCE shifted right by 5
// is 6, so two bytes, and 0xE2 shifted by 4 is 14, so three.
bool ValidUtf8(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : 4;
    // The last character was cut off in the middle.
    if (i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      // Every byte after the lead must have the form 10xxxxxx.
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

class TextCacheTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests may use the font and
  // renderer without checking them.
  void SetUp() override {
    ASSERT_NE(surface_.get(), nullptr);
    ASSERT_NE(renderer_.get(), nullptr);
    ASSERT_NE(FontLibrary::Shared().Get(16, false), nullptr) << "no font found";
  }

  // The order of these members matters. They are destroyed in reverse, so the cache goes before
  // the renderer and the renderer before the surface it draws to.
  SurfacePtr surface_{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer_{SDL_CreateSoftwareRenderer(surface_.get())};
  TextCache cache_{renderer_.get(), FontLibrary::Shared()};
  // Only its address is used, as part of the key.
  int owner_ = 0;
  TextStyle style_{16, false, {0, 0, 0, 255}, TextAlign::Left, 0, 0};
};

TEST_F(TextCacheTest, RendersAgainOnlyWhenTextRevisionOrStyleChange) {
  const TextTexture first = cache_.Get({&owner_, 0}, 1, "150gr of Pork", style_);
  ASSERT_NE(first.texture, nullptr);
  EXPECT_GT(first.width, 0);
  EXPECT_GT(first.lineHeight, 0);
  EXPECT_EQ(cache_.Get({&owner_, 0}, 1, "150gr of Pork", style_).texture, first.texture);
  EXPECT_EQ(cache_.Builds(), 1u);

  struct Change {
    const char* what;
    unsigned revision;
    std::string text;
    TextStyle style;
  };
  TextStyle bigger = style_;
  bigger.pixelSize = 32;
  TextStyle red = style_;
  red.color = {200, 0, 0, 255};
  // The rows build on each other: each differs from the one before in a single respect, so each
  // must cause exactly one new drawing.
  const Change changes[] = {
      {"new revision", 2, "150gr of Pork", style_},
      {"new text under the same revision (a new label at a reused address)", 2, "Chicken", style_},
      {"new size", 2, "Chicken", bigger},
      {"new colour", 2, "Chicken", red},
  };
  // Starts at 1 for the drawing already made above.
  std::size_t builds = 1;
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    cache_.Get({&owner_, 0}, change.revision, change.text, change.style);
    EXPECT_EQ(cache_.Builds(), ++builds);
    // The same request again must be answered from the cache, which shows that the changed values
    // were stored.
    cache_.Get({&owner_, 0}, change.revision, change.text, change.style);
    EXPECT_EQ(cache_.Builds(), builds);
  }
  // Another slot of the same owner is a text of its own.
  cache_.Get({&owner_, 1}, 0, "placeholder", style_);
  // The changes above replaced the first slot's entry instead of adding to it, so only the two
  // slots count.
  EXPECT_EQ(cache_.Size(), 2u);
  EXPECT_EQ(cache_.Get({&owner_, 1}, 0, "", style_).texture, nullptr);
}

TEST_F(TextCacheTest, ATextOnAGroundIsItsOwnOpaqueTextureKeptWhileTheGroundStays) {
  constexpr Color kWhite{255, 255, 255, 255};
  constexpr Color kBlue{0, 0, 200, 255};
  const TextKey key{&owner_, 0};
  // Has to come before Texture, which takes only the key and relies on the text measured under it.
  const TextSize size = cache_.Measure(key, 1, "150gr of Pork", style_);
  ASSERT_GT(size.width, 0);
  SDL_Texture* onWhite = cache_.Texture(key, kWhite);
  ASSERT_NE(onWhite, nullptr);
  // Set to the opposite of what is expected, so a failed query cannot pass the check.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(onWhite, &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_NONE);
  int width = 0;
  int height = 0;
  SDL_QueryTexture(onWhite, nullptr, nullptr, &width, &height);
  EXPECT_EQ(width, size.width);
  EXPECT_EQ(height, size.height);
  EXPECT_EQ(cache_.Texture(key, kWhite), onWhite);
  EXPECT_EQ(cache_.Builds(), 1u);

  // The blended texture is another, and both are kept.
  SDL_Texture* blended = cache_.Texture(key);
  ASSERT_NE(blended, nullptr);
  EXPECT_NE(blended, onWhite);
  SDL_GetTextureBlendMode(blended, &mode);
  EXPECT_EQ(mode, SDL_BLENDMODE_BLEND);
  // A translucent ground is no ground: the text is blended.
  EXPECT_EQ(cache_.Texture(key, Color{255, 255, 255, 128}), blended);
  // Taken once both textures exist, so any later rise means something was drawn again. Measuring
  // the unchanged text must keep both.
  const std::size_t builds = cache_.Builds();
  cache_.Measure(key, 1, "150gr of Pork", style_);
  EXPECT_EQ(cache_.Texture(key, kWhite), onWhite);
  EXPECT_EQ(cache_.Texture(key), blended);
  EXPECT_EQ(cache_.Builds(), builds);

  // Another ground, or a changed text, is drawn again.
  EXPECT_NE(cache_.Texture(key, kBlue), nullptr);
  EXPECT_EQ(cache_.Builds(), builds + 1);
  EXPECT_EQ(cache_.Texture(key, kBlue), cache_.Texture(key, kBlue));
  EXPECT_EQ(cache_.Builds(), builds + 1);
  cache_.Measure(key, 2, "Chicken", style_);
  // The new text is counted when it is measured, and the first texture taken after that adds
  // nothing, just as at the start of the test.
  EXPECT_EQ(cache_.Builds(), builds + 2);
  EXPECT_NE(cache_.Texture(key, kBlue), nullptr);
  EXPECT_EQ(cache_.Builds(), builds + 2);

  // Nothing to draw, or a key never measured, has no texture on any ground.
  cache_.Measure(key, 3, "   ", style_);
  // This key had textures a moment ago. Getting none shows that those of the old text are not
  // handed out for the blank one.
  EXPECT_EQ(cache_.Texture(key, kWhite), nullptr);
  int other = 0;
  EXPECT_EQ(cache_.Texture({&other, 0}, kWhite), nullptr);
}

TEST_F(TextCacheTest, TexturesNotDrawnForAWhileAreDropped) {
  int other = 0;
  cache_.Get({&owner_, 0}, 1, "kept", style_);
  cache_.Get({&other, 0}, 1, "dropped", style_);
  // Only one of the two texts is asked for in each frame, and the loop runs well past the time an
  // idle one is kept.
  for (std::uint64_t frame = 0; frame < 3 * TextCache::kKeepFrames; ++frame) {
    cache_.Get({&owner_, 0}, 1, "kept", style_);
    cache_.EndFrame();
  }
  EXPECT_EQ(cache_.Size(), 1u);
  // One drawing for each text: the one in use was never dropped and redrawn.
  EXPECT_EQ(cache_.Builds(), 2u);
}

TEST_F(TextCacheTest, EllipsizeCutsAtCharactersToFitTheWidth) {
  TTF_Font* font = FontLibrary::Shared().Get(16, false);
  // Greek letters take two bytes each, so a cut made by bytes could split one, while the Latin
  // text has a byte for each character.
  const std::string greek = "Ημερήσιες πρωτεΐνες από το ημερολόγιο της ημέρας";
  const std::string latin = "150gr of Pork=40.5gr of proteins";
  for (const std::string& text : {greek, latin}) {
    for (int width : {20, 60, 150}) {
      SCOPED_TRACE(text + " in " + std::to_string(width));
      const std::string cut = TextCache::Ellipsize(font, text, width);
      EXPECT_LE(Width(font, cut), width);
      EXPECT_TRUE(ValidUtf8(cut));
      // Guards the subtraction below, which would wrap around on a shorter string.
      ASSERT_GE(cut.size(), 3u);
      // These three bytes are the ellipsis character in UTF-8. What stands before it must be an
      // unchanged beginning of the original text.
      EXPECT_EQ(cut.substr(cut.size() - 3), "\xE2\x80\xA6");
      EXPECT_EQ(text.compare(0, cut.size() - 3, cut, 0, cut.size() - 3), 0);
    }
    EXPECT_EQ(TextCache::Ellipsize(font, text, 10000), text);
  }
}

}  // namespace

TEST(TextCacheShrinkTest, AOneLineTextTooWideIsDrawnSmallerBeforeItIsCut) {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  TextCache cache{renderer.get(), FontLibrary::Shared()};
  int owner = 0;
  const std::string caption = " ΗΜΕΡΗΣΙΕΣ ΠΡΩΤΕΪΝΕΣ:51,77";
  const int full = Width(FontLibrary::Shared().Get(20, true), caption);
  ASSERT_GT(full, 0);
  // The limit is four fifths of the natural width, so a text 250 wide gets 200 and cannot fit at
  // size 20.
  TextStyle style{20, true, {0, 0, 0, 255}, TextAlign::Left, 0, full * 4 / 5};
  // Without a smallest size the text keeps its size and loses its end to an ellipsis.
  const TextTexture cut = cache.Get({&owner, 0}, 1, caption, style);
  ASSERT_NE(cut.texture, nullptr);
  EXPECT_LE(cut.width, style.maxWidth);
  const int cutLine = cut.height;
  // With one, it is drawn smaller and whole, within the width.
  style.minPixelSize = 10;
  // Key, revision and text are the same as before. Only the smallest size differs, so it has to
  // count as a change of style for the text to be drawn again.
  const TextTexture shrunk = cache.Get({&owner, 0}, 1, caption, style);
  ASSERT_NE(shrunk.texture, nullptr);
  EXPECT_LE(shrunk.width, style.maxWidth);
  // A lower texture proves the smaller font, since cutting the text alone would leave the line
  // height as it was.
  EXPECT_LT(shrunk.height, cutLine) << "cut " << cut.width << "x" << cut.height << ", shrunk "
                                    << shrunk.width << "x" << shrunk.height;
  // Size 10 would also fit, at roughly half the natural width, so filling over nine tenths of the
  // limit rules out a jump straight to the minimum.
  EXPECT_GT(shrunk.width, style.maxWidth * 9 / 10) << "drawn as large as fits, not smallest";
}

TEST(TextCacheLongTextTest, AMegabyteLineIsDrawnAsTheLinesItsBoxHolds) {
  SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)};
  RendererPtr renderer{SDL_CreateSoftwareRenderer(surface.get())};
  TextCache cache{renderer.get(), FontLibrary::Shared()};
  int owner = 0;
  const int lineHeight = TTF_FontLineSkip(FontLibrary::Shared().Get(16, false));
  // Lines wrap at 300 and the last value limits the height to two lines.
  TextStyle style{16, false, {0, 0, 0, 255}, TextAlign::Left, 300, 0, 0, 2 * lineHeight};
  // The first text offers no space to break at, the second one after every word, so both ways of
  // wrapping are covered.
  for (const std::string unit : {"A", "word "}) {
    SCOPED_TRACE(unit);
    std::string text;
    while (text.size() < 1'000'000) {
      text += unit;
    }
    const TextTexture drawn = cache.Get({&owner, 0}, 1, text, style);
    ASSERT_NE(drawn.texture, nullptr);
    EXPECT_LE(drawn.width, 300);
    // The height is exactly two lines, however many the whole text would need.
    EXPECT_EQ(drawn.height, 2 * lineHeight);
    // The same text again is the same texture: only the start that can show is compared.
    EXPECT_EQ(cache.Get({&owner, 0}, 1, text, style).texture, drawn.texture);
  }
}
