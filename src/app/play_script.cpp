/*
 * Turns the bytes of a script into commands and their words into numbers. ReadLine cuts one line
 * from the stream, and ParseLine splits it into a name, its words and the raw rest of the line.
 * The number parsers then accept a word only if all of it is a number. Nothing is kept between
 * calls: the caller holds the byte budget and must pass the same one each time for it to limit the
 * script as a whole.
 */
#include "app/play_script.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <streambuf>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

PlayScript::Read PlayScript::ReadLine(std::istream& script, std::string& text,
                                      std::size_t& budget) {
  text.clear();
  std::streambuf* source = script.rdbuf();
  using Traits = std::streambuf::traits_type;
  for (int c = source->sbumpc();; c = source->sbumpc()) {
    if (Traits::eq_int_type(c, Traits::eof())) {
      // Reading straight from the buffer does not touch the stream's state, so the end is recorded
      // by hand.
      script.setstate(std::ios::eofbit);
      // A last line without a line break still counts: "a\nb" gives a, then b, then End.
      return text.empty() ? Read::End : Read::Line;
    }
    // Tested after the end of the input, so a script of exactly the budget's size still ends
    // normally. Line breaks use up budget too.
    if (budget == 0) {
      return Read::TooLong;
    }
    --budget;
    if (Traits::to_char_type(c) == '\n') {
      return Read::Line;
    }
    text.push_back(Traits::to_char_type(c));
  }
}

std::optional<PlayCommand> PlayScript::ParseLine(std::string_view text, int line) {
  if (!text.empty() && text.back() == '\r') {
    text.remove_suffix(1);  // scripts written on systems that end lines with CR LF
  }
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) {
    ++start;
  }
  if (start == text.size() || text[start] == '#') {
    return std::nullopt;
  }
  PlayCommand command;
  command.line = line;
  std::size_t end = start;
  while (end < text.size() && !IsBlank(text[end])) {
    ++end;
  }
  command.name = std::string(text.substr(start, end - start));
  if (end < text.size()) {
    // Only one separator is dropped, so further spaces belong to the text: `keys  a` has the rest
    // " a" but the single word "a".
    command.rest = std::string(text.substr(end + 1));
  }
  std::size_t pos = end;
  while (pos < text.size()) {
    while (pos < text.size() && IsBlank(text[pos])) {
      ++pos;
    }
    std::size_t wordEnd = pos;
    while (wordEnd < text.size() && !IsBlank(text[wordEnd])) {
      ++wordEnd;
    }
    if (wordEnd > pos) {
      command.args.emplace_back(text.substr(pos, wordEnd - pos));
    }
    pos = wordEnd;
  }
  return command;
}

bool PlayScript::ParseCount(const std::string& word, long& out) {
  const char* end = word.data() + word.size();
  auto result = std::from_chars(word.data(), end, out);
  // The end test refuses "12x", and an empty word already fails in from_chars. A negative number
  // is written to `out` before it is refused, so `out` counts only when the result is true.
  return result.ec == std::errc() && result.ptr == end && out >= 0;
}

bool PlayScript::ParseNumber(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto result = std::from_chars(word.data(), end, out);
  // from_chars also reads "inf" and "nan", which the last test refuses.
  return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}
