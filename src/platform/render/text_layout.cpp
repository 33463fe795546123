#include "platform/render/text_layout.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::string_view kHyphen = "\xE2\x80\x90";  // U+2010, a hyphen that may break
// A line without a width limit still shows no more than this many characters.
constexpr std::size_t kUnlimitedLine = 4096;

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t';
}

// The most characters one line can show: every glyph drawn is at least half a pixel wide.
std::size_t LineBudget(int width) {
  return width > 0 ? 2 * static_cast<std::size_t>(width) + 8 : kUnlimitedLine;
}

std::size_t NextBoundary(std::string_view text, std::size_t i) {
  ++i;
  while (i < text.size() && IsContinuation(text[i])) {
    ++i;
  }
  return i;
}

// The byte length of the first `count` characters of `text` (all of it when shorter).
std::size_t PrefixBytes(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < count && i < text.size(); ++n) {
    i = NextBoundary(text, i);
  }
  return i;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) {
    text.remove_suffix(1);
  }
  return text;
}

// Where a line may end inside a paragraph: before a run of spaces, or after a hyphen that
// follows a letter and is followed by one.
struct Break {
  std::size_t lineEnd;
  std::size_t nextStart;
};

class LineFiller {
 public:
  LineFiller(TextLayout::Reach reach, int width, int pixelSize, TextMetrics& metrics)
      : text_(reach.shown),
        goesOn_(reach.goesOn),
        width_(width),
        size_(pixelSize),
        metrics_(metrics) {}

  // The lines of the text in at most `maxLines` lines. Strict: every word whole and the whole
  // text shown, else nothing. Otherwise a word too long for a line is broken, and the last
  // line ends in an ellipsis when the text goes on.
  std::optional<std::vector<std::string>> Fill(int maxLines, bool strict) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (true) {
      const std::size_t hard = std::min(text_.find('\n', pos), text_.size());
      // One line never shows more than its budget, so only that much is measured.
      const std::size_t windowEnd = pos + PrefixBytes(text_.substr(pos, hard - pos), lineBudget_);
      const std::string_view window = text_.substr(pos, windowEnd - pos);
      const bool lastLine = static_cast<int>(lines.size()) + 1 >= maxLines;
      const bool wholeParagraph = windowEnd == hard;
      const bool lastParagraph = hard == text_.size() && !goesOn_;
      if (wholeParagraph && Fits(TrimRight(window))) {
        if (lastParagraph) {
          lines.emplace_back(TrimRight(window));
          return lines;
        }
        if (!lastLine && hard < text_.size()) {
          lines.emplace_back(TrimRight(window));
          pos = hard + 1;
          continue;
        }
      } else if (!lastLine) {
        if (const std::optional<Break> cut = FurthestBreak(pos, windowEnd)) {
          lines.emplace_back(text_.substr(pos, cut->lineEnd - pos));
          pos = cut->nextStart;
          continue;
        }
        if (strict) {
          return std::nullopt;
        }
        const std::size_t end = LongestFit(pos, windowEnd);
        lines.emplace_back(text_.substr(pos, end - pos));
        pos = end;
        continue;
      }
      if (strict) {
        return std::nullopt;
      }
      lines.push_back(Ellipsized(pos, windowEnd));
      return lines;
    }
  }

 private:
  bool Fits(std::string_view line) const {
    return width_ <= 0 || metrics_.Width(line, size_) <= width_;
  }

  std::vector<Break> Breaks(std::size_t pos, std::size_t end) const {
    std::vector<Break> breaks;
    for (std::size_t i = pos + 1; i < end; ++i) {
      if (IsSpace(text_[i]) && !IsSpace(text_[i - 1])) {
        std::size_t next = i;
        while (next < text_.size() && IsSpace(text_[next])) {
          ++next;
        }
        if (next < text_.size() && text_[next] != '\n') {
          breaks.push_back({i, next});
        }
        continue;
      }
      const std::size_t hyphen = text_[i] == '-' ? 1 : text_.substr(i, 3) == kHyphen ? 3 : 0;
      const std::size_t after = i + hyphen;
      if (hyphen > 0 && !IsSpace(text_[i - 1]) && after < end && !IsSpace(text_[after]) &&
          text_[after] != '\n') {
        breaks.push_back({after, after});
      }
    }
    return breaks;
  }

  // Where the longest start of [pos, end) drawn within `width` ends: one pass over the range.
  std::size_t FitEnd(std::size_t pos, std::size_t end, int width) const {
    if (width_ <= 0) {
      return end;
    }
    if (width <= 0) {
      return pos;
    }
    return pos + metrics_.FittingBytes(text_.substr(pos, end - pos), size_, width);
  }

  // The break furthest along whose line still fits, if any does.
  std::optional<Break> FurthestBreak(std::size_t pos, std::size_t end) const {
    const std::size_t fit = FitEnd(pos, end, width_);
    std::optional<Break> furthest;
    for (const Break& candidate : Breaks(pos, end)) {
      if (candidate.lineEnd > fit) {
        break;
      }
      furthest = candidate;
    }
    return furthest;
  }

  // As much of [pos, end) as fits, at least one character: a word too long for any line.
  std::size_t LongestFit(std::size_t pos, std::size_t end) const {
    return std::max(FitEnd(pos, end, width_), NextBoundary(text_, pos));
  }

  std::string Ellipsized(std::size_t pos, std::size_t end) const {
    std::size_t cut = FitEnd(pos, end, width_ - metrics_.Width(kEllipsis, size_));
    std::string line;
    while (true) {
      line = TrimRight(text_.substr(pos, cut - pos));
      line += kEllipsis;
      // The ellipsis may kern against the last character: then one character less.
      if (cut <= pos || Fits(line)) {
        return line;
      }
      do {
        --cut;
      } while (cut > pos && IsContinuation(text_[cut]));
    }
  }

  std::string_view text_;
  bool goesOn_;
  int width_;
  int size_;
  std::size_t lineBudget_ = LineBudget(width_);
  TextMetrics& metrics_;
};

}  // namespace

TextLayout::Reach TextLayout::StartWithin(std::string_view text, int width) {
  const std::size_t bytes = PrefixBytes(text, kMaxLines * LineBudget(width));
  return {text.substr(0, bytes), bytes < text.size()};
}

std::string_view TextLayout::EndWithin(std::string_view text, int width) {
  std::size_t start = text.size();
  for (std::size_t n = 0; n < LineBudget(width) && start > 0; ++n) {
    --start;
    while (start > 0 && IsContinuation(text[start])) {
      --start;
    }
  }
  return text.substr(start);
}

TextLines TextLayout::LayOut(Reach reach, const TextBox& box, TextMetrics& metrics) {
  const int smallest =
      box.minPixelSize > 0 && box.minPixelSize < box.pixelSize ? box.minPixelSize : box.pixelSize;
  auto maxLines = [&](int size) {
    if (!box.wrap) {
      return 1;
    }
    if (box.height <= 0) {
      return kMaxLines;
    }
    return std::clamp(box.height / std::max(1, metrics.LineHeight(size)), 1, kMaxLines);
  };
  TextLines result;
  result.pixelSize = box.pixelSize;
  if (reach.shown.empty()) {
    return result;
  }
  // A label that may shrink first tries one line a little smaller, as a short caption reads
  // better on one line than broken in two.
  const int oneLineSmallest = std::max(smallest, box.pixelSize - box.pixelSize / 8);
  for (int size = box.pixelSize; box.wrap && size >= oneLineSmallest; --size) {
    LineFiller filler(reach, box.width, size, metrics);
    if (std::optional<std::vector<std::string>> lines = filler.Fill(1, true)) {
      result.pixelSize = size;
      result.lines = std::move(*lines);
      return result;
    }
  }
  for (int size = box.pixelSize; size >= smallest; --size) {
    LineFiller filler(reach, box.width, size, metrics);
    if (std::optional<std::vector<std::string>> lines = filler.Fill(maxLines(size), true)) {
      result.pixelSize = size;
      result.lines = std::move(*lines);
      return result;
    }
  }
  LineFiller filler(reach, box.width, smallest, metrics);
  result.pixelSize = smallest;
  result.lines = filler.Fill(maxLines(smallest), false).value_or(std::vector<std::string>{});
  result.shortened = true;
  return result;
}
