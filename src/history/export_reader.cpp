/*
 * Turns a byte offset into a line and column, and number text back into a float.
 */
#include "history/export_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

// Columns count characters, not bytes, by skipping UTF-8 continuation bytes: in "é,x" offset 3 is
// column 3. An offset past the end means the end.
std::string ExportReader::Place(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::optional<float> ExportReader::Number(std::string_view text) {
  if (text == "NaN") {
    return std::numeric_limits<float>::quiet_NaN();
  }
  if (text == "Infinity" || text == "-Infinity") {
    return text[0] == '-' ? -std::numeric_limits<float>::infinity()
                          : std::numeric_limits<float>::infinity();
  }
  // Only what the export writes: no sign but a minus, no spaces, no hexadecimal, no words.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) {
    return std::nullopt;
  }
  float value = 0;
  const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used: "1.2.3" stops early and is refused, as are "+5", which from_chars
  // does not accept, and "1e99", which overflows.
  if (status != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}
