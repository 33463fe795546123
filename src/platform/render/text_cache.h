// TextCache: the textures of the texts on screen, one per owner (a label, an input field, a
// part of the ad overlay). A text is rendered again only when its text, its revision or its
// style changed; textures not drawn for a while are dropped, so scrolling a long list keeps
// only what is near the screen. Only the start of a text that its box can show is kept and
// compared (TextLayout), so a very long text costs what its visible lines cost. A text whose
// background is known to be one opaque colour gets a texture already drawn onto that colour,
// which is copied without blending; it is the same pixels at a fraction of the cost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/font_library.h"
#include "platform/render/sdl_handles.h"
#include "platform/render/text_layout.h"
#include "platform/render/text_style.h"

// One text slot of an owner (a field has its text and its placeholder).
struct TextKey {
  const void* owner = nullptr;
  int slot = 0;
  friend bool operator==(const TextKey&, const TextKey&) = default;
};

struct TextKeyHash {
  std::size_t operator()(const TextKey& key) const {
    return std::hash<const void*>()(key.owner) * 31 + static_cast<std::size_t>(key.slot);
  }
};

// The size a text is drawn at; all zero for an empty text or when no font could be opened.
struct TextSize {
  int width = 0;
  int height = 0;
  int lineHeight = 0;
};

struct TextTexture {
  SDL_Texture* texture = nullptr;  // null for an empty text or when no font could be opened
  int width = 0;
  int height = 0;
  int lineHeight = 0;
};

class TextCache {
 public:
  static constexpr std::uint64_t kKeepFrames = 120;

  TextCache(SDL_Renderer* renderer, FontLibrary& fonts) : renderer_(renderer), fonts_(fonts) {}

  // The text blended over whatever is below it: Measure, then Texture without a ground.
  TextTexture Get(TextKey key, unsigned revision, const std::string& text, const TextStyle& style);
  // Brings the text of `key` up to date (laid out and rendered again only when its text, its
  // revision or its style changed) and returns the size it is drawn at.
  TextSize Measure(TextKey key, unsigned revision, const std::string& text, const TextStyle& style);
  // The texture of the text measured last for `key`: blended over what is below (no ground),
  // or already drawn onto the opaque colour `ground`, to be copied without blending. Null for
  // a key not measured or a text with nothing to draw.
  SDL_Texture* Texture(TextKey key, std::optional<Color> ground = std::nullopt);
  // Where the texture of `key` drawn onto `ground` differs from the ground: a few bands of
  // rows, each as wide as its ink, outside which a copy would only write the ground again.
  // Empty when there is no such texture.
  std::span<const SDL_Rect> InkOnGround(TextKey key, Color ground) const;
  // The lines and size `text` is drawn with in `style`, without drawing it.
  TextLines LayOut(const std::string& text, const TextStyle& style);
  // Ends a frame: from time to time, drops the textures not used for kKeepFrames frames.
  void EndFrame();

  std::size_t Size() const { return entries_.size(); }
  std::size_t Builds() const { return builds_; }

  // The longest start of `text`, cut at a character boundary, that with an ellipsis fits
  // `maxWidth` pixels in `font` on one line; the text itself when it fits.
  static std::string Ellipsize(TTF_Font* font, const std::string& text, int maxWidth);

 private:
  struct Entry {
    unsigned revision = 0;
    std::string text;  // the start of the text that the box can show
    bool goesOn = false;
    TextStyle style;
    TextSize size;
    // The rendered text until a texture is made of it; rendered again when another is asked.
    SurfacePtr rendered;
    TexturePtr blended;
    TexturePtr grounded;
    Color groundColor;
    std::vector<SDL_Rect> ink;  // of the grounded texture
    std::uint64_t lastUsed = 0;
  };

  // Renders the entry's text into `rendered` and sets its size.
  void Build(Entry& entry);
  static constexpr std::size_t kMaxInkBands = 8;

  TexturePtr MakeTexture(SDL_Surface* rendered, std::optional<Color> ground,
                         std::vector<SDL_Rect>* ink);
  // Sets `ink` to the bands of `composed` whose pixels differ from `groundPixel`.
  static void FindInk(SDL_Surface* composed, Uint32 groundPixel, std::vector<SDL_Rect>& ink);
  TextLines LayOut(TextLayout::Reach reach, const TextStyle& style);

  SDL_Renderer* renderer_;
  FontLibrary& fonts_;
  std::unordered_map<TextKey, Entry, TextKeyHash> entries_;
  std::uint64_t frame_ = 0;
  std::size_t builds_ = 0;
};
