#include "platform/render/text_cache.h"

#include <vector>

#include "platform/log/log.h"

namespace {

int TextWidth(TTF_Font* font, const std::string& text) {
  int width = 0;
  int height = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &width, &height) != 0) {
    return 0;
  }
  return width;
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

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

}  // namespace

std::string TextCache::Ellipsize(TTF_Font* font, const std::string& text, int maxWidth) {
  if (maxWidth <= 0 || TextWidth(font, text) <= maxWidth) {
    return text;
  }
  static const std::string kEllipsis = "\xE2\x80\xA6";
  std::vector<std::size_t> cuts;  // character boundaries
  for (std::size_t i = 1; i < text.size(); ++i) {
    if (!IsContinuationByte(text[i])) {
      cuts.push_back(i);
    }
  }
  // Binary search for the longest prefix that fits together with the ellipsis.
  std::size_t low = 0;
  std::size_t high = cuts.size();
  while (low < high) {
    const std::size_t middle = (low + high + 1) / 2;
    if (TextWidth(font, text.substr(0, cuts[middle - 1]) + kEllipsis) <= maxWidth) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return (low == 0 ? std::string() : text.substr(0, cuts[low - 1])) + kEllipsis;
}

TextTexture TextCache::Get(TextKey key, unsigned revision, const std::string& text,
                           const TextStyle& style) {
  auto [it, fresh] = entries_.try_emplace(key);
  Entry& entry = it->second;
  if (fresh || entry.revision != revision || !(entry.style == style) || entry.text != text) {
    entry.revision = revision;
    entry.text = text;
    entry.style = style;
    Build(entry);
  }
  entry.lastUsed = frame_ + 1;
  return {entry.texture.get(), entry.width, entry.height, entry.lineHeight};
}

void TextCache::Build(Entry& entry) {
  ++builds_;
  entry.texture.reset();
  entry.width = 0;
  entry.height = 0;
  entry.lineHeight = 0;
  TTF_Font* font = fonts_.Get(entry.style.pixelSize, entry.style.bold);
  if (!font || entry.text.empty()) {
    return;
  }
  if (entry.style.wrapWidth == 0 && entry.style.maxWidth > 0 && entry.style.minPixelSize > 0) {
    for (int size = entry.style.pixelSize - 1;
         size >= entry.style.minPixelSize && TextWidth(font, entry.text) > entry.style.maxWidth;
         --size) {
      if (TTF_Font* smaller = fonts_.Get(size, entry.style.bold)) {
        font = smaller;
      }
    }
  }
  const Color& c = entry.style.color;
  const SDL_Color color{c.r, c.g, c.b, c.a};
  SurfacePtr surface;
  if (entry.style.wrapWidth > 0) {
    TTF_SetFontWrappedAlign(font, WrapAlign(entry.style.align));
    surface.reset(TTF_RenderUTF8_Blended_Wrapped(font, entry.text.c_str(), color,
                                                 static_cast<Uint32>(entry.style.wrapWidth)));
  } else {
    const std::string shown = Ellipsize(font, entry.text, entry.style.maxWidth);
    surface.reset(TTF_RenderUTF8_Blended(font, shown.c_str(), color));
  }
  if (!surface) {
    Log::Error(std::string("cannot render a text: ") + TTF_GetError());
    return;
  }
  entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (entry.texture) {
    entry.width = surface->w;
    entry.height = surface->h;
    entry.lineHeight = TTF_FontLineSkip(font);
  }
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % kKeepFrames != 0) {
    return;
  }
  std::erase_if(entries_, [this](const auto& item) {
    return item.second.lastUsed + kKeepFrames < frame_ + 1;
  });
}
