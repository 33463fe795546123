// FontLibrary: the app's one typeface (DejaVu Sans, found through fontconfig with Greek
// coverage), regular and bold, opened once per pixel size and kept. Text is rendered at the
// output's pixel size, so every scale of the canvas gets its own sizes.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/render/sdl_handles.h"

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The process-wide library (fonts do not belong to a renderer).
  static FontLibrary& Shared();

  // The font at `pixelSize`, or nullptr (with one error line) when none can be opened.
  TTF_Font* Get(int pixelSize, bool bold);
  const std::string& FilePath(bool bold) const { return bold ? boldPath_ : regularPath_; }

 private:
  static std::string Lookup(const char* pattern);

  bool ttfReady_ = false;
  bool reported_ = false;
  std::string regularPath_;
  std::string boldPath_;
  std::map<std::pair<int, bool>, FontPtr> fonts_;
};
