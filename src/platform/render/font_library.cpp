/*
 * Finds the regular and bold font files once, at construction, then opens fonts on demand. Get
 * caches each opened font by clamped size and weight and keeps ownership, so callers must not
 * close what they receive. If SDL_ttf fails to start, no lookup is made and Get returns null.
 */
#include "platform/render/font_library.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "platform/log/log.h"

FontLibrary::FontLibrary() {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_) {
    Log::Error(std::string("cannot start the font renderer: ") + TTF_GetError());
    return;
  }
  regularPath_ = Lookup("DejaVu Sans:lang=el:weight=regular");
  boldPath_ = Lookup("DejaVu Sans:lang=el:weight=bold");
  // Without a bold file, bold text uses the regular face instead of failing.
  if (boldPath_.empty()) {
    boldPath_ = regularPath_;
  }
  // The two paths are all the library needs from fontconfig; its caches can go.
  FcFini();
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
  fonts_.clear();
  if (ttfReady_) {
    TTF_Quit();
  }
}

FontLibrary& FontLibrary::Shared() {
  static FontLibrary library;
  return library;
}

std::string FontLibrary::Lookup(const char* pattern) {
  std::string path;
  FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (!query) {
    return path;
  }
  FcConfigSubstitute(nullptr, query, FcMatchPattern);
  FcDefaultSubstitute(query);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, query, &result);
  if (match) {
    FcChar8* file = nullptr;
    // The string belongs to `match`, so it is copied into `path` before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
      path = reinterpret_cast<const char*>(file);
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(query);
  return path;
}

TTF_Font* FontLibrary::Get(int pixelSize, bool bold) {
  if (!ttfReady_) {
    return nullptr;
  }
  // Clamped before the key is built, so sizes 2 and 4 share one entry.
  pixelSize = std::clamp(pixelSize, 4, 512);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    return it->second.get();
  }
  const std::string& path = FilePath(bold);
  FontPtr font(path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize));
  if (!font) {
    // A failure is not cached, so later calls try again, but only the first is logged.
    if (!reported_) {
      reported_ = true;
      Log::Error("cannot open the font '" + path +
                 "': " + (path.empty() ? std::string("fontconfig found none") : TTF_GetError()));
    }
    return nullptr;
  }
  TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  TTF_Font* raw = font.get();
  fonts_.emplace(key, std::move(font));
  return raw;
}
