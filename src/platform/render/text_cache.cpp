/*
 * Keeps one rendered text per key and hands out its size and textures. Measure is the way in: it
 * compares the request with the stored entry and, when they differ, has Build lay the text out and
 * render it to a surface. Texture turns that surface into a texture, blended or composed on an
 * opaque colour, and needs a Measure for the same key first. InkOnGround answers only for the
 * composed texture Texture made last. EndFrame advances the frame count by which idle entries are
 * dropped.
 */
#include "platform/render/text_cache.h"

#include <algorithm>
#include <string_view>

#include "platform/log/log.h"
#include "platform/render/text_layout.h"

namespace {

int WrapAlign(TextAlign align) {
  switch (align) {
    case TextAlign::Center:
      return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::Right:
      return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::Left:
      break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

// The text is copied because the library wants a terminated string and a view need not be one. No
// font, an empty text and a failed measurement all give 0.
int MeasuredWidth(TTF_Font* font, std::string_view text) {
  if (!font || text.empty()) {
    return 0;
  }
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, std::string(text).c_str(), &width, &height) != 0) {
    return 0;
  }
  return width;
}

// The library's fonts of one weight, at any size.
class FontMetrics : public TextMetrics {
 public:
  FontMetrics(FontLibrary& fonts, bool bold) : fonts_(fonts), bold_(bold) {}
  int Width(std::string_view text, int pixelSize) override {
    return MeasuredWidth(fonts_.Get(pixelSize, bold_), text);
  }
  int LineHeight(int pixelSize) override {
    TTF_Font* font = fonts_.Get(pixelSize, bold_);
    return font ? TTF_FontLineSkip(font) : pixelSize;
  }
  std::size_t FittingBytes(std::string_view text, int pixelSize, int width) override {
    TTF_Font* font = fonts_.Get(pixelSize, bold_);
    int extent = 0;
    int count = 0;
    // Without a font or a measurement, the base class searches for the cut through Width instead.
    if (!font || TTF_MeasureUTF8(font, std::string(text).c_str(), width, &extent, &count) != 0) {
      return TextMetrics::FittingBytes(text, pixelSize, width);
    }
    // The count is in characters.
    std::size_t bytes = 0;
    // Each character is one lead byte plus its continuation bytes. For "aéb" and a count of 2,
    // bytes goes to 1, then past both bytes of é to 3.
    for (int n = 0; n < count && bytes < text.size(); ++n) {
      ++bytes;
      while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) {
        ++bytes;
      }
    }
    return bytes;
  }

 private:
  FontLibrary& fonts_;
  bool bold_;
};

// One font, whatever the size asked.
class OneFontMetrics : public TextMetrics {
 public:
  explicit OneFontMetrics(TTF_Font* font) : font_(font) {}
  int Width(std::string_view text, int /*pixelSize*/) override {
    return MeasuredWidth(font_, text);
  }
  int LineHeight(int /*pixelSize*/) override { return TTF_FontLineSkip(font_); }

 private:
  TTF_Font* font_;
};

int BoxWidth(const TextStyle& style) {
  return style.wrapWidth > 0 ? style.wrapWidth : style.maxWidth;
}

}  // namespace

// Lays the text out as one unwrapped line with a single size to try. When nothing was cut the
// original is returned, since a laid out line has lost its trailing spaces. A line break counts as
// not fitting: with room for it, "a\nb" becomes "a…".
std::string TextCache::Ellipsize(TTF_Font* font, const std::string& text, int maxWidth) {
  if (!font) {
    return text;
  }
  OneFontMetrics metrics(font);
  TextBox box;
  box.width = maxWidth;
  box.wrap = false;
  TextLines laid = TextLayout::LayOut(text, box, metrics);
  return laid.shortened && !laid.lines.empty() ? laid.lines.front() : text;
}

TextLines TextCache::LayOut(TextLayout::Reach reach, const TextStyle& style) {
  FontMetrics metrics(fonts_, style.bold);
  TextBox box;
  box.width = BoxWidth(style);
  box.height = style.maxHeight;
  box.pixelSize = style.pixelSize;
  box.minPixelSize = style.minPixelSize;
  box.wrap = style.wrapWidth > 0;
  return TextLayout::LayOut(reach, box, metrics);
}

TextLines TextCache::LayOut(const std::string& text, const TextStyle& style) {
  return LayOut(TextLayout::StartWithin(text, BoxWidth(style)), style);
}

TextTexture TextCache::Get(TextKey key, unsigned revision, const std::string& text,
                           const TextStyle& style) {
  const TextSize size = Measure(key, revision, text, style);
  return {Texture(key), size.width, size.height, size.lineHeight};
}

TextSize TextCache::Measure(TextKey key, unsigned revision, const std::string& text,
                            const TextStyle& style) {
  const TextLayout::Reach reach = TextLayout::StartWithin(text, BoxWidth(style));
  auto [it, fresh] = entries_.try_emplace(key);
  Entry& entry = it->second;
  // Only the part within reach is compared, so an edit beyond it rebuilds nothing while the text
  // still goes on. A caller that keeps its revision constant is still noticed through the text.
  if (fresh || entry.revision != revision || !(entry.style == style) ||
      entry.goesOn != reach.goesOn || entry.text != reach.shown) {
    entry.revision = revision;
    entry.text = reach.shown;
    entry.goesOn = reach.goesOn;
    entry.style = style;
    // Both textures show the old text and Build leaves them alone, so they are dropped here.
    entry.blended.reset();
    entry.grounded.reset();
    Build(entry);
  }
  entry.lastUsed = frame_ + 1;
  return entry.size;
}

SDL_Texture* TextCache::Texture(TextKey key, std::optional<Color> ground) {
  const auto found = entries_.find(key);
  // A width of 0 marks a text with nothing to draw or one that failed to render; it is not tried
  // again until Measure finds a change.
  if (found == entries_.end() || found->second.size.width <= 0) {
    return nullptr;
  }
  Entry& entry = found->second;
  if (ground && ground->a != 255) {
    ground.reset();
  }
  TexturePtr& slot = ground ? entry.grounded : entry.blended;
  if (slot && (!ground || entry.groundColor == *ground)) {
    return slot.get();
  }
  // The surface is gone once a texture was made from it, so the other kind, or another ground
  // colour, is rendered again from the stored text and style.
  if (!entry.rendered) {
    Build(entry);
  }
  if (!entry.rendered) {
    return nullptr;
  }
  slot = MakeTexture(entry.rendered.get(), ground, ground ? &entry.ink : nullptr);
  if (ground) {
    entry.groundColor = *ground;
  }
  // Kept only until one texture is made: a text rarely needs both.
  entry.rendered.reset();
  return slot.get();
}

// The bands are in the texture's own pixels. The span points into the entry, so use it before the
// next call that may change or drop that entry.
std::span<const SDL_Rect> TextCache::InkOnGround(TextKey key, Color ground) const {
  const auto found = entries_.find(key);
  if (found == entries_.end() || !found->second.grounded ||
      !(found->second.groundColor == ground)) {
    return {};
  }
  return found->second.ink;
}

TexturePtr TextCache::MakeTexture(SDL_Surface* rendered, std::optional<Color> ground,
                                  std::vector<SDL_Rect>* ink) {
  if (!ground) {
    return TexturePtr(SDL_CreateTextureFromSurface(renderer_, rendered));
  }
  // The text is blended onto its ground by the same blit that would blend it onto the screen,
  // so the copy shows the pixels the blended text would.
  SurfacePtr composed(
      SDL_CreateRGBSurfaceWithFormat(0, rendered->w, rendered->h, 32, rendered->format->format));
  if (!composed) {
    return TexturePtr(SDL_CreateTextureFromSurface(renderer_, rendered));
  }
  // The ground has alpha 255 and blending onto it keeps it opaque, which is what lets the finished
  // texture be copied with blending off.
  const Uint32 groundPixel = SDL_MapRGBA(composed->format, ground->r, ground->g, ground->b, 255);
  SDL_FillRect(composed.get(), nullptr, groundPixel);
  SDL_SetSurfaceBlendMode(rendered, SDL_BLENDMODE_BLEND);
  SDL_BlitSurface(rendered, nullptr, composed.get(), nullptr);
  FindInk(composed.get(), groundPixel, *ink);
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, composed.get()));
  if (texture) {
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_NONE);
  }
  return texture;
}

void TextCache::FindInk(SDL_Surface* composed, Uint32 groundPixel, std::vector<SDL_Rect>& ink) {
  ink.clear();
  if (composed->format->BytesPerPixel != 4 || SDL_MUSTLOCK(composed)) {
    // Unread, the whole texture counts as ink.
    ink.push_back({0, 0, composed->w, composed->h});
    return;
  }
  SDL_Rect band{};
  auto close = [&] {
    if (band.h > 0) {
      ink.push_back(band);
    }
    band = {};
  };
  for (int y = 0; y < composed->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(composed->pixels) +
                                                      y * composed->pitch);
    int first = 0;
    while (first < composed->w && row[first] == groundPixel) {
      ++first;
    }
    if (first == composed->w) {
      close();
      continue;
    }
    int last = composed->w - 1;
    // This needs no bounds check: the pixel at first is not ground and stops it.
    while (row[last] == groundPixel) {
      --last;
    }
    if (band.h == 0) {
      band = {first, y, last + 1 - first, 1};
    } else {
      // The band grows to hold both rows: {10, 3, 10, 1} and a next row with ink from 8 to 15 give
      // left 8 and right 20, so {8, 3, 12, 2}.
      const int left = std::min(band.x, first);
      const int right = std::max(band.x + band.w, last + 1);
      band = {left, band.y, right - left, band.h + 1};
    }
  }
  // A band that reaches the last row has no empty row after it to close it.
  close();
  // Too many bands cost more calls than the pixels they save: one band over them all.
  if (ink.size() > kMaxInkBands) {
    int left = composed->w;
    int right = 0;
    for (const SDL_Rect& each : ink) {
      left = std::min(left, each.x);
      right = std::max(right, each.x + each.w);
    }
    const int top = ink.front().y;
    const int bottom = ink.back().y + ink.back().h;
    ink.assign(1, SDL_Rect{left, top, right - left, bottom - top});
  }
}

// The old result is cleared first, so each early return leaves a zero size, which Texture takes as
// nothing to draw.
void TextCache::Build(Entry& entry) {
  ++builds_;
  entry.rendered.reset();
  entry.size = {};
  const TextStyle& style = entry.style;
  if (entry.text.empty() || !fonts_.Get(style.pixelSize, style.bold)) {
    return;
  }
  const TextLines laid = LayOut(TextLayout::Reach{entry.text, entry.goesOn}, style);
  // The layout may have settled on a smaller size than the style asks for, so the font is fetched
  // again at that size.
  TTF_Font* font = fonts_.Get(laid.pixelSize, style.bold);
  if (!font || laid.lines.empty()) {
    return;
  }
  std::string shown = laid.lines.front();
  for (std::size_t i = 1; i < laid.lines.size(); ++i) {
    shown += '\n';
    shown += laid.lines[i];
  }
  if (shown.find_first_not_of(" \t\n") == std::string::npos) {
    return;
  }
  const SDL_Color color{style.color.r, style.color.g, style.color.b, style.color.a};
  SurfacePtr surface;
  if (laid.lines.size() > 1) {
    // The lines are broken already: the library only stacks them at its line distance.
    TTF_SetFontWrappedAlign(font, WrapAlign(style.align));
    surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), color, 0));
  } else {
    surface.reset(TTF_RenderUTF8_Blended(font, shown.c_str(), color));
  }
  if (!surface) {
    Log::Error(std::string("cannot render a text: ") + TTF_GetError());
    return;
  }
  entry.size = {surface->w, surface->h, TTF_FontLineSkip(font)};
  entry.rendered = std::move(surface);
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kKeepFrames != 0) {
    return;
  }
  // lastUsed is set by Measure alone, so Texture does not keep an entry alive. One last measured
  // while frame_ was 0 has lastUsed 1: at frame 120 the test 121 < 121 fails and it stays, at
  // frame 240 the test 121 < 241 drops it.
  std::erase_if(entries_, [this](const auto& item) {
    return item.second.lastUsed + kKeepFrames < frame_ + 1;
  });
}
